/*
 * Reads a CF-e text into a TCFe by scanning tags rather than parsing XML. LeitorCFe wraps an
 * XmlScanner over the text and walks the groups in order: infCFe, ide, emit, dest, entrega, the
 * items, total, pgto and infAdic, then the signature. Each step selects its group with Extrai at a
 * level and reads fields by name inside it, so that selection bounds every lookup after it. Two
 * values found early are used later: the quote that cuts item numbers, and the layout version that
 * decides whether CEST is read.
 */
#include "sat/cfe/CFeR.h"

#include <string_view>

#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeCodes.h"
#include "sat/cfe/CFeErro.h"
#include "sat/cfe/CFeLeituraComum.h"
#include "sat/cfe/CFeSignatureR.h"
#include "sat/cfe/XmlScanner.h"

// How the reader treats a text (callers see these rules):
// - fields are found by their first <tag> in the current group, without regard
//   to case and whatever their prefix; attributes by their whole name in their
//   own start tag;
// - a text holding <nserieSAT> replaces the document, any other is read over it;
// - a missing group leaves its fields as they were, a missing field reads as 0,
//   empty or day 0; only an item number or a date/time part that does not
//   convert stops the read.

namespace cfe {
namespace {

// A code field: a text that matches no code gives the list's first value.
template <class E>
E LerCodigo(const XmlScanner& leitor, std::string_view tag) {
    return TryFromCode<E>(leitor.LerTexto(tag)).value_or(FirstValue<E>());
}

// One read: the target document, the scanner over the text, and the state that Ler and LerInfCFe
// set for the later steps.
class LeitorCFe {
  public:
    LeitorCFe(TCFe& cfe, const std::string& xml) : cfe_(cfe), leitor_(xml) {}

    void Ler() {
        // Found before any group is read, because LerItem needs it to cut each nItem value.
        aspa_ = AspaDasVersoes();
        const auto& marcas = leitor_.Marcas();
        for (const XmlScanner::Marca& m : marcas) {
            if (m.tipo == XmlScanner::Marca::Tipo::Abre && leitor_.NomeLocal(m) == "nserieSAT") {
                // The clear comes before LerInfCFe, so the fallback version there is the cleared
                // value, not the old document's.
                cfe_.Clear();
                break;
            }
        }

        // Order matters: LerInfCFe sets versaoDoLeiaute_ before LerProd compares it, and each step
        // reselects its own group.
        LerInfCFe();
        LerIde();
        LerEmit();
        LerDest();
        LerEntrega();
        LerItens();
        LerTotal();
        LerPagto();
        LerInfAdic();
        LerAssinatura(leitor_, cfe_.signature);
    }

  private:
    void LerInfCFe() {
        // Without an infCFe group, the layout version stays the one already in the document.
        versaoDoLeiaute_ = cfe_.infCFe.versao;
        if (!leitor_.Extrai(1, "infCFe")) return;
        cfe_.infCFe.ID = ChaveDoId(leitor_.LerAtributo("Id"));

        // An empty result leaves the stored version as it was. Only a converted value replaces it.
        const auto versao = XmlScanner::ConverteDecimal(leitor_.LerAtributo("versao"));
        const auto versaoDadosEnt = XmlScanner::ConverteDecimal(leitor_.LerAtributo("versaoDadosEnt"));
        if (versao) cfe_.infCFe.versao = *versao;
        if (versaoDadosEnt) cfe_.infCFe.versaoDadosEnt = *versaoDadosEnt;
        // An application XML states only the layout of its data: that decides CEST.
        versaoDoLeiaute_ = versao ? *versao : versaoDadosEnt ? *versaoDadosEnt : cfe_.infCFe.versao;
        // versaoSB changes only when the attribute converts as a strict integer.
        if (auto v = XmlScanner::ConverteInteiroEstrito(leitor_.LerAtributo("versaoSB")))
            cfe_.infCFe.versaoSB = *v;
    }

