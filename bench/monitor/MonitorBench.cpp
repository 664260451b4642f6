// The monitor core on a demo shop laid out in a folder of its own (config.ini,
// ArqVerifica.ini, a fresh demo database of the real schema, the SAT emulator
// through the real binding with no delay, a file as the receipt printer, the
// import's wait at 0):
//   1. one processing cycle of a 20-item sale, from the hand-off file to the
//      return file, against its floor: as many bare one-row INSERT + COMMIT
//      transactions, through the same Firebird wrapper and connection, as the
//      cycle committed;
//   2. the start-up until "SAT Inicializado" (CriaModulos and FormShow),
//      against opening and closing a bare connection to the same database;
//   3. the resident size after cycle 10 and after cycle 100 of one core.
// Every time is the median of the repetitions (--repeticoes, at least 5), its
// yardstick measured in the same run just before and after each repetition.
// --benchmark_min_time=0 (bench.sh --check) makes the memory run short.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchCheck.h"
#include "bench/support/Mediana.h"
#include "data/firebird/Value.h"
#include "data/recordset/Connection.h"
#include "data/recordset/Contexto.h"
#include "data/ui/ScriptedUserInterface.h"
#include "monitor/core/ModulosMonitor.h"
#include "monitor/core/MonitorSAT.h"
#include "platform/core/CodePage.h"
#include "platform/core/ResidentMemory.h"
#include "tests/support/LinhasPedido.h"
#include "tools/db/DatabaseCreator.h"

