#pragma once
// Sales of the demo products stored through TDmZarvell's record sets (header,
// items, payments, each saved by GravaAlteracoes, so the record rules fill
// them as an import would), and the document GerarSAT makes of them.

#include <optional>
#include <string>
#include <vector>

#include "sat/cfe/ValidadorCFe.h"
#include "tests/issuing/IssuingFixture.h"

struct ItemVenda {
    int produto;  // demo product id (1 to 7)
    double quantidade = 1;
    std::optional<double> valor = std::nullopt;  // the product's price when empty
    double desconto = 0;
    double acrescimo = 0;
    const char* cst = nullptr;  // the product's when null
    const char* cancelado = nullptr;
};

struct PagamentoVenda {
    int tipo;  // TIPO_DOCUMENTO
    double valor;
    double troco = 0;
    const char* tef = nullptr;  // TIPO_TEF
};

struct Venda {
    std::string cnpjcpf = {};
    std::string cliente = {};
    std::vector<ItemVenda> itens = {};
    std::vector<PagamentoVenda> pagamentos = {};
};

class GerarSATTest : public IssuingTest {
  protected:
    void SetUp() override;

    // Stores the sale and returns its id; the record sets are left on it.
    int Grava(const Venda& venda);
    // GerarSAT with the fixture's modules.
    bool Gera(int idPedido);
    cfe::TCFe& CFe() { return fiscal_->FiscalSAT1.CFe(); }

    // The demo company's regime: CRT 0 (Simples Nacional) or 2 (normal), then the set-up again.
    void Regime(int crt);

    // GerarSAT that stops the sale (EVendaNaoEnviada): its problems. A test
    // failure, and nothing, when it does not stop it.
    std::vector<cfe::TProblemaCFe> Problemas(int idPedido);
};