    void LerIde() {
        // Unlike emit, ide overwrites every field, so a field missing from a present ide group
        // becomes 0, empty or day 0.
        if (!leitor_.Extrai(1, "ide")) return;
        TIde& ide = cfe_.ide;
        ide.cUF = leitor_.LerInteiro("cUF");
        ide.cNF = leitor_.LerInteiro("cNF");
        ide.modelo = leitor_.LerInteiro("mod");
        ide.nserieSAT = leitor_.LerInteiro("nserieSAT");
        ide.nCFe = leitor_.LerInteiro("nCFe");
        // A date or time part that does not convert stops the whole read here, and the ide fields
        // set above stay in the document.
        ide.SetdEmi(leitor_.LerData("dEmi"));
        ide.SethEmi(leitor_.LerHora("hEmi"));
        ide.cDV = leitor_.LerInteiro("cDV");
        ide.tpAmb = LerCodigo<TTipoAmbiente>(leitor_, "tpAmb");
        ide.CNPJ = leitor_.LerDigitos("CNPJ");
        ide.signAC = leitor_.LerTexto("signAC");
        ide.assinaturaQRCODE = leitor_.LerTexto("assinaturaQRCODE");
        ide.numeroCaixa = leitor_.LerInteiro("numeroCaixa");
    }

    void LerEmit() {
        if (!leitor_.Extrai(1, "emit")) return;
        TEmit& emit = cfe_.Emit;
        // The issuer data already in the document survive a text that lacks them.
        auto substitui = [](std::string& campo, std::string valor) {
            if (!valor.empty()) campo = std::move(valor);
        };
        std::string cnpj = leitor_.LerTexto("CNPJ");
        // A CPF is used only when the CNPJ tag is missing or empty.
        if (cnpj.empty()) cnpj = leitor_.LerTexto("CPF");
        substitui(emit.CNPJ, std::move(cnpj));
        substitui(emit.xNome, leitor_.LerTexto("xNome"));
        substitui(emit.xFant, leitor_.LerTexto("xFant"));
        substitui(emit.IE, leitor_.LerTexto("IE"));
        substitui(emit.IM, leitor_.LerTexto("IM"));
        // Each code is set only when its tag has text. A missing tag keeps the current code
        // instead of falling to the list's first value, as LerCodigo alone would.
        if (!leitor_.LerTexto("cRegTrib").empty()) emit.cRegTrib = LerCodigo<TRegTrib>(leitor_, "cRegTrib");
        if (!leitor_.LerTexto("cRegTribISSQN").empty())
            emit.cRegTribISSQN = LerCodigo<TRegTribISSQN>(leitor_, "cRegTribISSQN");
        if (!leitor_.LerTexto("indRatISSQN").empty())
            emit.indRatISSQN = LerCodigo<TIndRatISSQN>(leitor_, "indRatISSQN");

        // Selects emit again at level 1 so that the level-2 enderEmit search in LerEnderEmit runs
        // inside it.
        if (leitor_.Extrai(1, "emit")) LerEnderEmit(leitor_, emit.EnderEmit);
    }

    void LerDest() {
        if (!leitor_.Extrai(1, "dest")) return;
        std::string doc = leitor_.LerTexto("CNPJ");
        if (doc.empty()) doc = leitor_.LerTexto("CPF");
        // Dest is always overwritten when its group exists: with neither CNPJ nor CPF, CNPJCPF
        // becomes empty.
        cfe_.Dest.CNPJCPF = std::move(doc);
        cfe_.Dest.xNome = leitor_.LerTexto("xNome");
    }

    void LerEntrega() {
        if (!leitor_.Extrai(1, "entrega")) return;
        TEntrega& entrega = cfe_.Entrega;
        entrega.xLgr = leitor_.LerTexto("xLgr");
        entrega.nro = leitor_.LerTexto("nro");
        entrega.xCpl = leitor_.LerTexto("xCpl");
        entrega.xBairro = leitor_.LerTexto("xBairro");
        entrega.xMun = leitor_.LerTexto("xMun");
        entrega.UF = leitor_.LerTexto("UF");
    }

    // The quote the item numbers are written with: the one of versao='...' when
    // the text writes it so, else the double quote.
    char AspaDasVersoes() const {
        // Example: in versao = '0.08', the blanks and '=' are skipped and the single quote is
        // found, so the result is '\''.
        const std::string_view texto = leitor_.Arquivo();
        for (std::size_t p = texto.find("versao"); p != std::string_view::npos;
             p = texto.find("versao", p + 1)) {
            std::size_t k = p + 6;
            while (k < texto.size() && EhBranco(texto[k])) ++k;
            // A name that only starts with versao, such as versaoDadosEnt, fails here because the
            // next character is not '='. Any single-quoted versao in the text is enough, not only
            // the one on infCFe.
            if (k >= texto.size() || texto[k] != '=') continue;
            ++k;
            while (k < texto.size() && EhBranco(texto[k])) ++k;
            if (k < texto.size() && texto[k] == '\'') return '\'';
        }
        return '"';
    }