namespace {

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;

void Grava(const fs::path& arquivo, const std::string& texto) {
    std::ofstream(arquivo, std::ios::binary) << texto;
}

std::string Le(const fs::path& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Only the SAT panel matters here.
class VisorMudo : public monitor::VisorMonitor {
  public:
    void MostraInforma(const std::string&) override {}
    void AdicionaLinha(const std::string&) override {}
    void MostraStatus(int painel, const std::string& texto) override {
        if (painel == 1) sat = texto;
    }
    std::string sat;
};

class Loja {
  public:
    explicit Loja(const fs::path& pasta) : pasta_(pasta) {
        fs::create_directories(pasta_ / "txt");
        banco_ = (pasta_ / "DADOS.FDB").string();
        dbtools::CreateOptions opcoes;
        opcoes.database = banco_;
        opcoes.demo = true;
        dbtools::CreateDatabase(opcoes);
        Grava(pasta_ / "config.ini",
              "[DADOS]\r\nPATH=" + banco_ + "\r\nUSUARIO=SYSDBA\r\nSENHA=masterkey\r\n");
        Grava(pasta_ / "ArqVerifica.ini", "[PAFECF]\r\nCAIXA=001\r\n[GERAL]\r\nDECIMAIS=2\r\n");
        db::Connection c;
        c.Open({banco_, "SYSDBA", "masterkey"});
        const std::string assinatura = db::ValueToText(
            c.Select("select swh_assinatura from dados_tecnicos where id = 1").rows.at(0).at(0));
        c.Execute("update config set nome_dll_sat = ? where id_empresa = 1", {std::string(SAT_EMULADOR_LIB)});
        c.Execute("CREATE TABLE PISO (ID INTEGER NOT NULL PRIMARY KEY)");
        const fs::path ini = pasta_ / "emulador.ini";
        Grava(ini, "[SAT]\r\nArquivoEstado=" + (pasta_ / "emulador" / "estado.txt").string() +
                       "\r\n[CONTRIBUINTE]\r\nCNPJ=47351928000184\r\ncRegTrib=3\r\n"
                       "CNPJSoftwareHouse=16574231000149\r\nsignAC=" +
                       assinatura + "\r\n[FALHAS]\r\nAtrasoMs=0\r\n");
        setenv("SAT_EMULADOR_INI", ini.c_str(), 1);
    }
    ~Loja() {
        unsetenv("SAT_EMULADOR_INI");
        std::error_code erro;
        fs::remove_all(pasta_, erro);
    }

    const fs::path& Pasta() const { return pasta_; }
    const std::string& Banco() const { return banco_; }

    // A sale of `itens` items of the demo rice with one cash payment.
    std::string Venda(int itens) {
        const std::string numero = "BENCH-" + std::to_string(++vendas_);
        char total[32];
        std::snprintf(total, sizeof total, "%.2f", 27.90 * itens);
        std::string texto = teste::LinhaN({{4, numero}, {7, total}, {11, total}}) + "\r\n";
        for (int i = 0; i < itens; ++i) texto += teste::LinhaI() + "\r\n";
        texto += teste::LinhaP({{3, total}, {4, "0.00"}}) + "\r\n";
        Grava(pasta_ / "txt" / (numero + ".txt"), platform::FromUtf8(texto, platform::CodePage::Cp1252));
        return numero;
    }

    std::string Retorno(const std::string& numero) const {
        return Le(pasta_ / "Retorno" / ("47351928000184_" + numero + ".txt"));
    }

  private:
    fs::path pasta_;
    std::string banco_;
    int vendas_ = 0;
};

// One core on the shop, started as the program starts it.
struct Monitor {
    Monitor(db::Contexto& ctx, Loja& loja, VisorMudo& visor) {
        modulos = monitor::CriaModulos(ctx, loja.Pasta());
        BenchCheck(modulos != nullptr, "the modules were created");
        core = std::make_unique<monitor::MonitorSAT>(*modulos, loja.Pasta(), visor,
                                                     monitor::OpcoesMonitor{std::chrono::milliseconds(0)});
        BenchCheck(core->FormShow() && visor.sat == "SAT Inicializado", "the SAT was initialised");
        modulos->fiscal->FiscalPosPrinter1.SetPorta((loja.Pasta() / "extrato.txt").string());
    }
    db::Connection& Conexao() { return modulos->dados->conexao->ConexaoDBX; }

    std::unique_ptr<monitor::ModulosMonitor> modulos;
    std::unique_ptr<monitor::MonitorSAT> core;
};

// One cycle of a new sale; checks that it was issued and answered.
void Ciclo(Loja& loja, Monitor& m, int itens) {
    const std::string numero = loja.Venda(itens);
    BenchCheck(m.core->Timer1Timer(), "the cycle ran to its end");
    BenchCheck(loja.Retorno(numero).find("||6000|") != std::string::npos, "the sale was authorised");
}

// `vezes` bare transactions that insert one row and commit.
double Piso(db::Connection& conexao, std::uint64_t vezes, std::int64_t& chave) {
    const auto inicio = Relogio::now();
    for (std::uint64_t i = 0; i < vezes; ++i) {
        const db::TTransactionDesc desc{static_cast<std::uint32_t>(i), 0,
                                        db::TTransIsolationLevel::xilReadCommitted};
        conexao.StartTransaction(desc);
        conexao.Execute("INSERT INTO PISO (ID) VALUES (?)", {std::int64_t{++chave}});
        conexao.Commit(desc);
    }
    return Segundos(Relogio::now() - inicio);
}

double ConexaoNua(const std::string& banco) {
    const auto inicio = Relogio::now();
    db::Connection c;
    c.Open({banco, "SYSDBA", "masterkey"});
    c.Close();
    return Segundos(Relogio::now() - inicio);
}

}  // namespace

int main(int argc, char** argv) {
    int repeticoes = 5;
    int ciclosMemoria = 100;
    fs::path base = fs::current_path();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--repeticoes=", 0) == 0) repeticoes = std::max(5, std::atoi(arg.c_str() + 13));
        if (arg.rfind("--pasta=", 0) == 0) base = arg.substr(8);
        if (arg == "--benchmark_min_time=0") ciclosMemoria = 12;
    }
    ui::ScriptedUserInterface caixas;
    db::Contexto contexto(caixas);
    Loja loja(base / ("monitor_bench_" + std::to_string(Relogio::now().time_since_epoch().count())));
    VisorMudo visor;
    std::int64_t chave = 0;

