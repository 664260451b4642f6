/*
 * Builds the database callbacks for the PAF settings: reading the first CONFIG_PDV row, counting
 * nozzles through ContaBicos, and emptying or filling the in-memory nozzle table. Each callback
 * captures ctx or tabelaBicos by reference, so it reads their state when it is called, not when it
 * is built.
 */
#include "data/modules/FuncoesPAFBancoDb.h"

#include <stdexcept>

#include "data/modules/LibraryDb.h"
#include "data/recordset/ClientDataSet.h"
#include "data/recordset/SQLQuery.h"

namespace db {
namespace {

// Throws when ctx has no connection, returns nullopt when CONFIG_PDV is empty, and otherwise maps
// the first row's columns. HARDFLOW and SOFTFLOW become true for any nonzero value, so 2 reads as
// true.
std::optional<settings::ConfigPdv> PrimeiraConfigPdv(const Contexto& ctx) {
    if (ctx.conexao == nullptr) {
        throw std::runtime_error(
            "configurações do terminal: não há conexão com o banco de dados para ler CONFIG_PDV");
    }
    TSQLQuery query(ctx.conexao);
    query.AddSQL("select * from config_pdv");
    query.Open();
    if (query.IsEmpty()) return std::nullopt;
    query.First();
    auto integer = [&query](const char* column) {
        return static_cast<std::int32_t>(ValueToInt(query.FieldByName(column)));
    };
    settings::ConfigPdv row;
    row.porta = ValueToText(query.FieldByName("PORTA"));
    row.modelo = integer("MODELO");
    row.baudRate = integer("BAUDRATE");
    row.dataBits = integer("DATABITS");
    row.parity = integer("PARITY");
    row.stopBits = integer("STOPBITS");
    row.handShaking = integer("HANDSHAKING");
    row.hardFlow = integer("HARDFLOW") != 0;
    row.softFlow = integer("SOFTFLOW") != 0;
    return row;
}

}  // namespace

settings::FuncoesPAFBanco BancoFuncoesPAF(const Contexto& ctx, TClientDataSet& tabelaBicos) {
    settings::FuncoesPAFBanco banco;
    banco.primeiraConfigPdv = [&ctx] { return PrimeiraConfigPdv(ctx); };
    banco.contaBicos = [&ctx] { return ContaBicos(ctx); };
    banco.esvaziaBicos = [&tabelaBicos] { tabelaBicos.EmptyDataSet(); };
    // Each call appends and posts one more row, with no lookup of existing rows, so the same
    // nozzle given twice is stored twice.
    banco.adicionaBico = [&tabelaBicos](const settings::Bico& bico) {
        tabelaBicos.Append();
        tabelaBicos.FieldByName("TANQUE").SetAsInteger(bico.tanque);
        tabelaBicos.FieldByName("BOMBA").SetAsInteger(bico.bomba);
        tabelaBicos.FieldByName("BICO").SetAsString(bico.bico);
        tabelaBicos.Post();
    };
    return banco;
}

}  // namespace db