    static bool EhBranco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    bool EhItem(const XmlScanner::Marca& m) const {
        // A det with nItem counts in any form except a closing tag, so a self-closing det is an
        // item too.
        return m.tipo != XmlScanner::Marca::Tipo::Fecha && leitor_.NomeLocal(m) == "det" &&
               leitor_.AtributoDe(m, "nItem").has_value();
    }

    // The items run from the first <det nItem=...> to the first <total> after
    // it; each is read alone, from its start tag to the first </det> after it.
    void LerItens() {
        const auto& marcas = leitor_.Marcas();
        std::size_t i = 0;
        while (i < marcas.size() && !EhItem(marcas[i])) ++i;
        // fimItens is the first non-closing total after the first item, or the end of the marks
        // when there is none. Items after it are not read.
        std::size_t fimItens = i;
        while (fimItens < marcas.size() && !(marcas[fimItens].tipo != XmlScanner::Marca::Tipo::Fecha &&
                                             leitor_.NomeLocal(marcas[fimItens]) == "total"))
            ++fimItens;
        while (i < fimItens) {
            if (!EhItem(marcas[i])) {
                ++i;
                continue;
            }
            std::size_t fim = i;
            // A det that is not a plain start tag is its own end: fim stays i, and LerItem reads
            // only its number.
            if (marcas[i].tipo == XmlScanner::Marca::Tipo::Abre) {
                fim = i + 1;
                while (fim < fimItens && !(marcas[fim].tipo == XmlScanner::Marca::Tipo::Fecha &&
                                           leitor_.NomeLocal(marcas[fim]) == "det"))
                    ++fim;
            }
            // When no </det> comes before total, npos tells LerItem the item runs to the end of
            // the text, and the loop then stops.
            LerItem(i, fim < fimItens ? fim : std::string_view::npos);
            i = fim < fimItens ? fim + 1 : fimItens;
        }
    }

    // The item whose start tag is marca `inicio` and end tag marca `fim` (npos: none).
    void LerItem(std::size_t inicio, std::size_t fim) {
        // nItem: after "nItem=" and its opening quote, up to the next quote of
        // the kind the document uses for versao.
        const XmlScanner::Marca& det = leitor_.Marcas()[inicio];
        const std::string_view texto = leitor_.Arquivo();
        const std::size_t fimTexto = fim == std::string_view::npos ? texto.size() : leitor_.Marcas()[fim].fim;
        // posicaoValor plus one skips the opening quote. The value is then cut at the first aspa_,
        // so nItem must be quoted like versao for the cut to fall right after the number. Example:
        // with '"', the text 12">... gives "12", which converts to 12.
        const std::size_t valor = leitor_.AtributoDe(det, "nItem")->posicaoValor + 1;
        std::string_view numero =
            valor < fimTexto ? texto.substr(valor, fimTexto - valor) : std::string_view{};
        // With no aspa_ in the item's span, the whole rest of the span is taken.
        numero = numero.substr(0, numero.find(aspa_));
        const auto nItem = XmlScanner::ConverteInteiroEstrito(numero);
        if (!nItem)
            throw ECFeErro("Número de item inválido em <det nItem=...>: \"" + std::string(numero) + "\"");

        // Items are appended, never replaced, so reading over a document adds to Det. nItem keeps
        // the number written in the text.
        TDet& item = cfe_.Det.New();
        item.nItem = *nItem;
        // A self-closing det, or one with no </det>, gets only its number.
        if (fim == std::string_view::npos || fim == inicio) return;
        // Level 1 becomes this item's marks, so the level-2 prod and imposto searches cannot reach
        // into the next item.
        leitor_.DefineGrupo(1, inicio, fim);
        item.infAdProd = leitor_.LerTexto("infAdProd");

        if (leitor_.Extrai(2, "prod")) LerProd(item.Prod);
        if (leitor_.Extrai(2, "imposto")) LerImposto(item.Imposto);
    }

