/*
 * Composes a SAT receipt as a list of lines in the printer tag language, from a CFe and a
 * configuration fixed at construction; the lines are turned into printer bytes only later. Sales
 * and cancellations share the same pieces in a fixed order: header with issuer and consumer; items
 * and subtotals for a full sale only; total, payments, notes and delivery; one footer per document
 * with SAT number, time, key barcode and optional QR code; then a final cut or feed. Column counts
 * from the configuration size the justified and padded lines.
 */
#include "sat/extrato/MontadorExtratoESCPOS.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/NumberFormat.h"
#include "platform/core/Text.h"
#include "sat/extrato/TextoExtrato.h"

namespace sat {

using namespace sat::extrato;
using rtl::Currency;

namespace {

constexpr int kTamanhoChave = 44;

// Zero-padded to six digits: 42 becomes "000042", and larger numbers keep all their digits.
std::string SeisDigitos(int numero) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06d", numero);
    return buf;
}

// Zero-padded to three digits: item 7 becomes "007".
std::string TresDigitos(int numero) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", numero);
    return buf;
}

}  // namespace

// The summary leaves out the item list and subtotals but keeps every later section.
std::vector<std::string> TMontadorExtratoESCPOS::ExtratoVenda(const cfe::TCFe& CFe, bool resumido) const {
    Linhas l;
    Cabecalho(CFe, CFe.ide.nCFe, l);
    if (!resumido) {
        Itens(CFe, l);
        Subtotais(CFe, l);
    }
    Total(CFe.Total.vCFe, l);
    Pagamentos(CFe, l);
    ObsFisco(CFe, l);
    Entrega(CFe, l);
    ObsContribuinte(CFe, resumido, l);
    // Resets the font and draws a rule before the footer.
    l.push_back("</fn></linha_simples>");
    Rodape(CFe.ide.nserieSAT, CFe.ide.DataHoraEmissao(), CFe.infCFe.ID, false,
           CalcularConteudoQRCode(CFe.infCFe.ID, CFe.Dest.CNPJCPF, CFe.ide.assinaturaQRCODE, CFe.Total.vCFe,
                                  CFe.ide.DataHoraEmissao()),
           l);
    SoftwareHouse(l);
    Fim(l);
    return l;
}

std::vector<std::string> TMontadorExtratoESCPOS::ExtratoCancelamento(const cfe::TCFe& CFe,
                                                                     const cfe::TCFeCanc& CFeCanc) const {
    Linhas l;
    // The header shows the cancelling document's number, while issuer and consumer come from the
    // original sale.
    Cabecalho(CFe, CFeCanc.ide.nCFe, l);
    Total(CFe.Total.vCFe, l);

    l.push_back("</fn></linha_simples>");
    l.push_back("</ce><n>DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO</n>");
    Rodape(CFe.ide.nserieSAT, CFe.ide.DataHoraEmissao(), CFe.infCFe.ID, false,
           CalcularConteudoQRCode(CFe.infCFe.ID, CFe.Dest.CNPJCPF, CFe.ide.assinaturaQRCODE, CFe.Total.vCFe,
                                  CFe.ide.DataHoraEmissao()),
           l);

    l.push_back("</fn></linha_simples>");
    l.push_back("</ce><n>DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO</n>");
    // Only the cancellation footer passes true, so in Auto mode its key goes on one line whenever
    // code128c is available, whatever the width.
    Rodape(CFeCanc.ide.nserieSAT, CFeCanc.ide.DataHoraEmissao(), CFeCanc.infCFe.ID, true,
           CalcularConteudoQRCode(CFeCanc.infCFe.ID, CFeCanc.Dest.CNPJCPF, CFeCanc.ide.assinaturaQRCODE,
                                  CFeCanc.Total.vCFe, CFeCanc.ide.DataHoraEmissao()),
           l);
    Fim(l);
    return l;
}

