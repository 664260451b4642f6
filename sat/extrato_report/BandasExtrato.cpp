/*
 * Turns a CFe, and optionally its cancellation, into the ordered bands that the painter and the
 * HTML writer draw. Small builders make one item each, defaulting to left-aligned 9-pixel text,
 * and each band function reads only the document and options passed to it. MontaBandas decides the
 * layout once. The item list and subtotal appear only for a full sale extrato, a test banner
 * appears in homologation, and a cancellation gets two footers in place of payments and
 * observations. Optional bands are left out entirely when they would be empty.
 */
#include "sat/extrato_report/BandasExtrato.h"

#include <cstdio>

#include "platform/core/NumberFormat.h"
#include "platform/core/Text.h"
#include "sat/extrato/TextoExtrato.h"
#include "sat/extrato_report/Code128.h"
#include "sat/extrato_report/QRCodeImagem.h"

namespace sat::relatorio {

using namespace sat::extrato;
using rtl::Currency;

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

TItemBanda Texto(const std::string& texto, TAlinhamento alinhamento = TAlinhamento::Esquerda,
                 bool negrito = false, double tamanho = 9) {
    TItemBanda i;
    i.texto = Q(texto);
    i.alinhamento = alinhamento;
    i.negrito = negrito;
    i.tamanho = tamanho;
    return i;
}

TItemBanda Centro(const std::string& texto, bool negrito = false, double tamanho = 9) {
    return Texto(texto, TAlinhamento::Centro, negrito, tamanho);
}

// Titles are bold, centred and kept on one line; the drawer shrinks the font rather than wrapping.
TItemBanda Titulo(const std::string& texto, double tamanho = 9) {
    TItemBanda i = Texto(texto, TAlinhamento::Centro, true, tamanho);
    i.umaLinha = true;
    return i;
}

TItemBanda Par(const std::string& esquerda, const std::string& direita, bool negrito = false,
               double tamanho = 9) {
    TItemBanda i;
    i.tipo = TItemBanda::Tipo::Par;
    i.texto = Q(esquerda);
    i.direita = Q(direita);
    i.negrito = negrito;
    i.tamanho = tamanho;
    return i;
}

TItemBanda Linha() {
    TItemBanda i;
    i.tipo = TItemBanda::Tipo::Linha;
    return i;
}

// The modules are computed here. A character Code 128 cannot encode therefore throws while the
// bands are being built, before anything is drawn.
TItemBanda Barras(const std::string& dados) {
    TItemBanda i;
    i.tipo = TItemBanda::Tipo::Barras;
    i.texto = Q(dados);
    i.modulos = ModulosCode128(dados);
    return i;
}

TItemBanda Imagem(QImage imagem, double largura) {
    TItemBanda i;
    i.tipo = TItemBanda::Tipo::Imagem;
    i.imagem = std::move(imagem);
    i.larguraImagem = largura;
    i.alinhamento = TAlinhamento::Centro;
    return i;
}

// In homologation the number is always shown as "000000".
std::string Numero(int n, bool homologacao) {
    return homologacao ? std::string("000000") : std::to_string(n);
}

TBanda Cabecalho(const cfe::TCFe& CFe, const TOpcoesBandas& o) {
    TBanda b{"cabecalho", {}};
    // A logo that does not decode as an image is skipped without error, and the header then starts
    // with the trade name.
    if (!o.logo.empty()) {
        QImage logo;
        if (logo.loadFromData(o.logo.data(), static_cast<int>(o.logo.size())))
            b.itens.push_back(Imagem(std::move(logo), 0));
    }
    const auto& e = CFe.Emit;
    const auto& end = e.EnderEmit;
    b.itens.push_back(Centro(e.xFant, true, 11));
    b.itens.push_back(Centro(e.xNome));
    // The address pieces are trimmed but joined whether or not they are empty, so a missing
    // complement leaves two adjacent blanks.
    b.itens.push_back(Centro(platform::Trimmed(end.xLgr) + " " + platform::Trimmed(end.nro) + " " +
                             platform::Trimmed(end.xCpl) + " " + platform::Trimmed(end.xBairro) + " - " +
                             platform::Trimmed(end.xMun) + " - " + FormataCEP(end.CEP)));
    // The CNPJ goes out as stored, unformatted. IE and IM appear only when not blank.
    std::string documentos = "CNPJ:" + e.CNPJ;
    if (!EmBranco(e.IE)) documentos += " IE:" + platform::Trimmed(e.IE);
    if (!EmBranco(e.IM)) documentos += " IM:" + platform::Trimmed(e.IM);
    b.itens.push_back(Centro(documentos));
    return b;
}

TBanda Teste() {
    TBanda b{"teste", {}};
    const std::string setas(40, '>');
    b.itens.push_back(Centro(setas));
    b.itens.push_back(Centro("= T E S T E =", true, 11));
    b.itens.push_back(Centro(setas));
    b.itens.push_back(Centro(setas));
    return b;
}

TBanda Identificacao(int nCFe, bool homologacao, bool cancelamento) {
    TBanda b{"identificacao", {}};
    b.itens.push_back(Linha());
    b.itens.push_back(Titulo("Extrato N°: " + Numero(nCFe, homologacao), 10));
    b.itens.push_back(Titulo("CUPOM FISCAL ELETRÔNICO - SAT", 10));
    if (cancelamento) b.itens.push_back(Titulo("CANCELAMENTO", 10));
    return b;
}

TBanda Consumidor(const cfe::TCFe& CFe) {
    TBanda b{"consumidor", {}};
    b.itens.push_back(Linha());
    b.itens.push_back(Texto("CPF/CNPJ Consumidor: " + (EmBranco(CFe.Dest.CNPJCPF)
                                                           ? std::string("CONSUMIDOR NÃO IDENTIFICADO")
                                                           : FormataCNPJouCPF(CFe.Dest.CNPJCPF))));
    if (!EmBranco(CFe.Dest.xNome)) b.itens.push_back(Texto("Razão Social/Nome: " + CFe.Dest.xNome));
    return b;
}

TBanda Itens(const cfe::TCFe& CFe, const TOpcoesBandas& o) {
    TBanda b{"itens", {}};
    b.itens.push_back(Linha());
    TItemBanda legenda;
    legenda.tipo = TItemBanda::Tipo::Colunas;
    // The drawer spreads the eight captions across the width. "(VLTR R$)*" matches the tax value
    // in parentheses on each item and the footnote in the taxpayer observations.
    for (const char* c : {"#", "COD", "DESC", "QTD", "UN", " VL UN R$", "(VLTR R$)*", " VL ITEM R$"})
        legenda.colunas.push_back(QString::fromUtf8(c));
    legenda.tamanho = 8;
    legenda.negrito = true;
    b.itens.push_back(legenda);
    b.itens.push_back(Linha());
    for (const cfe::TDet& det : CFe.Det) {
        const auto& p = det.Prod;
        char numero[16];
        // The item number is zero-filled to three digits, so 7 becomes "007".
        std::snprintf(numero, sizeof numero, "%03d", det.nItem);
        b.itens.push_back(
            Texto(std::string(numero) + " " + platform::Trimmed(p.cProd) + " " + platform::Trimmed(p.xProd),
                  TAlinhamento::Esquerda, false, 8));
        // qCom is in ten-thousandths, so a zero remainder means a whole quantity printed without
        // decimals: 3,0000 gives "3". A quantity of 2,5 goes through mask_qCom instead.
        const std::string quantidade = p.qCom.Scaled() % 10000 == 0 ? std::to_string(p.qCom.Scaled() / 10000)
                                                                    : Formata(o.mask_qCom, p.qCom);
        std::string detalhe =
            quantidade + " " + platform::Trimmed(p.uCom) + " X " + rtl::FormatFloat(o.mask_vUnCom, p.vUnCom);
        if (det.Imposto.vItem12741 > Currency{})
            detalhe += " (" + Formata("0.00", det.Imposto.vItem12741) + ")";
        b.itens.push_back(Par("    " + detalhe, Moeda(p.vProd), false, 8));
        // Discount and surcharge lines show the adjustment on the left and the resulting item
        // value on the right. For example, vProd 10,00 with vDesc 1,50 gives "desconto -1,50" and
        // "8,50".
        if (p.vDesc > Currency{})
            b.itens.push_back(Par("    desconto " + Formata("-0.00", p.vDesc),
                                  Formata("0.00", p.vProd - p.vDesc), false, 8));
        if (p.vOutro > Currency{})
            b.itens.push_back(Par("    acréscimo " + Formata("+0.00", p.vOutro),
                                  Formata("0.00", p.vProd + p.vOutro), false, 8));
        // The calculation base is printed only together with a deduction.
        if (det.Imposto.ISSQN.vDeducISSQN > Currency{}) {
            b.itens.push_back(Par("    Dedução para ISSQN",
                                  Formata("-#,###,##0.00", det.Imposto.ISSQN.vDeducISSQN), false, 8));
            b.itens.push_back(Par("    Base de cálculo ISSQN", Moeda(det.Imposto.ISSQN.vBC), false, 8));
        }
    }
    return b;
}

TBanda Totais(const cfe::TCFe& CFe, bool completo) {
    TBanda b{"totais", {}};
    b.itens.push_back(Linha());
    const auto& t = CFe.Total;
    // Item-level and subtotal-level adjustments are added together, so each kind takes a single
    // line.
    const Currency descontos = t.ICMSTot.vDesc + t.DescAcrEntr.vDescSubtot;
    const Currency acrescimos = t.ICMSTot.vOutro + t.DescAcrEntr.vAcresSubtot;
    // Short extratos and cancellations go straight to the total. The full one shows the subtotal
    // only when a discount or surcharge changes it.
    if (completo && (descontos > Currency{} || acrescimos > Currency{})) {
        b.itens.push_back(Par("Subtotal", Moeda(t.ICMSTot.vProd)));
        if (descontos > Currency{}) b.itens.push_back(Par("Descontos", Formata("-#,###,##0.00", descontos)));
        if (acrescimos > Currency{})
            b.itens.push_back(Par("Acréscimos", Formata("+#,###,##0.00", acrescimos)));
    }
    b.itens.push_back(Par("TOTAL R$", Moeda(t.vCFe), true, 12));
    return b;
}

TBanda Pagamentos(const cfe::TCFe& CFe) {
    TBanda b{"pagamentos", {}};
    // One line is added per payment in document order, then the change only when it is positive.
    for (const cfe::TMP& mp : CFe.Pagto) b.itens.push_back(Par(NomeMeioPagamento(mp.cMP), Moeda(mp.vMP)));
    if (CFe.Pagto.vTroco > Currency{}) b.itens.push_back(Par("Troco R$", Moeda(CFe.Pagto.vTroco)));
    return b;
}

void ObsFisco(const cfe::TCFe& CFe, std::vector<TBanda>& bandas) {
    // The band exists when there are tax authority notes or the issuer is in Simples Nacional; the
    // Simples sentence comes first.
    const bool simples = CFe.Emit.cRegTrib == cfe::RTSimplesNacional;
    if (CFe.InfAdic.obsFisco.empty() && !simples) return;
    TBanda b{"obsfisco", {}};
    if (simples)
        b.itens.push_back(Texto("ICMS a ser recolhido conforme LC 123/2006 - Simples Nacional",
                                TAlinhamento::Esquerda, false, 8));
    for (const cfe::TObsFisco& obs : CFe.InfAdic.obsFisco)
        b.itens.push_back(Texto(obs.xCampo + "-" + obs.xTexto, TAlinhamento::Esquerda, false, 8));
    bandas.push_back(std::move(b));
}

void Entrega(const cfe::TCFe& CFe, std::vector<TBanda>& bandas) {
    const auto& e = CFe.Entrega;
    // When every address field is blank there is no delivery band at all; the consumer's name is
    // added when present.
    if (EmBranco(e.xLgr) && EmBranco(e.nro) && EmBranco(e.xCpl) && EmBranco(e.xBairro) && EmBranco(e.xMun) &&
        EmBranco(e.UF))
        return;
    TBanda b{"entrega", {}};
    b.itens.push_back(Linha());
    b.itens.push_back(Titulo("DADOS PARA ENTREGA"));
    b.itens.push_back(Texto(platform::Trimmed(e.xLgr) + " " + platform::Trimmed(e.nro) + " " +
                            platform::Trimmed(e.xCpl) + " " + platform::Trimmed(e.xBairro) + " " +
                            platform::Trimmed(e.xMun)));
    if (!EmBranco(CFe.Dest.xNome)) b.itens.push_back(Texto(CFe.Dest.xNome));
    bandas.push_back(std::move(b));
}

void ObsContribuinte(const cfe::TCFe& CFe, bool completo, std::vector<TBanda>& bandas) {
    const bool temCpl = !EmBranco(CFe.InfAdic.infCpl);
    const bool temLei = CFe.Total.vCFeLei12741 > Currency{};
    if (!temCpl && !temLei) return;
    TBanda b{"obscontribuinte", {}};
    b.itens.push_back(Linha());
    b.itens.push_back(Titulo("OBSERVAÇÕES DO CONTRIBUINTE"));
    if (temCpl) {
        // Each ";" starts a new line, so "a;b" gives two lines. A trailing ";" leaves an empty
        // last line.
        const std::string texto = platform::Trimmed(CFe.InfAdic.infCpl);
        std::size_t inicio = 0;
        while (true) {
            const std::size_t fim = texto.find(';', inicio);
            b.itens.push_back(
                Texto(texto.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio),
                      TAlinhamento::Esquerda, false, 8));
            if (fim == std::string::npos) break;
            inicio = fim + 1;
        }
    }
    if (temLei) {
        // The item-column footnote appears only in the full layout, where the item list exists.
        if (completo)
            b.itens.push_back(
                Texto("*Valor aproximado dos tributos do item", TAlinhamento::Esquerda, false, 8));
        b.itens.push_back(
            Par("Valor aproximado dos Tributos deste Cupom", Moeda(CFe.Total.vCFeLei12741), false, 8));
        b.itens.push_back(Texto("(Conforme Lei Fed. 12.741/2012)", TAlinhamento::Esquerda, false, 8));
    }
    bandas.push_back(std::move(b));
}

