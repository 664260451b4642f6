#include "issuing/cfe/GerarSAT.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "data/firebird/FirebirdError.h"
#include "data/settings/FuncoesPAF.h"
#include "data/ui/user_interface.h"
#include "data/util/Library.h"
#include "issuing/cfe/CamposVenda.h"
#include "issuing/cfe/ImpostosItem.h"
#include "issuing/cfe/TraducaoCST.h"
#include "issuing/cfe/VendaNaoEnviada.h"
#include "issuing/empresa/ConfigEmpresa.h"
#include "issuing/empresa/NumeroCaixa.h"
#include "issuing/fiscal/DmFiscal.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Text.h"
#include "records/produtos/DmProdutos.h"
#include "records/zarvell/DmZarvell.h"
#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeValores.h"
#include "sat/cfe/DocumentosFiscais.h"

namespace issuing {

namespace {

using db::TClientDataSet;
using rtl::Currency;

bool Preenchido(std::string_view texto) {
    return !platform::Trim(texto).empty();
}

// A consumer without a document (or with the placeholder CPF) buys as
// "CONSUMIDOR". A document alone ("CPF na nota") goes in dest; the delivery
// address goes out only when every field the layout requires is there, since
// a device refuses an entrega group with an empty street, number, district,
// city or state.
void PreencheDestinatario(const TClientDataSet& pedido, cfe::TCFe& cfe) {
    const std::string documento(platform::Trim(Texto(pedido, "CNPJCPF")));
    if (documento.empty() || documento == "11111111111") {
        cfe.Dest.xNome = "CONSUMIDOR";
        return;
    }
    cfe.Dest.CNPJCPF = Texto(pedido, "CNPJCPF");
    // The name is optional and takes 2 to 60 characters: a shorter one stays out rather than stop
    // the sale.
    const std::string cliente = Texto(pedido, "CLIENTE");
    if (platform::Trim(cliente).size() >= 2) cfe.Dest.xNome = cliente;
    cfe::TEntrega entrega;
    entrega.xLgr = Texto(pedido, "END_ENTREGA");
    entrega.nro = Texto(pedido, "NUM_END_ENTREGA");
    entrega.xCpl = Texto(pedido, "COMPL_END_ENTREGA");
    entrega.xBairro = Texto(pedido, "BAIRRO_END_ENTREGA");
    entrega.xMun = Texto(pedido, "CID_END_ENTREGA");
    entrega.UF = Texto(pedido, "UF_END_ENTREGA");
    if (Preenchido(entrega.xLgr) && Preenchido(entrega.nro) && Preenchido(entrega.xBairro) &&
        Preenchido(entrega.xMun) && Preenchido(entrega.UF))
        cfe.Entrega = entrega;
}

void PreencheItem(const TClientDataSet& item, const TClientDataSet& produto, cfe::TRegTrib regime,
                  const TTraducaoCST& traducao, cfe::TDet& det, std::vector<cfe::TProblemaCFe>& problemas) {
    det.nItem = static_cast<int>(item.FieldByName("NUM_ITEM").AsInteger());
    cfe::TProd& prod = det.Prod;
    prod.cProd = std::to_string(item.FieldByName("IDPRODUTO").AsInteger());
    // A code whose check digit fails (the product rule's zero-padded id, nine times in ten) would
    // have the coupon refused; the coupon goes without it and the stored code stays as it is.
    const std::string ean(platform::Trim(Texto(item, "EAN13")));
    if (cfe::GTINValido(ean)) prod.cEAN = ean;
    prod.xProd = Texto(item, "DESCRICAO");
    prod.NCM = Texto(produto, "CODIGO_NCM");
    prod.CFOP = Texto(item, "CFOP");
    prod.uCom = Texto(produto, "UNIDADE");
    prod.indRegra = cfe::irTruncamento;
    prod.qCom = Fixo(Real(item, "QUANTIDADE"));
    prod.vUnCom = Real(item, "VALOR");
    prod.vDesc = Fixo(Real(item, "DESCONTO"));
    prod.vOutro = Fixo(Real(item, "ACRESCIMO"));
    PreencheImpostos(item, regime, traducao, det, problemas);
}

// The coupon's total is the sale's stored total: what the header holds beyond
// its items (a discount or surcharge given on the whole sale) goes to the
// subtotal's discount or surcharge. A header without a total (0) leaves the
// items' sum.
void AjustaTotal(const TClientDataSet& pedido, cfe::TCFe& cfe) {
    const rtl::Currency armazenado = cfe::ComoEscrito(Real(pedido, "VALOR_TOTAL"), 2);
    if (armazenado <= rtl::Currency()) return;
    rtl::Currency itens;
    for (const cfe::TDet& det : cfe.Det) itens += cfe::ValorItem(det.Prod);
    cfe.Total.DescAcrEntr = {};
    if (itens > armazenado)
        cfe.Total.DescAcrEntr.vDescSubtot = itens - armazenado;
    else if (armazenado > itens)
        cfe.Total.DescAcrEntr.vAcresSubtot = armazenado - itens;
}

// Adds one MP per payment row of a known kind; returns the change given in cash.
double PreenchePagamentos(TClientDataSet& pagamentos, cfe::TPagto& pagto) {
    double troco = 0;
    for (pagamentos.First(); !pagamentos.Eof(); pagamentos.Next()) {
        const double valor = Real(pagamentos, "VALOR");
        cfe::TCodigoMP codigo = cfe::mpOutros;
        double vMP = valor;
        switch (pagamentos.FieldByName("TIPO_DOCUMENTO").AsInteger()) {
            case 0:
                codigo = cfe::mpDinheiro;
                vMP = valor - Real(pagamentos, "TROCO");
                troco += Real(pagamentos, "TROCO");
                break;
            case 1:
                codigo = cfe::mpCheque;
                break;
            case 2:
                codigo = Texto(pagamentos, "TIPO_TEF") == "CREDITO" ? cfe::mpCartaodeCredito
                                                                    : cfe::mpCartaodeDebito;
                break;
            case 3:
            case 4:
            case 5:
                codigo = cfe::mpCreditoLoja;
                break;
            case 6:
                codigo = cfe::mpOutros;
                break;
            default:
                continue;
        }
        cfe::TMP& mp = pagto.New();
        mp.cMP = codigo;
        mp.vMP = Fixo(vMP);
    }
    return troco;
}

void Preenche(records::TDmZarvell& zarvell, records::TDmProdutos& produtos, const TConfigEmpresa& config,
              TDmFiscal& fiscal, int idPedido) {
    sat::TFiscalSAT& sat = fiscal.FiscalSAT1;
    cfe::TCFe& cfe = sat.CFe();
    const settings::TFuncoesPAF& terminal = zarvell.PAFECF;

    cfe.Clear();
    zarvell.Dados_PedidoItens(idPedido);
    zarvell.Dados_PedidoFP(idPedido, false);

    cfe.IdentarXML = config.sSAT_FORMAT_XML == "S";
    cfe.TamanhoIdentacao = 3;
    sat.InicializaCFe();
    cfe.ide.numeroCaixa = static_cast<int>(NumeroCaixa(terminal.gCaixa));

    const TClientDataSet& pedido = zarvell.CdsPedidos;
    PreencheDestinatario(pedido, cfe);
    const double cargaTributaria = Real(pedido, "VALOR_CARGA_TRIB");

    std::vector<cfe::TProblemaCFe> problemas;
    TTraducaoCST traducao;
    try {
        traducao = TTraducaoCST::Le(terminal.gTraducaoCST);
    } catch (const std::invalid_argument& e) {
        problemas.push_back({0, {}, "ArqVerifica.ini [SAT] TRADUCAO_CST", e.what()});
    }

    const cfe::TRegTrib regime = sat.Config().emit_cRegTrib;
    TClientDataSet& itens = zarvell.CdsPedidoItens;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        produtos.Dados_Produto(static_cast<int>(itens.FieldByName("IDPRODUTO").AsInteger()));
        PreencheItem(itens, produtos.CdsProdutos, regime, traducao, cfe.Det.New(), problemas);
    }

