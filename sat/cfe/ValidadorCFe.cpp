/*
 * Checks a CF-e model against the layout's rules before sending, collecting every problem rather
 * than stopping at the first. ValidaCFe builds a one-shot Validador whose Valida runs the group
 * checks in a fixed order: ide, emit, dest, delivery, items (each with product, tax and extra
 * info), totals, payments, and finally infCpl. Problems land in problemas_ in that order.
 * Sale-level problems go through Venda, and item problems through Item, which adds the item number
 * and product code. The Texto length rule serves both, taking a reporter lambda from DaVenda or
 * DoItem.
 */
#include "sat/cfe/ValidadorCFe.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/core/Text.h"
#include "platform/core/Utf8.h"
#include "sat/cfe/CFeCodes.h"
#include "sat/cfe/CFeFormatos.h"
#include "sat/cfe/CFeValores.h"
#include "sat/cfe/DocumentosFiscais.h"

namespace cfe {

namespace {

using rtl::Currency;

// These limits are also written out as literal numbers in the messages below, so a change here
// must be repeated there.
constexpr std::size_t kMaximoItens = 500;
constexpr std::size_t kMaximoPagamentos = 10;
constexpr std::size_t kMaximoObsFiscoDet = 10;

// The 27 state codes. Entrega compares the trimmed UF byte for byte, so lower case such as "sp" is
// rejected.
constexpr std::array<std::string_view, 27> kUFs{"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                                "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                                "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

// Money in messages is shown with two decimals.
std::string Reais(Currency valor) {
    return FormataDecimal(valor, 2);
}

// Field lengths are measured with utf8::CountChars on the trimmed value, so limits count
// characters rather than bytes.
std::size_t Caracteres(std::string_view valor) {
    return utf8::CountChars(platform::Trim(valor));
}

// A value made only of blanks counts as empty.
bool Vazio(std::string_view valor) {
    return platform::Trim(valor).empty();
}

class Validador {
  public:
    explicit Validador(const TCFe& cfe) : cfe_(cfe) {}

    std::vector<TProblemaCFe> Valida() {
        Ide();
        Emit();
        Dest();
        Entrega();
        Itens();
        Total();
        Pagamentos();
        // Checked last, so an over-long infCpl is reported after the payment problems.
        if (Caracteres(cfe_.InfAdic.infCpl) > 5000)
            Venda("infAdic/infCpl", "observações com mais de 5000 caracteres: encurte o texto");
        // The vector is moved out, so each Validador serves a single call.
        return std::move(problemas_);
    }

  private:
    // Sale-level problems carry nItem 0 and no product code, which is what makes
    // TProblemaCFe::Texto leave out the item prefix.
    void Venda(std::string campo, std::string mensagem) {
        problemas_.push_back({0, {}, std::move(campo), std::move(mensagem)});
    }
    void Item(const TDet& det, std::string campo, std::string mensagem) {
        problemas_.push_back({det.nItem, det.Prod.cProd, std::move(campo), std::move(mensagem)});
    }

    // A text field of `minimo` to `maximo` characters; empty is a problem only when required.
    template <typename Relata>
    void Texto(Relata relata, const std::string& campo, std::string_view valor, std::size_t minimo,
               std::size_t maximo, bool obrigatorio, const std::string& oQue) {
        // For example, dest/xNome with minimum 2 and maximum 60 given "A" yields n=1 and the
        // message "... tem 1 caracteres; o CF-e aceita de 2 a 60". An optional blank field yields
        // nothing.
        const std::size_t n = Caracteres(valor);
        if (n == 0) {
            if (obrigatorio) relata(campo, oQue + " em branco: preencha-o");
            return;
        }
        if (n < minimo || n > maximo)
            relata(campo, oQue + " \"" + std::string(platform::Trim(valor)) + "\" tem " + std::to_string(n) +
                              " caracteres; o CF-e aceita de " + std::to_string(minimo) + " a " +
                              std::to_string(maximo));
    }
    // Both reporters share one signature, so Texto can report either against the sale or against
    // an item.
    auto DaVenda() {
        return [this](const std::string& campo, std::string mensagem) { Venda(campo, std::move(mensagem)); };
    }
    auto DoItem(const TDet& det) {
        // det is captured by reference; it is an element of cfe_.Det, which outlives this lambda.
        return [this, &det](const std::string& campo, std::string mensagem) {
            Item(det, campo, std::move(mensagem));
        };
    }

    void Ide() {
        // Punctuation is stripped before the check-digit test, so formatted and bare CNPJs are
        // judged alike.
        const std::string cnpj = platform::DigitsOnly(cfe_.ide.CNPJ);
        if (!CNPJValido(cnpj))
            Venda("ide/CNPJ", "CNPJ da software house \"" + cfe_.ide.CNPJ +
                                  "\" inválido: confira o CNPJ da software house na configuração do SAT");
        const std::string& sign = cfe_.ide.signAC;
        if (Vazio(sign))
            Venda("ide/signAC",
                  "assinatura do aplicativo comercial vazia: informe a assinatura (signAC) vinculada ao SAT");
        else if (sign.size() > 344 ||
                 std::any_of(sign.begin(), sign.end(), [](char c) { return c < 0x20 || c > 0x7E; }))
            Venda("ide/signAC",
                  "assinatura do aplicativo comercial com mais de 344 caracteres ou caracteres fora do "
                  "Base64: informe a assinatura (signAC) como foi vinculada ao SAT");
        // The terminal number must fit the three digits 000 to 999.
        if (cfe_.ide.numeroCaixa < 0 || cfe_.ide.numeroCaixa > 999)
            Venda("ide/numeroCaixa", "número do caixa " + std::to_string(cfe_.ide.numeroCaixa) +
                                         " fora de 000 a 999: corrija o número do terminal");
    }

    void Emit() {
        const TEmit& emit = cfe_.Emit;
        if (!CNPJValido(platform::DigitsOnly(emit.CNPJ)))
            Venda("emit/CNPJ",
                  "CNPJ do emitente \"" + emit.CNPJ + "\" inválido: corrija o CNPJ no cadastro da empresa");
        // Only digits count, so a punctuated IE with 12 digits passes. An empty IE counts 0 and is
        // reported, making the field required in effect.
        const std::size_t ie = platform::DigitsOnly(emit.IE).size();
        if (ie < 2 || ie > 12)
            Venda("emit/IE", "inscrição estadual \"" + emit.IE + "\" com " + std::to_string(ie) +
                                 " dígitos; o CF-e aceita de 2 a 12: corrija-a no cadastro da empresa");
        const std::string_view im = platform::Trim(emit.IM);
        // IM is optional. When given, its trimmed text must be 1 to 15 bytes, all digits;
        // punctuation is not stripped here.
        if (!im.empty() && (!platform::AllDigits(im) || im.size() > 15))
            Venda("emit/IM",
                  "inscrição municipal \"" + std::string(im) +
                      "\" deve ter de 1 a 15 dígitos, só números: corrija-a no cadastro da empresa");
    }

    void Dest() {
        const TDest& dest = cfe_.Dest;
        // The consumer document is optional, and its digit count picks the check. For example,
        // "12.345.678/0001-95" has 14 digits and takes the CNPJ test. Any count other than 11 or
        // 14 is reported under dest/CPF.
        if (!Vazio(dest.CNPJCPF)) {
            const std::string d = platform::DigitsOnly(dest.CNPJCPF);
            if (d.size() == 11) {
                if (!CPFValido(d))
                    Venda("dest/CPF", "CPF do consumidor \"" + dest.CNPJCPF +
                                          "\" inválido (dígitos verificadores não conferem): corrija o CPF "
                                          "da venda");
            } else if (d.size() == 14) {
                if (!CNPJValido(d))
                    Venda("dest/CNPJ", "CNPJ do consumidor \"" + dest.CNPJCPF +
                                           "\" inválido (dígitos verificadores não conferem): corrija o "
                                           "CNPJ da venda");
            } else {
                Venda("dest/CPF", "documento do consumidor \"" + dest.CNPJCPF + "\" com " +
                                      std::to_string(d.size()) +
                                      " dígitos: um CPF tem 11, um CNPJ 14; corrija-o na venda");
            }
        }
        Texto(DaVenda(), "dest/xNome", dest.xNome, 2, 60, false, "nome do consumidor");
    }

    void Entrega() {
        const TEntrega& e = cfe_.Entrega;
        // The delivery group is checked only when at least one of its six fields has text. From
        // then on, the required ones must all be filled.
        if (Vazio(e.xLgr) && Vazio(e.nro) && Vazio(e.xCpl) && Vazio(e.xBairro) && Vazio(e.xMun) &&
            Vazio(e.UF))
            return;
        auto relata = DaVenda();
        Texto(relata, "entrega/xLgr", e.xLgr, 2, 60, true, "logradouro da entrega");
        Texto(relata, "entrega/nro", e.nro, 1, 60, true, "número da entrega");
        Texto(relata, "entrega/xCpl", e.xCpl, 1, 60, false, "complemento da entrega");
        Texto(relata, "entrega/xBairro", e.xBairro, 1, 60, true, "bairro da entrega");
        Texto(relata, "entrega/xMun", e.xMun, 2, 60, true, "município da entrega");
        // An empty UF is not found in the list and is reported with an empty sigla.
        const std::string uf(platform::Trim(e.UF));
        if (std::find(kUFs.begin(), kUFs.end(), uf) == kUFs.end())
            Venda("entrega/UF",
                  "UF da entrega \"" + uf + "\" não é a sigla de um estado: corrija-a na venda");
    }

    void Itens() {
        // These two checks are independent, but at most one of them can fire.
        if (cfe_.Det.empty()) Venda("det", "a venda não tem itens: um CF-e leva de 1 a 500 itens");
        if (cfe_.Det.size() > kMaximoItens)
            Venda("det", "a venda tem " + std::to_string(cfe_.Det.size()) +
                             " itens; um CF-e leva até 500: divida a venda");
        int esperado = 0;
        for (const TDet& det : cfe_.Det) {
            // Numbering is checked by position: the nth item must carry n. For example, numbers
            // 1,3,4 flag both item 3 (position 2) and item 4 (position 3).
            if (det.nItem != ++esperado)
                Item(det, "det/nItem",
                     "item numerado " + std::to_string(det.nItem) + " na posição " +
                         std::to_string(esperado) +
                         ": os itens de um CF-e são numerados 1, 2, 3... na ordem da venda");
            Produto(det);
            Imposto(det);
            Texto(DoItem(det), "infAdProd", det.infAdProd, 1, 500, false, "informação adicional do item");
        }
    }

    void Produto(const TDet& det) {
        const TProd& p = det.Prod;
        auto relata = DoItem(det);
        Texto(relata, "prod/cProd", p.cProd, 1, 60, true, "código do produto");
        const std::string_view ean = platform::Trim(p.cEAN);
        // The barcode is optional; only a non-blank one has its check digit tested by GTINValido.
        if (!ean.empty() && !GTINValido(ean))
            Item(det, "prod/cEAN",
                 "código de barras \"" + std::string(ean) +
                     "\" não é um GTIN-8, 12, 13 ou 14 válido (dígito verificador): corrija o código de "
                     "barras "
                     "do produto ou deixe-o vazio");
        Texto(relata, "prod/xProd", p.xProd, 1, 120, true, "descrição do produto");
        const std::string_view ncm = platform::Trim(p.NCM);
        // A non-blank NCM must be all digits, with 8 or 2 of them.
        if (!ncm.empty() && (!platform::AllDigits(ncm) || (ncm.size() != 8 && ncm.size() != 2)))
            Item(det, "prod/NCM",
                 "NCM \"" + std::string(ncm) + "\" deve ter 8 dígitos: corrija a NCM do produto");
        const std::string_view cest = platform::Trim(p.CEST);
        // CEST is checked only when versaoDadosEnt is at least 0.075; earlier layouts skip it.
        if (!cest.empty() && cfe_.infCFe.versaoDadosEnt >= 0.075 &&
            (!platform::AllDigits(cest) || cest.size() != 7))
            Item(det, "prod/CEST",
                 "CEST \"" + std::string(cest) + "\" deve ter 7 dígitos: corrija o CEST do produto");
        const std::string cfop = platform::DigitsOnly(p.CFOP);
        // Punctuation is stripped first, so "5.102" passes as 5102, while "1102" fails because it
        // starts with 1.
        if (cfop.size() != 4 || cfop[0] < '5' || cfop[0] > '7')
            Item(det, "prod/CFOP",
                 "CFOP \"" + p.CFOP +
                     "\" não é um CFOP de saída (4 dígitos, iniciado por 5, 6 ou 7): corrija o "
                     "CFOP do produto");
        Texto(relata, "prod/uCom", p.uCom, 1, 6, true, "unidade do produto");
        // The quantity is judged as ComoEscrito gives it with 4 decimals, not by the raw value.
        if (ComoEscrito(p.qCom, 4) <= Currency())
            Item(det, "prod/qCom", "quantidade " + FormataDecimal(p.qCom, 4) + " deve ser maior que zero");
        // A negative discount or surcharge is reported first. The discount's size is compared with
        // ValorProduto only when neither is negative.
        if (p.vDesc < Currency() || p.vOutro < Currency())
            Item(det, "prod/vDesc", "desconto ou acréscimo do item negativo: corrija o item da venda");
        else if (ComoEscrito(p.vDesc, 2) > ValorProduto(p))
            Item(det, "prod/vDesc",
                 "desconto do item (" + Reais(p.vDesc) + ") maior que o valor do produto (" +
                     Reais(ValorProduto(p)) + "): corrija o item da venda");
        if (p.obsFiscoDet.size() > kMaximoObsFiscoDet)
            Item(det, "prod/obsFiscoDet", "mais de 10 observações do fisco no item");
    }

    void Imposto(const TDet& det) {
        const TImposto& imposto = det.Imposto;
        // Any cNatOp above zero marks a service item, which is checked under ISSQN instead of
        // ICMS. Otherwise the emitter's tax regime picks the ICMS check. PIS and COFINS are
        // checked for every item.
        if (imposto.ISSQN.cNatOp > 0) {
            Issqn(det);
            if (Vazio(cfe_.Emit.IM))
                Item(
                    det, "emit/IM",
                    "item de serviço (ISSQN) sem a inscrição municipal do emitente: informe-a no cadastro da "
                    "empresa");
        } else if (cfe_.Emit.cRegTrib == RTRegimeNormal) {
            IcmsNormal(det);
        } else {
            IcmsSimples(det);
        }
        const bool normal = cfe_.Emit.cRegTrib == RTRegimeNormal;
        Contribuicao(det, "PIS", ToCode(imposto.PIS.CST), imposto.PIS.pPIS, normal);
        Contribuicao(det, "COFINS", ToCode(imposto.COFINS.CST), imposto.COFINS.pCOFINS, normal);
    }

    void Issqn(const TDet& det) {
        const TISSQN& iss = det.Imposto.ISSQN;
        // The lower bound needs no test here, since Imposto only calls this method when cNatOp >
        // 0.
        if (iss.cNatOp > 8)
            Item(det, "imposto/ISSQN/cNatOp",
                 "natureza da operação do ISSQN " + std::to_string(iss.cNatOp) + " fora de 01 a 08");
        // Zero means no municipality was given; any other value must have exactly 7 digits, from
        // 1000000 to 9999999.
        if (iss.cMunFG != 0 && (iss.cMunFG < 1000000 || iss.cMunFG > 9999999))
            Item(det, "imposto/ISSQN/cMunFG",
                 "município do fato gerador " + std::to_string(iss.cMunFG) + " não tem os 7 dígitos do IBGE");
        const std::string_view lista = platform::Trim(iss.cListServ);
        // The text must be two digits, a dot and two digits: "14.01" passes, while "1401" fails on
        // size.
        if (!lista.empty() &&
            (lista.size() != 5 || lista[2] != '.' || !platform::AllDigits(lista.substr(0, 2)) ||
             !platform::AllDigits(lista.substr(3))))
            Item(det, "imposto/ISSQN/cListServ",
                 "item da lista de serviços \"" + std::string(lista) +
                     "\" deve ter a forma 99.99 (como 14.01)");
        const std::size_t codigo = Caracteres(iss.cServTribMun);
        // The code is optional but, when present, must be exactly 20 characters.
        if (codigo != 0 && codigo != 20)
            Item(det, "imposto/ISSQN/cServTribMun",
                 "código de tributação municipal com " + std::to_string(codigo) +
                     " caracteres; o CF-e pede exatamente 20");
    }

    void Aliquota(const TDet& det, const std::string& grupo, Currency pICMS) {
        // FromScaled takes the value times 10000, so 100 * 10000 is 100 %; Contribuicao's 10000
        // likewise means 1.
        if (pICMS < Currency() || pICMS > Currency::FromScaled(100 * 10000))
            Item(det, "imposto/ICMS/" + grupo + "/pICMS",
                 "alíquota do ICMS " + Reais(pICMS) + " fora de 0 a 100 %: corrija a alíquota do produto");
    }

    void IcmsNormal(const TDet& det) {
        const TICMS& icms = det.Imposto.ICMS;
        // Under the normal regime, 00, 20 and 90 have their rate checked, 40, 41 and 60 need
        // nothing, and any other CST is reported.
        switch (icms.CST) {
            case cst00:
            case cst20:
            case cst90:
                Aliquota(det, "ICMS00", icms.pICMS);
                return;
            case cst40:
            case cst41:
            case cst60:
                return;
            default:
                Item(det, "imposto/ICMS/CST",
                     "CST do ICMS " + ToCode(icms.CST) +
                         " sem grupo no CF-e: o regime normal aceita 00, 20 e 90 (ICMS00) e 40, 41 e 60 "
                         "(ICMS40); corrija o CST do produto");
        }
    }

    void IcmsSimples(const TDet& det) {
        const TICMS& icms = det.Imposto.ICMS;
        // Under the Simples Nacional, only 900 carries a rate to check. An unset CSOSN gets its
        // own wording in the same message.
        switch (icms.CSOSN) {
            case csosn102:
            case csosn300:
            case csosn400:
            case csosn500:
                return;
            case csosn900:
                Aliquota(det, "ICMSSN900", icms.pICMS);
                return;
            default:
                Item(det, "imposto/ICMS/CSOSN",
                     (icms.CSOSN == csosnVazio ? std::string("item sem CSOSN")
                                               : "CSOSN " + ToCode(icms.CSOSN) + " sem grupo no CF-e") +
                         ": o Simples Nacional aceita 102, 300, 400, 500 (ICMSSN102) e 900 (ICMSSN900); "
                         "corrija o CSOSN do produto");
        }
    }

    // PIS or COFINS in the group the writer picks for its CST.
    void Contribuicao(const TDet& det, const std::string& nome, const std::string& cst, Currency aliquota,
                      bool normal) {
        // Under the Simples, only CST 49 is accepted. Under the normal regime, 01, 02, 05 and 99
        // need a rate from 0 to 1, the codes in kSemValor need nothing, and anything else, such as
        // 50, is reported.
        const std::string campo = "imposto/" + nome + "/CST";
        if (!normal) {
            if (cst != "49")
                Item(det, campo,
                     "CST do " + nome + " " + cst + " sob o Simples Nacional: o grupo " + nome +
                         "SN só aceita o CST 49");
            return;
        }
        static constexpr std::array<std::string_view, 4> kPorValor{"01", "02", "05", "99"};
        static constexpr std::array<std::string_view, 7> kSemValor{"03", "04", "06", "07", "08", "09", "49"};
        if (std::find(kPorValor.begin(), kPorValor.end(), cst) != kPorValor.end()) {
            // The rate is a fraction, not a percent: 0,65 % must be stored as 0.0065, and 0.65
            // itself stays within 0 to 1.
            if (aliquota < Currency() || aliquota > Currency::FromScaled(10000))
                Item(det, "imposto/" + nome + "/p" + nome,
                     "alíquota do " + nome + " " + FormataDecimal(aliquota, 4) +
                         " fora de 0 a 1: o CF-e leva a fração (0,65 % é 0.0065)");
            return;
        }
        if (std::find(kSemValor.begin(), kSemValor.end(), cst) != kSemValor.end()) return;
        Item(det, campo,
             "CST do " + nome + " " + cst +
                 " não é de uma venda (é de entrada ou crédito): o CF-e aceita 01 a 09, 49 e 99; corrija o "
                 "CST do " +
                 nome + " do produto");
    }

    void Total() {
        const TDescAcrEntr& d = cfe_.Total.DescAcrEntr;
        if (d.vDescSubtot < Currency() || d.vAcresSubtot < Currency())
            Venda("total/DescAcrEntr", "desconto ou acréscimo sobre o subtotal negativo: corrija a venda");
        // Both amounts are compared as written with two decimals, so amounts that round to zero do
        // not count as given.
        if (ComoEscrito(d.vDescSubtot, 2) > Currency() && ComoEscrito(d.vAcresSubtot, 2) > Currency())
            Venda("total/DescAcrEntr",
                  "desconto e acréscimo sobre o subtotal ao mesmo tempo: o CF-e aceita um ou outro");
        Currency itens;
        for (const TDet& det : cfe_.Det) itens += ValorItem(det.Prod);
        // The discount must stay strictly below the sum of the items: a discount of 100.00 on
        // items summing to 100.00 is reported.
        if (ComoEscrito(d.vDescSubtot, 2) > Currency() && ComoEscrito(d.vDescSubtot, 2) >= itens)
            Venda("total/DescAcrEntr/vDescSubtot", "desconto sobre o subtotal (" + Reais(d.vDescSubtot) +
                                                       ") não é menor que a soma dos itens (" + Reais(itens) +
                                                       "): corrija o desconto da venda");
    }

    void Pagamentos() {
        const TPagto& pagto = cfe_.Pagto;
        if (pagto.empty())
            Venda("pgto/MP", "a venda não tem pagamento: informe ao menos uma forma de pagamento");
        if (pagto.size() > kMaximoPagamentos)
            Venda("pgto/MP", "a venda tem " + std::to_string(pagto.size()) +
                                 " pagamentos; um CF-e leva até 10: junte os pagamentos de mesma forma");
        Currency pago;
        for (const TMP& mp : pagto) {
            if (mp.vMP < Currency())
                Venda("pgto/MP/vMP", "pagamento de valor negativo (" + Reais(mp.vMP) + "): corrija a venda");
            // Zero means no card administrator was given; otherwise only 1 to 34 or 999 is
            // accepted.
            if (mp.cAdmC != 0 && (mp.cAdmC < 1 || (mp.cAdmC > 34 && mp.cAdmC != 999)))
                Venda("pgto/MP/cAdmC", "credenciadora de cartão " + std::to_string(mp.cAdmC) +
                                           " fora da tabela (001 a 034 ou 999)");
            // Each payment is added as written with two decimals, negative ones included.
            pago += ComoEscrito(mp.vMP, 2);
        }
        const Currency total = ValorTotal(cfe_);
        // Only a shortfall is reported; paying more than the total, as when change is given,
        // passes. With no payment at all, the empty-payment message already covers it.
        if (!pagto.empty() && pago < total)
            Venda("pgto", "os pagamentos somam " + Reais(pago) + ", menos que o total do cupom (" +
                              Reais(total) + "): corrija os pagamentos da venda");
    }

    const TCFe& cfe_;
    std::vector<TProblemaCFe> problemas_;
};

}  // namespace

std::string TProblemaCFe::Texto() const {
    std::string texto;
    // The item prefix appears only for item problems (nItem > 0), for example "item 2, produto 7,
    // imposto/PIS/CST: ...".
    if (nItem > 0) texto = "item " + std::to_string(nItem) + ", produto " + cProd + ", ";
    return texto + campo + ": " + mensagem;
}

std::vector<TProblemaCFe> ValidaCFe(const TCFe& cfe) {
    // A fresh Validador for each call, since Valida hands over its list.
    return Validador(cfe).Valida();
}

}  // namespace cfe