    void LerProd(TProd& prod) {
        prod.cProd = leitor_.LerTexto("cProd");
        prod.cEAN = leitor_.LerTexto("cEAN");
        prod.xProd = leitor_.LerTexto("xProd");
        prod.NCM = leitor_.LerTexto("NCM");
        // CEST is read only for layout 0.08 and later. For example, with versao 0.07 prod.CEST is
        // left untouched.
        if (versaoDoLeiaute_ >= 0.08) prod.CEST = leitor_.LerTexto("CEST");
        prod.CFOP = leitor_.LerDigitos("CFOP");
        prod.uCom = leitor_.LerTexto("uCom");
        prod.qCom = leitor_.LerMoeda("qCom");
        prod.vUnCom = leitor_.LerReal("vUnCom");
        prod.vProd = leitor_.LerMoeda("vProd");
        prod.indRegra = LerCodigo<TIndRegra>(leitor_, "indRegra");
        prod.vDesc = leitor_.LerMoeda("vDesc");
        prod.vOutro = leitor_.LerMoeda("vOutro");
        prod.vItem = leitor_.LerMoeda("vItem");
        prod.vRatDesc = leitor_.LerMoeda("vRatDesc");
        prod.vRatAcr = leitor_.LerMoeda("vRatAcr");
        // The truncation rule marks fuel. ValorProduto then truncates cents and takes the price
        // with three places.
        prod.EhCombustivel = prod.indRegra == irTruncamento;

        std::size_t cursor = 0;
        // Each obsFiscoDet group found inside prod appends an entry. cursor carries the search on
        // from the previous one.
        while (leitor_.ExtraiSeguinte(3, "obsFiscoDet", cursor)) {
            TObsFiscoDet& obs = prod.obsFiscoDet.New();
            obs.xCampoDet = leitor_.LerAtributo("xCampoDet");
            obs.xTextoDet = leitor_.LerTexto("xTextoDet");
        }
    }

    void LerImposto(TImposto& imposto) {
        // Read before any level-3 selection, so it is looked up across the whole imposto group.
        imposto.vItem12741 = leitor_.LerMoeda("vItem12741");
        // Each tax subgroup is optional. An absent one leaves its struct as it was.
        if (leitor_.Extrai(3, "ICMS")) {
            TICMS& icms = imposto.ICMS;
            icms.orig = LerCodigo<TOrigemMercadoria>(leitor_, "Orig");
            // Both CST and CSOSN are read, whatever the issuer's regime.
            icms.CST = LerCodigo<TCSTIcms>(leitor_, "CST");
            icms.CSOSN = LerCodigo<TCSOSNIcms>(leitor_, "CSOSN");
            icms.pICMS = leitor_.LerMoeda("pICMS");
            icms.vICMS = leitor_.LerMoeda("vICMS");
        }
        if (leitor_.Extrai(3, "PIS")) {
            TPIS& pis = imposto.PIS;
            pis.CST = LerCodigo<TCstPis>(leitor_, "CST");
            pis.vBC = leitor_.LerMoeda("vBC");
            pis.pPIS = leitor_.LerMoeda("pPIS");
            pis.vPIS = leitor_.LerMoeda("vPIS");
            pis.qBCProd = leitor_.LerMoeda("qBCProd");
            pis.vAliqProd = leitor_.LerMoeda("vAliqProd");
        }
        if (leitor_.Extrai(3, "PISST")) {
            TPISST& st = imposto.PISST;
            st.vBC = leitor_.LerMoeda("vBC");
            st.pPIS = leitor_.LerMoeda("pPIS");
            st.qBCProd = leitor_.LerMoeda("qBCProd");
            st.vAliqProd = leitor_.LerMoeda("vAliqProd");
            st.vPIS = leitor_.LerMoeda("vPIS");
        }
        if (leitor_.Extrai(3, "COFINS")) {
            TCOFINS& cofins = imposto.COFINS;
            cofins.CST = LerCodigo<TCstCofins>(leitor_, "CST");
            cofins.vBC = leitor_.LerMoeda("vBC");
            cofins.pCOFINS = leitor_.LerMoeda("pCOFINS");
            cofins.qBCProd = leitor_.LerMoeda("qBCProd");
            cofins.vAliqProd = leitor_.LerMoeda("vAliqProd");
            cofins.vCOFINS = leitor_.LerMoeda("vCOFINS");
        }
        if (leitor_.Extrai(3, "COFINSST")) {
            TCOFINSST& st = imposto.COFINSST;
            st.vBC = leitor_.LerMoeda("vBC");
            st.pCOFINS = leitor_.LerMoeda("pCOFINS");
            st.qBCProd = leitor_.LerMoeda("qBCProd");
            st.vAliqProd = leitor_.LerMoeda("vAliqProd");
            st.vCOFINS = leitor_.LerMoeda("vCOFINS");
        }
        if (leitor_.Extrai(3, "ISSQN")) {
            TISSQN& issqn = imposto.ISSQN;
            issqn.vDeducISSQN = leitor_.LerMoeda("vDeducISSQN");
            issqn.vBC = leitor_.LerMoeda("vBC");
            issqn.vAliq = leitor_.LerMoeda("vAliq");
            issqn.vISSQN = leitor_.LerMoeda("vISSQN");
            issqn.cMunFG = leitor_.LerInteiro("cMunFG");
            issqn.cListServ = leitor_.LerTexto("cListServ");
            issqn.cServTribMun = leitor_.LerTexto("cServTribMun");
            issqn.cNatOp = leitor_.LerInteiro("cNatOp");
            issqn.indIncFisc = LerCodigo<TIndIncFisc>(leitor_, "indIncFisc");
        }
    }