    std::printf("repetitions: %d (medians); forced writes on, emulator delay 0, import wait 0\n\n",
                repeticoes);

    // 1. The cycle of a 20-item sale.
    {
        Monitor m(contexto, loja, visor);
        Ciclo(loja, m, 20);  // warms the statement cache, the library and the engine's pages
        std::vector<double> ciclo, piso, commits, statements;
        for (int r = 0; r < repeticoes; ++r) {
            const db::Connection::Contagem antes = m.Conexao().Contadores();
            const auto inicio = Relogio::now();
            Ciclo(loja, m, 20);
            ciclo.push_back(Segundos(Relogio::now() - inicio));
            const db::Connection::Contagem depois = m.Conexao().Contadores();
            const std::uint64_t n = depois.commits - antes.commits;
            commits.push_back(static_cast<double>(n));
            statements.push_back(static_cast<double>(depois.statements - antes.statements));
            // The floor right after the cycle, on the same connection and disk.
            piso.push_back(Piso(m.Conexao(), n, chave));
        }
        const double c = Mediana(ciclo);
        const double p = Mediana(piso);
        std::printf(
            "cycle, 20-item sale: %.1f ms; commits %.0f, statements %.0f; floor (%.0f bare commits) %.1f ms; "
            "ratio %.2f\n",
            c * 1e3, Mediana(commits), Mediana(statements), Mediana(commits), p * 1e3, c / p);
        std::fflush(stdout);
    }

    // 2. Start-up until "SAT Inicializado".
    {
        std::vector<double> inicio, nua;
        for (int r = 0; r < repeticoes; ++r) {
            nua.push_back(ConexaoNua(loja.Banco()));
            visor.sat.clear();
            const auto t = Relogio::now();
            {
                Monitor m(contexto, loja, visor);
                inicio.push_back(Segundos(Relogio::now() - t));
            }
        }
        const double i = Mediana(inicio);
        const double n = Mediana(nua);
        std::printf(
            "start-up to \"SAT Inicializado\": %.1f ms; bare connection open+close %.1f ms; ratio %.2f\n",
            i * 1e3, n * 1e3, i / n);
        std::fflush(stdout);
    }

    // 3. Resident size over the cycles of one core.
    {
        Monitor m(contexto, loja, visor);
        const int meio = (10 + ciclosMemoria) / 2;
        std::uint64_t depois10 = 0;
        std::uint64_t depoisMeio = 0;
        for (int ciclo = 1; ciclo <= ciclosMemoria; ++ciclo) {
            Ciclo(loja, m, 20);
            if (ciclo == 10) depois10 = platform::ResidentBytes();
            if (ciclo == meio) depoisMeio = platform::ResidentBytes();
        }
        const std::uint64_t depoisN = platform::ResidentBytes();
        const double crescimento = depois10 ? (double(depoisN) - double(depois10)) / double(depois10) : 0.0;
        std::printf(
            "resident size: after cycle 10 %.1f MiB, after cycle %d %.1f MiB, after cycle %d %.1f MiB "
            "(%+.1f%% from 10)\n",
            depois10 / 1048576.0, meio, depoisMeio / 1048576.0, ciclosMemoria, depoisN / 1048576.0,
            100.0 * crescimento);
        // What a sale's rows kept per cycle would add up to; the engine's
        // page cache and the allocator's pools move by less.
        BenchCheck(crescimento < 0.10, "the resident size did not grow by 10 % or more");
    }
    BenchCheck(caixas.Calls().empty() ||
                   std::all_of(caixas.Calls().begin(), caixas.Calls().end(),
                               [](const auto& c) {
                                   return c.kind == ui::ScriptedUserInterface::Kind::ProcessMessages;
                               }),
               "no box was shown");
    return 0;
}