TBanda Rodape(const std::string& nome, const std::string& titulo, int nserieSAT, rtl::TDateTime dataHora,
              const std::string& chave, const std::string& qrcode, bool imprimeQRCode) {
    TBanda b{QString::fromStdString(nome), {}};
    b.itens.push_back(Linha());
    if (!titulo.empty()) b.itens.push_back(Titulo(titulo));
    b.itens.push_back(Centro("SAT N°: " + std::to_string(nserieSAT), true));
    b.itens.push_back(Centro(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", dataHora)));
    TItemBanda grupos = Centro(ChaveEmGrupos(chave), false, 8);
    grupos.umaLinha = true;
    b.itens.push_back(grupos);
    // The key's digits are split into two bar codes: the first 22 and the rest. With 44 digits
    // each code carries 22. A key of 22 digits or fewer gives a second code with no data.
    const std::string digitos = platform::DigitsOnly(chave);
    b.itens.push_back(Barras(digitos.substr(0, 22)));
    b.itens.push_back(Barras(digitos.size() > 22 ? digitos.substr(22) : std::string()));
    // The QR code is drawn centred and 180 page pixels wide.
    if (imprimeQRCode) b.itens.push_back(Imagem(ImagemQRCode(qrcode), 180));
    return b;
}

}  // namespace

QString TituloRelatorio(const cfe::TCFe& CFe, const cfe::TCFeCanc* CFeCanc) {
    if (CFeCanc != nullptr) return Q("CFeCan: " + ChaveEmGrupos(CFeCanc->infCFe.ID));
    return Q("CFe: " + ChaveEmGrupos(CFe.infCFe.ID));
}

std::vector<TBanda> MontaBandas(const cfe::TCFe& CFe, const cfe::TCFeCanc* CFeCanc, const TOpcoesBandas& o) {
    std::vector<TBanda> bandas;
    // Homologation is judged from the sale document, even for a cancellation.
    const bool homologacao = CFe.ide.tpAmb == cfe::taHomologacao;
    const bool cancelamento = CFeCanc != nullptr;
    // A cancellation never shows items or the subtotal, whatever the layout option says.
    const bool completo = !cancelamento && o.layOut == TLayOutExtrato::lCompleto;

    bandas.push_back(Cabecalho(CFe, o));
    if (homologacao) bandas.push_back(Teste());
    // When there is a cancellation, the extrato number is the cancellation's own number.
    bandas.push_back(
        Identificacao(cancelamento ? CFeCanc->ide.nCFe : CFe.ide.nCFe, homologacao, cancelamento));
    bandas.push_back(Consumidor(CFe));
    if (completo) bandas.push_back(Itens(CFe, o));
    bandas.push_back(Totais(CFe, completo));

    // The sale's QR content is computed once and used by the sale footer in both branches.
    const std::string qrVenda = CalcularConteudoQRCode(
        CFe.infCFe.ID, CFe.Dest.CNPJCPF, CFe.ide.assinaturaQRCODE, CFe.Total.vCFe, CFe.ide.DataHoraEmissao());
    // The first footer repeats the data of the cancelled sale, and the second carries the
    // cancellation's own key, date and QR code. Payments, observations and the software house band
    // are not shown.
    if (cancelamento) {
        bandas.push_back(Rodape("rodape", "DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO", CFe.ide.nserieSAT,
                                CFe.ide.DataHoraEmissao(), CFe.infCFe.ID, qrVenda, o.imprimeQRCode));
        bandas.push_back(Rodape(
            "rodapecancelamento", "DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO", CFeCanc->ide.nserieSAT,
            CFeCanc->ide.DataHoraEmissao(), CFeCanc->infCFe.ID,
            CalcularConteudoQRCode(CFeCanc->infCFe.ID, CFeCanc->Dest.CNPJCPF, CFeCanc->ide.assinaturaQRCODE,
                                   CFeCanc->Total.vCFe, CFeCanc->ide.DataHoraEmissao()),
            o.imprimeQRCode));
        return bandas;
    }

    bandas.push_back(Pagamentos(CFe));
    ObsFisco(CFe, bandas);
    Entrega(CFe, bandas);
    ObsContribuinte(CFe, completo, bandas);
    bandas.push_back(Rodape("rodape", "", CFe.ide.nserieSAT, CFe.ide.DataHoraEmissao(), CFe.infCFe.ID,
                            qrVenda, o.imprimeQRCode));
    // The band appears when either text is set and holds only the texts that are set.
    if (!o.softwareHouse.empty() || !o.site.empty()) {
        TBanda b{"softwarehouse", {}};
        b.itens.push_back(Linha());
        if (!o.softwareHouse.empty()) b.itens.push_back(Centro(o.softwareHouse, false, 8));
        if (!o.site.empty()) b.itens.push_back(Centro(o.site, false, 8));
        bandas.push_back(std::move(b));
    }
    return bandas;
}

}  // namespace sat::relatorio