void TMontadorExtratoESCPOS::Cabecalho(const cfe::TCFe& CFe, int nCFe, Linhas& l) const {
    const auto& e = CFe.Emit;
    const auto& end = e.EnderEmit;
    // "</zera>" resets the printer and the tracked styles first, so the receipt does not inherit
    // state from earlier prints.
    l.push_back("</zera></ce></logo>");
    l.push_back("<n>" + e.xFant + "</n>");
    // Condensed stays on for the address and CNPJ lines below, until the next "</fn>".
    l.push_back("<c>" + e.xNome);
    // Fields are trimmed and joined with spaces and dashes; empty fields still leave their
    // separators.
    l.push_back(platform::Trimmed(end.xLgr) + " " + platform::Trimmed(end.nro) + " " +
                platform::Trimmed(end.xCpl) + " " + platform::Trimmed(end.xBairro) + "-" +
                platform::Trimmed(end.xMun) + "-" + FormataCEP(end.CEP));
    l.push_back("</ae><c>CNPJ:" + FormataCNPJ(e.CNPJ) + " IE:" + platform::Trimmed(e.IE) +
                " IM:" + platform::Trimmed(e.IM));
    l.push_back("</linha_simples>");
    // In homologation the number prints as zeros, followed by a TESTE banner and three lines of
    // '>' the normal width.
    if (CFe.ide.tpAmb == cfe::taHomologacao) {
        l.push_back("</fn></ce><n>Extrato No. 000000");
        l.push_back("CUPOM FISCAL ELETRÔNICO - SAT</n>");
        l.push_back(" ");
        l.push_back(" = T E S T E =");
        l.push_back(" ");
        const std::string setas(static_cast<std::size_t>(std::max(cfg_.ColunasFonteNormal, 0)), '>');
        for (int i = 0; i < 3; ++i) l.push_back(setas);
    } else {
        l.push_back("</fn></ce><n>Extrato No. " + SeisDigitos(nCFe));
        l.push_back("CUPOM FISCAL ELETRÔNICO - SAT</n>");
    }
    l.push_back("</linha_simples>");
    // A blank consumer document prints the not-identified text instead of a formatted number.
    l.push_back("</ae><c>CPF/CNPJ do Consumidor: " + (EmBranco(CFe.Dest.CNPJCPF)
                                                          ? std::string("CONSUMIDOR NÃO IDENTIFICADO")
                                                          : FormataCNPJouCPF(CFe.Dest.CNPJCPF)));
    if (!EmBranco(CFe.Dest.xNome)) l.push_back("Razão Social/Nome: " + CFe.Dest.xNome);
}

void TMontadorExtratoESCPOS::Itens(const cfe::TCFe& CFe, Linhas& l) const {
    l.push_back("</ae><c></linha_simples>");
    // The header row uses the condensed width because items are printed condensed.
    l.push_back(Justifica("#|COD|DESC|QTD|UN|VL UN R$|(VLTR R$)*|VL ITEM R$", cfg_.ColunasFonteCondensada));
    l.push_back("</linha_simples>");
    for (const cfe::TDet& det : CFe.Det) Item(det, l);
}

void TMontadorExtratoESCPOS::Item(const cfe::TDet& det, Linhas& l) const {
    const auto& p = det.Prod;
    const int cond = cfg_.ColunasFonteCondensada;
    const std::string numero = TresDigitos(det.nItem);
    const std::string codigo = (cfg_.UsaCodigoEanImpressao && !EmBranco(p.cEAN)) ? platform::Trimmed(p.cEAN)
                                                                                 : platform::Trimmed(p.cProd);
    // When Scaled() is a multiple of 10000, the quantity prints as that quotient, so a scaled
    // 30000 prints "3"; otherwise Mask_qCom formats it.
    const std::string quantidade = p.qCom.Scaled() % 10000 == 0 ? std::to_string(p.qCom.Scaled() / 10000)
                                                                : Formata(cfg_.Mask_qCom, p.qCom);
    const std::string unitario = rtl::FormatFloat(cfg_.Mask_vUnCom, p.vUnCom);
    // Tributes appear in parentheses only when positive; otherwise a single space separates the
    // unit price and the total.
    const std::string tributos =
        det.Imposto.vItem12741 > Currency{} ? " (" + Formata("0.00", det.Imposto.vItem12741) + ") " : " ";
    const std::string total = Moeda(p.vProd);

    if (cfg_.ImprimeEmUmaLinha) {
        const std::string antes = numero + " " + codigo + " ";
        const std::string depois = " " + quantidade + " " + p.uCom + " X " + unitario + tributos + total;
        // In one-line mode the description gets what the condensed width leaves after the parts
        // around it. With 64 columns and 40 characters around it, the description is cut and
        // padded to 24.
        const int livre = cond - static_cast<int>(Comprimento(antes) + Comprimento(depois));
        l.push_back("</ae><c>" + antes + CompletaDireita(Corta(platform::Trimmed(p.xProd), livre), livre) +
                    depois);
    } else {
        // Two-line mode: the description goes on its own line, and the values follow on the next
        // line with fixed widths of 15, 6 and 13.
        l.push_back("</ae><c>" + numero + " " + codigo + " " + platform::Trimmed(p.xProd));
        l.push_back("</ae><c>" +
                    Justifica(CompletaDireita(quantidade, 15) + " " + CompletaDireita(p.uCom, 6) + " X " +
                                  CompletaDireita(unitario, 13) + "|" + tributos + total,
                              cond));
    }

    if (cfg_.ImprimeDescAcrescItem) {
        // Each adjustment line shows the item value after that adjustment alone, not after both
        // combined.
        if (p.vDesc > Currency{})
            l.push_back("</ae><c></ae><c>" +
                        Justifica("desconto " + CompletaEsquerda(Formata("-0.00", p.vDesc), 15) + "|" +
                                      Formata("0.00", p.vProd - p.vDesc),
                                  cond));
        if (p.vOutro > Currency{})
            l.push_back("</ae><c></ae><c>" +
                        Justifica("acréscimo " + CompletaEsquerda(Formata("+0.00", p.vOutro), 15) + "|" +
                                      Formata("0.00", p.vProd + p.vOutro),
                                  cond));
    }

    const auto& iss = det.Imposto.ISSQN;
    // The ISSQN lines appear only when a deduction exists.
    if (iss.vDeducISSQN > Currency{}) {
        l.push_back(Justifica("Dedução para ISSQN|" + Formata("-#,###,##0.00", iss.vDeducISSQN), cond));
        l.push_back(Justifica("Base de cálculo ISSQN|" + Moeda(iss.vBC), cond));
    }
}

