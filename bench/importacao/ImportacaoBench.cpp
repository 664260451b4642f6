// Storing a sale as the hand-off import does (header; each item followed by a
// save of the header again; payments), through the real import, record sets
// and rules, on a fresh demo database of the real schema; once with forced
// writes off and once on. For sales of 10, 100 and 500 items it reports, per
// item: the real time, the statements the connection ran, the transactions it
// committed (and those of the whole sale), and the time in units of the commit floor measured on the same
// database in the same run, just before and after each sale (a transaction
// that writes one row and commits).
// Every figure is the median of the repetitions (--repeticoes, at least 5).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/Mediana.h"
#include "data/recordset/Connection.h"
#include "data/recordset/Contexto.h"
#include "data/settings/FuncoesPAF.h"
#include "data/ui/ScriptedUserInterface.h"
#include "issuing/importacao/ImportacaoPedido.h"
#include "records/produtos/DmProdutos.h"
#include "records/zarvell/DmZarvell.h"
#include "tools/db/DatabaseCreator.h"

namespace {

using Relogio = std::chrono::steady_clock;

// The demo products with their sale prices (never below cost).
struct ProdutoDemo {
    int id;
    const char* descricao;
    const char* preco;
};

// A hand-off file of one sale: the "N" line, `itens` "I" lines over the demo
// products, one "P" line. Field layout of the front end's file.
std::string Arquivo(const std::string& numero, int itens, const std::vector<ProdutoDemo>& produtos) {
    auto linha = [](std::initializer_list<std::string> campos) {
        std::string s;
        for (const std::string& c : campos) s += c + "|";
        return s + "\r\n";
    };
    std::string texto = linha({"",           "N",        "001",         numero,
                               "13/12/2026", "10:30:00", "0.00",        "0.00",
                               "0.00",       "0.00",     "0.00",        "RUA DAS FLORES",
                               "120",        "",         "CENTRO",      "SAO PAULO",
                               "SP",         "01001000", "MARIA SOUZA", "",
                               "",           "VENDA",    "0",           "0",
                               "0",          "0",        "0",           "0",
                               "0",          "0",        "0",           "0",
                               "9",          "1.50",     "0.25",        "0.75",
                               "59"});
    for (int i = 0; i < itens; ++i) {
        const ProdutoDemo& p = produtos[static_cast<std::size_t>(i) % produtos.size()];
        texto += linha({"",          "I",  std::to_string(p.id),
                        p.descricao, "1",  "UN",
                        p.preco,     "0",  "0",
                        p.preco,     "",   "",
                        "",          "0",  "0",
                        "0",         "0",  "0",
                        "0",         "0",  "0",
                        "01",        "0",  "0",
                        "0",         "01", "0",
                        "0",         "0",  "50",
                        "0",         "0",  "0"});
    }
    texto += linha({"", "P", "10000.00", "0.00", "0", "DINHEIRO", "N"});
    return texto;
}

struct Medida {
    double segundosPorItem;
    double statementsPorItem;
    double commitsPorItem;
    double commitsPorVenda;
};

class Banco {
  public:
    Banco(const std::filesystem::path& pasta, bool forcedWrites, ui::UserInterface& caixas)
        : pasta_(pasta), ctx_(caixas) {
        std::filesystem::create_directories(pasta_ / "txt");
        dbtools::CreateOptions options;
        options.database = (pasta_ / "BENCH.FDB").string();
        options.demo = true;
        options.forcedWrites = forcedWrites;
        dbtools::CreateDatabase(options);
        connection_.Open({options.database, "SYSDBA", "masterkey"});
        connection_.Execute("CREATE TABLE PISO (ID INTEGER NOT NULL PRIMARY KEY)");
        ctx_.conexao = &connection_;
        ctx_.idEmpresa = 1;
        pafecf_.gCaixa = "001";
        pafecf_.gDecimais = 2;
        zarvell_ = std::make_unique<records::TDmZarvell>(ctx_, pafecf_);
        produtos_ = std::make_unique<records::TDmProdutos>(ctx_, &pafecf_);
        zarvell_->LigaProdutos(*produtos_);
        // Every check of the item rules runs: the stock query and the cost test.
        zarvell_->NUMPED_SEQ = "S";
        zarvell_->ESTOQUE_NEGATICO = "N";
        zarvell_->PERMITIRVALORNEGATIVO = "N";
        zarvell_->ATUALIZAR_PRECO = "S";
        zarvell_->Dados_Empresa(1);
        zarvell_->Dados_Config(1);
        zarvell_->Dados_Pedido(0, 0);
        zarvell_->Dados_PedidoItens(0);
        zarvell_->Dados_PedidoFP(0, false);
        produtos_->Dados_NCM();
        importacao_ = std::make_unique<issuing::TImportacaoPedido>(*zarvell_, std::chrono::milliseconds(0));
        for (const auto& r :
             connection_.Select("SELECT ID, DESCRICAO, PRECO_VENDA FROM PRODUTOS ORDER BY ID").rows) {
            descricoes_.push_back(std::get<std::string>(r[1]));
            char preco[32];
            std::snprintf(preco, sizeof preco, "%.2f", std::get<double>(r[2]));
            precos_.push_back(preco);
            produtosDemo_.push_back({static_cast<int>(std::get<std::int64_t>(r[0])), "", ""});
        }
        for (std::size_t i = 0; i < produtosDemo_.size(); ++i) {
            produtosDemo_[i].descricao = descricoes_[i].c_str();
            produtosDemo_[i].preco = precos_[i].c_str();
        }
    }
    ~Banco() {
        importacao_.reset();
        produtos_.reset();
        zarvell_.reset();
        connection_.Close();
        std::error_code erro;
        std::filesystem::remove_all(pasta_, erro);
    }