    void LerTotal() {
        if (!leitor_.Extrai(1, "total")) return;
        TTotal& total = cfe_.Total;
        // These two are read before any level-2 selection, so they are looked up in the whole
        // total group.
        total.vCFe = leitor_.LerMoeda("vCFe");
        total.vCFeLei12741 = leitor_.LerMoeda("vCFeLei12741");
        if (leitor_.Extrai(2, "ICMSTot")) {
            TICMSTot& icms = total.ICMSTot;
            icms.vICMS = leitor_.LerMoeda("vICMS");
            icms.vProd = leitor_.LerMoeda("vProd");
            icms.vDesc = leitor_.LerMoeda("vDesc");
            icms.vPIS = leitor_.LerMoeda("vPIS");
            icms.vCOFINS = leitor_.LerMoeda("vCOFINS");
            icms.vPISST = leitor_.LerMoeda("vPISST");
            icms.vCOFINSST = leitor_.LerMoeda("vCOFINSST");
            icms.vOutro = leitor_.LerMoeda("vOutro");
        }
        if (leitor_.Extrai(2, "ISSQNtot")) {
            TISSQNtot& iss = total.ISSQNtot;
            iss.vBC = leitor_.LerMoeda("vBC");
            iss.vISS = leitor_.LerMoeda("vISS");
            iss.vPIS = leitor_.LerMoeda("vPIS");
            iss.vCOFINS = leitor_.LerMoeda("vCOFINS");
            iss.vPISST = leitor_.LerMoeda("vPISST");
            iss.vCOFINSST = leitor_.LerMoeda("vCOFINSST");
        }
        if (leitor_.Extrai(2, "DescAcrEntr")) {
            total.DescAcrEntr.vDescSubtot = leitor_.LerMoeda("vDescSubtot");
            total.DescAcrEntr.vAcresSubtot = leitor_.LerMoeda("vAcresSubtot");
        }
    }

    // Payments are the <MP> groups of the whole text, inside pgto or not.
    void LerPagto() {
        if (!leitor_.Extrai(1, "pgto")) return;
        // vTroco is overwritten. Payments are appended, so reading over a document adds to the
        // ones already there.
        cfe_.Pagto.vTroco = leitor_.LerMoeda("vTroco");
        std::size_t cursor = 0;
        // Level 1 means the MP search is not bound to pgto. Still, no payment is read at all when
        // the text has no pgto group.
        while (leitor_.ExtraiSeguinte(1, "MP", cursor)) {
            TMP& mp = cfe_.Pagto.New();
            mp.cMP = LerCodigo<TCodigoMP>(leitor_, "cMP");
            mp.vMP = leitor_.LerMoeda("vMP");
            mp.cAdmC = leitor_.LerInteiro("cAdmC");
        }
    }

    void LerInfAdic() {
        if (!leitor_.Extrai(1, "infAdic")) return;
        cfe_.InfAdic.infCpl = leitor_.LerTexto("infCpl");
        std::size_t cursor = 0;
        // obsFisco entries are searched inside infAdic and appended.
        while (leitor_.ExtraiSeguinte(2, "obsFisco", cursor)) {
            TObsFisco& obs = cfe_.InfAdic.obsFisco.New();
            obs.xCampo = leitor_.LerAtributo("xCampo");
            obs.xTexto = leitor_.LerTexto("xTexto");
        }
    }

    TCFe& cfe_;
    XmlScanner leitor_;
    // The quote that ends each nItem value. It is set at the start of Ler.
    char aspa_ = '"';
    // The layout version chosen in LerInfCFe. LerProd compares it with 0.08.
    double versaoDoLeiaute_ = 0;
};

}  // namespace

bool TCFeR::LerXml() {
    // Returns true whenever the read finishes; failure only comes as an ECFeErro thrown out of
    // Ler.
    LeitorCFe(cfe_, arquivo_).Ler();
    return true;
}

}  // namespace cfe
