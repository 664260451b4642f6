#include "issuing/cfe/GerarSAT.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "data/settings/FuncoesPAF.h"
#include "data/ui/user_interface.h"
#include "data/util/Library.h"
#include "issuing/cfe/CodigosTributarios.h"
#include "issuing/empresa/ConfigEmpresa.h"
#include "issuing/empresa/NumeroCaixa.h"
#include "issuing/fiscal/DmFiscal.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Text.h"
#include "records/produtos/DmProdutos.h"
#include "records/zarvell/DmZarvell.h"
#include "sat/cfe/CFe.h"

namespace issuing {

namespace {

using db::TClientDataSet;
using rtl::Currency;

// The document's four decimal places, ties to even.
Currency Fixo(double valor) {
    const double escalado = std::nearbyint(valor * 10000.0);
    if (!std::isfinite(escalado) || std::fabs(escalado) >= 9.2e18) {
        throw std::out_of_range("valor fora do intervalo do CF-e: " + std::to_string(valor));
    }
    return Currency::FromScaled(static_cast<std::int64_t>(escalado));
}

std::string Texto(const TClientDataSet& cds, const char* coluna) {
    return cds.FieldByName(coluna).AsString();
}

double Real(const TClientDataSet& cds, const char* coluna) {
    return cds.FieldByName(coluna).AsFloat();
}

// A consumer without a document (or with the placeholder CPF) buys as "CONSUMIDOR".
void PreencheDestinatario(const TClientDataSet& pedido, cfe::TCFe& cfe) {
    const std::string documento(platform::Trim(Texto(pedido, "CNPJCPF")));
    if (documento.empty() || documento == "11111111111") {
        cfe.Dest.xNome = "CONSUMIDOR";
        return;
    }
    cfe.Dest.CNPJCPF = Texto(pedido, "CNPJCPF");
    cfe.Dest.xNome = Texto(pedido, "CLIENTE");
    cfe.Entrega.xLgr = Texto(pedido, "END_ENTREGA");
    cfe.Entrega.nro = Texto(pedido, "NUM_END_ENTREGA");
    cfe.Entrega.xCpl = Texto(pedido, "COMPL_END_ENTREGA");
    cfe.Entrega.xBairro = Texto(pedido, "BAIRRO_END_ENTREGA");
    cfe.Entrega.xMun = Texto(pedido, "CID_END_ENTREGA");
    cfe.Entrega.UF = Texto(pedido, "UF_END_ENTREGA");
}

// The CST's situation code: its second and third characters.
int CodigoSituacao(const std::string& cst) {
    return TextoParaInteiro(cst.size() > 1 ? cst.substr(1, 2) : std::string());
}

void PreencheICMS(const TClientDataSet& item, cfe::TRegTrib regime, cfe::TICMS& icms) {
    icms.orig = cfe::oeNacional;
    const int k = CodigoSituacao(Texto(item, "CST"));
    if (regime == cfe::RTRegimeNormal) {
        if (const auto cst = CSTIcms(k)) icms.CST = *cst;
    } else if (const auto csosn = CSOSNIcms(k)) {
        icms.CSOSN = *csosn;
    }
    icms.pICMS = Fixo(Real(item, "ALIQ_ICMS"));
    icms.vICMS = Fixo(Real(item, "VALOR_ICMS"));
}

// The number of a PIS or COFINS situation, when the stored code has digits.
std::optional<int> NumeroSituacao(const std::string& cst) {
    const std::string digitos = util::SomenteDigitos(cst);
    if (digitos.empty()) return std::nullopt;
    return TextoParaInteiro(digitos);
}

void PreenchePisCofins(const TClientDataSet& item, cfe::TImposto& imposto) {
    if (Real(item, "VALOR_PIS") > 0) {
        if (const auto numero = NumeroSituacao(Texto(item, "CST_PIS"))) {
            if (const auto cst = CstPis(*numero)) imposto.PIS.CST = *cst;
            imposto.PIS.vBC = Fixo(Real(item, "BASE_PIS"));
            imposto.PIS.pPIS = Fixo(Real(item, "ALIQ_PIS"));
            imposto.PIS.vPIS = Fixo(Real(item, "VALOR_PIS"));
        }
    }
    if (Real(item, "VALOR_COFINS") > 0) {
        if (const auto numero = NumeroSituacao(Texto(item, "CST_COFINS"))) {
            if (const auto cst = CstCofins(*numero)) imposto.COFINS.CST = *cst;
            imposto.COFINS.vBC = Fixo(Real(item, "BASE_COFINS"));
            imposto.COFINS.pCOFINS = Fixo(Real(item, "ALIQ_COFINS"));
            imposto.COFINS.vCOFINS = Fixo(Real(item, "VALOR_COFINS"));
        }
    }
}

void PreencheItem(const TClientDataSet& item, const TClientDataSet& produto, cfe::TRegTrib regime,
                  cfe::TDet& det) {
    det.nItem = static_cast<int>(item.FieldByName("NUM_ITEM").AsInteger());
    cfe::TProd& prod = det.Prod;
    prod.cProd = std::to_string(item.FieldByName("IDPRODUTO").AsInteger());
    prod.cEAN = Texto(item, "EAN13");
    prod.xProd = Texto(item, "DESCRICAO");
    prod.NCM = Texto(produto, "CODIGO_NCM");
    prod.CFOP = Texto(item, "CFOP");
    prod.uCom = Texto(produto, "UNIDADE");
    prod.indRegra = cfe::irTruncamento;
    prod.qCom = Fixo(Real(item, "QUANTIDADE"));
    prod.vUnCom = Real(item, "VALOR");
    prod.vDesc = Fixo(Real(item, "DESCONTO"));
    prod.vOutro = Fixo(Real(item, "ACRESCIMO"));
    PreencheICMS(item, regime, det.Imposto.ICMS);
    PreenchePisCofins(item, det.Imposto);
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

    const cfe::TRegTrib regime = sat.Config().emit_cRegTrib;
    TClientDataSet& itens = zarvell.CdsPedidoItens;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        produtos.Dados_Produto(static_cast<int>(itens.FieldByName("IDPRODUTO").AsInteger()));
        PreencheItem(itens, produtos.CdsProdutos, regime, cfe.Det.New());
    }

    cfe.Total.DescAcrEntr.vDescSubtot = Currency();
    cfe.Total.vCFeLei12741 = Fixo(cargaTributaria);

    const double troco = PreenchePagamentos(zarvell.CdsPedidoFP, cfe.Pagto);

    std::string observacoes;
    if (troco > 0)
        observacoes += "Valor do troco: R$" + rtl::FormatFloat(terminal.gMascaraDec, troco) + "\r\n";
    observacoes += "OPERADOR: " + terminal.gNomeOperador + " - Caixa: " + terminal.gCaixa + "\r\n";
    cfe.InfAdic.infCpl = observacoes;
}

}  // namespace

bool GerarSAT(records::TDmZarvell& zarvell, records::TDmProdutos& produtos, const TConfigEmpresa& config,
              TDmFiscal& fiscal, int idPedido) {
    try {
        if (!zarvell.Dados_Pedido(idPedido, 0)) return false;
        Preenche(zarvell, produtos, config, fiscal, idPedido);
        return true;
    } catch (const std::exception& e) {
        ui::Current().ShowMessage(e.what());
        return false;
    }
}

}  // namespace issuing