void TMontadorExtratoESCPOS::Subtotais(const cfe::TCFe& CFe, Linhas& l) const {
    const auto& t = CFe.Total;
    // Item-level and subtotal-level amounts are summed; with neither a discount nor an increase,
    // the whole subtotal block is skipped.
    const Currency descontos = t.ICMSTot.vDesc + t.DescAcrEntr.vDescSubtot;
    const Currency acrescimos = t.ICMSTot.vOutro + t.DescAcrEntr.vAcresSubtot;
    if (descontos <= Currency{} && acrescimos <= Currency{}) return;
    const int cond = cfg_.ColunasFonteCondensada;
    l.push_back("<c>" + Justifica("Subtotal|" + Moeda(t.ICMSTot.vProd), cond));
    if (descontos > Currency{})
        l.push_back("<c>" + Justifica("Descontos|" + Formata("-#,###,##0.00", descontos), cond));
    if (acrescimos > Currency{})
        l.push_back("<c>" + Justifica("Acréscimos|" + Formata("+#,###,##0.00", acrescimos), cond));
}

void TMontadorExtratoESCPOS::Total(Currency vCFe, Linhas& l) const {
    // The total is expanded and justified to the expanded column count, and expanded is turned off
    // again at the end of the line.
    l.push_back("</ae></fn><e>" + Justifica("TOTAL R$|" + Moeda(vCFe), cfg_.ColunasFonteExpandida) + "</e>");
}

void TMontadorExtratoESCPOS::Pagamentos(const cfe::TCFe& CFe, Linhas& l) const {
    const int cond = cfg_.ColunasFonteCondensada;
    for (const cfe::TMP& mp : CFe.Pagto)
        l.push_back("<c>" + Justifica(NomeMeioPagamento(mp.cMP) + "|" + Moeda(mp.vMP), cond));
    // Change is printed only when positive.
    if (CFe.Pagto.vTroco > Currency{})
        l.push_back("<c>" + Justifica("Troco R$|" + Moeda(CFe.Pagto.vTroco), cond));
}

void TMontadorExtratoESCPOS::ObsFisco(const cfe::TCFe& CFe, Linhas& l) const {
    // Simples Nacional issuers always get the LC 123/2006 line, even with no fisco notes; the
    // blank condensed line opens the block.
    const bool simples = CFe.Emit.cRegTrib == cfe::RTSimplesNacional;
    if (CFe.InfAdic.obsFisco.empty() && !simples) return;
    l.push_back("<c> ");
    if (simples) l.push_back("<c>ICMS a ser recolhido conforme LC 123/2006 - Simples Nacional");
    for (const cfe::TObsFisco& obs : CFe.InfAdic.obsFisco) l.push_back("<c>" + obs.xCampo + "-" + obs.xTexto);
}

void TMontadorExtratoESCPOS::Entrega(const cfe::TCFe& CFe, Linhas& l) const {
    const auto& e = CFe.Entrega;
    if (EmBranco(e.xLgr) && EmBranco(e.nro) && EmBranco(e.xCpl) && EmBranco(e.xBairro) && EmBranco(e.xMun) &&
        EmBranco(e.UF))
        return;
    l.push_back("</fn></linha_simples>");
    l.push_back("DADOS PARA ENTREGA");
    l.push_back("<c>" + platform::Trimmed(e.xLgr) + " " + platform::Trimmed(e.nro) + " " +
                platform::Trimmed(e.xCpl) + " " + platform::Trimmed(e.xBairro) + " " +
                platform::Trimmed(e.xMun));
    l.push_back(CFe.Dest.xNome);
}