    // The commit floor: one transaction that writes one row, then commits.
    double PisoSegundos(int vezes) {
        const auto inicio = Relogio::now();
        for (int i = 0; i < vezes; ++i) {
            const db::TTransactionDesc desc{static_cast<std::uint32_t>(i), 0,
                                            db::TTransIsolationLevel::xilReadCommitted};
            connection_.StartTransaction(desc);
            connection_.Execute("INSERT INTO PISO (ID) VALUES (?)", {std::int64_t{++piso_}});
            connection_.Commit(desc);
        }
        return Segundos(Relogio::now() - inicio) / vezes;
    }

    Medida ImportaVenda(int itens) {
        const std::string numero = std::to_string(1000000 + ++vendas_);
        const std::filesystem::path arquivo = pasta_ / "txt" / ("VENDA" + numero + ".txt");
        std::ofstream(arquivo, std::ios::binary) << Arquivo(numero, itens, produtosDemo_);
        const db::Connection::Contagem antes = connection_.Contadores();
        const auto inicio = Relogio::now();
        const bool importado = importacao_->CarregaDadosClientDataSet(arquivo);
        const double segundos = Segundos(Relogio::now() - inicio);
        const db::Connection::Contagem depois = connection_.Contadores();
        if (!importado) {
            std::fprintf(stderr, "the sale of %d items was not stored\n", itens);
            std::exit(1);
        }
        return {segundos / itens, double(depois.statements - antes.statements) / itens,
                double(depois.commits - antes.commits) / itens, double(depois.commits - antes.commits)};
    }

  private:
    std::filesystem::path pasta_;
    db::Connection connection_;
    db::Contexto ctx_;
    settings::TFuncoesPAF pafecf_;
    std::unique_ptr<records::TDmZarvell> zarvell_;
    std::unique_ptr<records::TDmProdutos> produtos_;
    std::unique_ptr<issuing::TImportacaoPedido> importacao_;
    std::vector<std::string> descricoes_;
    std::vector<std::string> precos_;
    std::vector<ProdutoDemo> produtosDemo_;
    std::int64_t piso_ = 0;
    int vendas_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int repeticoes = 5;
    std::filesystem::path base = std::filesystem::current_path();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--repeticoes=", 0) == 0) repeticoes = std::max(5, std::atoi(arg.c_str() + 13));
        if (arg.rfind("--pasta=", 0) == 0) base = arg.substr(8);
    }
    // Boxes of the import (none expected) go nowhere: a refusal ends the run above.
    ui::ScriptedUserInterface boxes;

    std::printf("repetitions: %d (medians); commit floor: one transaction writing one row\n\n", repeticoes);
    std::printf("%-13s %6s %12s %12s %12s %12s %13s %15s\n", "forced writes", "items", "ms/item",
                "stmts/item", "commits/item", "commits/sale", "floor ms", "floors/item");
    for (bool forcedWrites : {false, true}) {
        Banco banco(base / ("importacao_bench_" + std::to_string(Relogio::now().time_since_epoch().count())),
                    forcedWrites, boxes);
        banco.ImportaVenda(10);  // warms the statement cache and the engine's pages
        for (int itens : {10, 100, 500}) {
            std::vector<double> tempo, statements, commits, commitsVenda, piso;
            for (int r = 0; r < repeticoes; ++r) {
                // The floor just before and just after the sale, so both see the same disk.
                piso.push_back(banco.PisoSegundos(25));
                const Medida m = banco.ImportaVenda(itens);
                piso.push_back(banco.PisoSegundos(25));
                tempo.push_back(m.segundosPorItem);
                statements.push_back(m.statementsPorItem);
                commits.push_back(m.commitsPorItem);
                commitsVenda.push_back(m.commitsPorVenda);
            }
            const double floorSeconds = Mediana(piso);
            const double itemSeconds = Mediana(tempo);
            std::printf("%-13s %6d %12.3f %12.2f %12.2f %12.0f %13.3f %15.2f\n", forcedWrites ? "on" : "off",
                        itens, itemSeconds * 1e3, Mediana(statements), Mediana(commits),
                        Mediana(commitsVenda), floorSeconds * 1e3, itemSeconds / floorSeconds);
            std::fflush(stdout);
        }
    }
    if (!boxes.Calls().empty())
        std::printf("\nboxes shown: %zu (first: %s)\n", boxes.Calls().size(), boxes.Calls()[0].text.c_str());
    return 0;
}
