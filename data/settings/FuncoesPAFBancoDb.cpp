/*
 * Builds the FuncoesPAFBanco set of callables through which settings code reaches the database.
 * One reads the first CONFIG_PDV row through db::gConexao, one counts nozzles through
 * db::ContaBicos, and two empty or fill the caller's in-memory nozzle table. The table is captured
 * by reference, so every call acts on that same dataset. The connection is looked up only when the
 * first-row callable runs, not when the set is built.
 */
#include "data/settings/FuncoesPAFBancoDb.h"

#include <stdexcept>

#include "data/db/ClientDataSet.h"
#include "data/db/LibraryDb.h"
#include "data/db/LibraryState.h"
#include "data/db/SQLQuery.h"

namespace settings {
namespace {

// Throws when there is no shared connection yet. An empty CONFIG_PDV table gives std::nullopt;
// otherwise only the first row is read, however many rows the table holds.
std::optional<ConfigPdv> PrimeiraConfigPdv() {
    if (db::gConexao == nullptr) {
        throw std::runtime_error(
            "configurações do terminal: não há conexão com o banco de dados para ler CONFIG_PDV");
    }
    db::TSQLQuery query(db::gConexao);
    query.AddSQL("select * from config_pdv");
    query.Open();
    if (query.IsEmpty()) return std::nullopt;
    query.First();
    auto integer = [&query](const char* column) {
        return static_cast<std::int32_t>(db::ValueToInt(query.FieldByName(column)));
    };
    ConfigPdv row;
    row.porta = db::ValueToText(query.FieldByName("PORTA"));
    row.modelo = integer("MODELO");
    row.baudRate = integer("BAUDRATE");
    row.dataBits = integer("DATABITS");
    row.parity = integer("PARITY");
    row.stopBits = integer("STOPBITS");
    row.handShaking = integer("HANDSHAKING");
    // The flow columns are stored as integers, and any non-zero value, not only 1, reads as true.
    row.hardFlow = integer("HARDFLOW") != 0;
    row.softFlow = integer("SOFTFLOW") != 0;
    return row;
}

}  // namespace

FuncoesPAFBanco BancoFuncoesPAF(db::TClientDataSet& tabelaBicos) {
    FuncoesPAFBanco banco;
    banco.primeiraConfigPdv = &PrimeiraConfigPdv;
    banco.contaBicos = [] { return db::ContaBicos(); };
    banco.esvaziaBicos = [&tabelaBicos] { tabelaBicos.EmptyDataSet(); };
    // Each nozzle becomes one new row. Append opens the row, the three fields are set, and Post
    // stores it before the next call can append again.
    banco.adicionaBico = [&tabelaBicos](const Bico& bico) {
        tabelaBicos.Append();
        tabelaBicos.FieldByName("TANQUE").SetAsInteger(bico.tanque);
        tabelaBicos.FieldByName("BOMBA").SetAsInteger(bico.bomba);
        tabelaBicos.FieldByName("BICO").SetAsString(bico.bico);
        tabelaBicos.Post();
    };
    return banco;
}

}  // namespace settings