    AjustaTotal(pedido, cfe);
    cfe.Total.vCFeLei12741 = Fixo(cargaTributaria);

    const double troco = PreenchePagamentos(zarvell.CdsPedidoFP, cfe.Pagto);

    std::string observacoes;
    if (troco > 0)
        observacoes += "Valor do troco: R$" + rtl::FormatFloat(terminal.gMascaraDec, troco) + "\r\n";
    observacoes += "OPERADOR: " + terminal.gNomeOperador + " - Caixa: " + terminal.gCaixa + "\r\n";
    cfe.InfAdic.infCpl = observacoes;
    if (!problemas.empty()) throw EVendaNaoEnviada(std::move(problemas));
}

}  // namespace

bool GerarSAT(records::TDmZarvell& zarvell, records::TDmProdutos& produtos, const TConfigEmpresa& config,
              TDmFiscal& fiscal, int idPedido, FalhaMontagem* falha) {
    try {
        if (!zarvell.Dados_Pedido(idPedido, 0)) return false;
        Preenche(zarvell, produtos, config, fiscal, idPedido);
        return true;
    } catch (const EVendaNaoEnviada&) {
        throw;
    } catch (const std::exception& e) {
        // The server's own errors pass: they say nothing of the sale, which
        // must wait for a later cycle rather than be refused.
        const auto* banco = dynamic_cast<const db::FirebirdError*>(&e);
        if (falha != nullptr && banco != nullptr && (banco->ErrorCode() != 0 || banco->ConnectionLost()))
            throw;
        if (falha != nullptr)
            *falha = FalhaMontagem{0, e.what()};
        else
            zarvell.ctx.Ui().ShowMessage(e.what());
        return false;
    }
}

}  // namespace issuing