void TMontadorExtratoESCPOS::ObsContribuinte(const cfe::TCFe& CFe, bool resumido, Linhas& l) const {
    bool titulo = false;
    // Prints the section title only once, on the first note that needs it, so either kind of note
    // alone still gets a heading.
    auto Titulo = [&] {
        if (titulo) return;
        l.push_back("</fn></linha_simples>");
        l.push_back("OBSERVAÇÕES DO CONTRIBUINTE");
        titulo = true;
    };
    if (!EmBranco(CFe.InfAdic.infCpl)) {
        Titulo();
        std::string texto = platform::Trimmed(CFe.InfAdic.infCpl);
        std::string comQuebras;
        for (char c : texto) {
            // Each ';' in infCpl becomes a line break.
            if (c == ';')
                comQuebras += "\r\n";
            else
                comQuebras += c;
        }
        l.push_back("<c>" + comQuebras);
    }
    if (CFe.Total.vCFeLei12741 > Currency{}) {
        Titulo();
        // The footnote refers to the per-item values in parentheses, so it is left out of the
        // summary, which has no items.
        if (!resumido) l.push_back("<c>*Valor aproximado dos tributos do item");
        // Bold opened inside the justified text is closed by the "</n>" that starts the next line.
        l.push_back("<c>" + Justifica("Valor aproximado dos tributos deste cupom R$ |<n>" +
                                          Moeda(CFe.Total.vCFeLei12741),
                                      cfg_.ColunasFonteCondensada));
        l.push_back("</n>(conforme Lei Fed. 12.741/2012)");
    }
}

void TMontadorExtratoESCPOS::Rodape(int nserieSAT, rtl::TDateTime dataHora, const std::string& chave,
                                    bool umaLinhaSeDisponivel, const std::string& conteudoQRCode,
                                    Linhas& l) const {
    l.push_back("</ce>SAT No. <n>" + std::to_string(nserieSAT) + "</n>");
    l.push_back(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", dataHora));
    if (!cfg_.MostrarCodigoBarras) {
        // Without a readable code under the barcode, the key is printed as text: grouped when it
        // fits the condensed width, otherwise as digits only.
        std::string grupos = ChaveEmGrupos(chave);
        if (static_cast<int>(Comprimento(grupos)) > cfg_.ColunasFonteCondensada)
            grupos = platform::DigitsOnly(chave);
        l.push_back("<c>" + grupos + "</fn>");
    }

    const std::string tag = cfg_.Code128cDisponivel ? "code128c" : "code128";
    auto Barras = [&](const std::string& dados) { return "<" + tag + ">" + dados + "</" + tag + ">"; };
    bool umaLinha = false;
    switch (cfg_.ImprimeChaveEmUmaLinha) {
        case TAutoSimNao::rSim:
            umaLinha = true;
            break;
        case TAutoSimNao::rNao:
            umaLinha = false;
            break;
        // Auto needs code128c and either the caller's flag or a normal width of at least
        // kTamanhoChave + 2, that is 46 columns. So at 48 columns a sale key goes on one line, and
        // at 42 it splits.
        case TAutoSimNao::rAuto:
            umaLinha = cfg_.Code128cDisponivel &&
                       (umaLinhaSeDisponivel || cfg_.ColunasFonteNormal - 2 >= kTamanhoChave);
            break;
    }
    if (umaLinha) {
        l.push_back(Barras(chave));
    } else {
        // Split mode: the first 22 characters, then the next 22; a key of 22 characters or fewer
        // leaves the second barcode empty.
        l.push_back(Barras(chave.substr(0, 22)));
        l.push_back(Barras(chave.size() > 22 ? chave.substr(22, 22) : std::string()));
    }

    if (cfg_.ImprimeQRCode)
        l.push_back("<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode>" + conteudoQRCode +
                    "</qrcode><qrcode_tipo>" + std::to_string(cfg_.QRCodeTipo) +
                    "</qrcode_tipo><qrcode_error>" + std::to_string(cfg_.QRCodeErrorLevel) +
                    "</qrcode_error>");
}

void TMontadorExtratoESCPOS::SoftwareHouse(Linhas& l) const {
    // When both are empty nothing is added, not even the rule.
    if (cfg_.SoftwareHouse.empty() && cfg_.Site.empty()) return;
    l.push_back("</linha_simples>");
    if (!cfg_.SoftwareHouse.empty()) l.push_back("</ce><c>" + cfg_.SoftwareHouse);
    if (!cfg_.Site.empty()) l.push_back("</ce><c>" + cfg_.Site);
}

void TMontadorExtratoESCPOS::Fim(Linhas& l) const {
    // A full cut when the printer cuts paper, otherwise only the feed; the translator puts
    // LinhasEntreCupons feed lines before either.
    l.push_back(cfg_.CortaPapel ? "</corte_total>" : "</pular_linhas>");
}

}  // namespace sat
