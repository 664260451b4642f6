/*
 * Turns the receipt bands into one HTML page held in a string. HtmlExtrato writes a head whose
 * style sheet fixes the body to the roll width and puts the margins in as padding. It then writes
 * one div per band and hands each item to Item, which picks the markup by the item's type. Estilo
 * gives each text item its inline font size, weight and alignment. Images and bar codes go inline
 * as PNG data URIs through Png, and each bar code is first drawn as pixels by ImagemBarras, so the
 * page needs no other files.
 */
#include "sat/extrato_report/HtmlExtrato.h"

#include <QBuffer>
#include <QByteArray>

namespace sat::relatorio {
namespace {

// Saves the image as PNG into an in-memory byte array, then base64-encodes it after the data-URI
// prefix so an img tag can carry it directly.
QString Png(const QImage& imagem) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// Each module becomes one pixel column, with 10 white columns of quiet zone on each side. For
// example, 95 modules at height 40 give a 115×40 image.
QImage ImagemBarras(const std::vector<bool>& modulos, int altura) {
    const int zona = 10;
    // In the mono image, index 0 is white and index 1 is black. fill(0) whitens every pixel first,
    // so only true modules need to be set.
    QImage imagem(static_cast<int>(modulos.size()) + 2 * zona, altura, QImage::Format_Mono);
    imagem.setColor(0, qRgb(255, 255, 255));
    imagem.setColor(1, qRgb(0, 0, 0));
    imagem.fill(0);
    for (std::size_t i = 0; i < modulos.size(); ++i)
        if (modulos[i])
            for (int y = 0; y < altura; ++y) imagem.setPixel(zona + static_cast<int>(i), y, 1);
    return imagem;
}

// Left alignment adds nothing because it is the CSS default. For example, size 12, bold and
// centred gives "font-size:12px;font-weight:bold;text-align:center;".
QString Estilo(const TItemBanda& item) {
    QString s = QStringLiteral("font-size:%1px;").arg(item.tamanho);
    if (item.negrito) s += QStringLiteral("font-weight:bold;");
    switch (item.alinhamento) {
        case TAlinhamento::Centro:
            s += QStringLiteral("text-align:center;");
            break;
        case TAlinhamento::Direita:
            s += QStringLiteral("text-align:right;");
            break;
        case TAlinhamento::Esquerda:
            break;
    }
    return s;
}

// All receipt text passes through toHtmlEscaped so that characters such as < or & show as text and
// do not break the markup.
QString Item(const TItemBanda& item) {
    switch (item.tipo) {
        case TItemBanda::Tipo::Texto:
            return QStringLiteral("<div style=\"%1\">%2</div>\n")
                .arg(Estilo(item), item.texto.toHtmlEscaped());
        // The par class is a flex row with space-between, so the left and right spans sit at
        // opposite edges. Colunas uses the same class to spread any number of spans.
        case TItemBanda::Tipo::Par:
            return QStringLiteral("<div class=\"par\" style=\"%1\"><span>%2</span><span>%3</span></div>\n")
                .arg(Estilo(item), item.texto.toHtmlEscaped(), item.direita.toHtmlEscaped());
        case TItemBanda::Tipo::Colunas: {
            QString s = QStringLiteral("<div class=\"par\" style=\"%1\">").arg(Estilo(item));
            for (const QString& c : item.colunas)
                s += QStringLiteral("<span>%1</span>").arg(c.toHtmlEscaped());
            return s + QStringLiteral("</div>\n");
        }
        case TItemBanda::Tipo::Linha:
            return QStringLiteral("<hr>\n");
        // The width is larguraImagem when it is positive and the image's own pixel width
        // otherwise. pixelated rendering keeps the modules hard-edged when the browser scales the
        // image.
        case TItemBanda::Tipo::Imagem:
            return QStringLiteral(
                       "<div style=\"text-align:center\"><img src=\"%1\" "
                       "style=\"width:%2px;image-rendering:pixelated\"></div>\n")
                .arg(Png(item.imagem))
                .arg(item.larguraImagem > 0 ? item.larguraImagem : item.imagem.width());
        // The bar code's text goes into alt only; the visible bars come from the PNG made of the
        // modules.
        case TItemBanda::Tipo::Barras:
            return QStringLiteral(
                       "<div style=\"text-align:center\"><img alt=\"%1\" src=\"%2\" "
                       "style=\"image-rendering:pixelated\"></div>\n")
                .arg(item.texto.toHtmlEscaped(),
                     Png(ImagemBarras(item.modulos, static_cast<int>(item.alturaBarras))));
    }
    // Reached only when tipo holds a value outside the listed cases; the item then adds nothing to
    // the page.
    return {};
}

}  // namespace

// CSS padding runs top, right, bottom, left, so the margins go to arg in that order, not in
// parameter order. border-box keeps the padding inside largura.
QString HtmlExtrato(const std::vector<TBanda>& bandas, const QString& titulo, int largura,
                    double margemEsquerda, double margemTopo, double margemDireita, double margemFundo) {
    QString html =
        QStringLiteral(
            "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
            "<style>\nbody{width:%2px;margin:0;padding:%3mm %4mm %5mm %6mm;box-sizing:border-box;"
            "font-family:'DejaVu Sans',sans-serif;color:#000;background:#fff}\n"
            "hr{border:0;border-top:1px dashed #000;margin:3px 0}\n"
            ".par{display:flex;justify-content:space-between}\n.banda{margin-bottom:3px}\n</style>\n</"
            "head>\n<body>\n")
            .arg(titulo.toHtmlEscaped())
            .arg(largura)
            .arg(margemTopo)
            .arg(margemDireita)
            .arg(margemFundo)
            .arg(margemEsquerda);
    for (const TBanda& banda : bandas) {
        // banda.nome is added as a second class next to banda, without escaping.
        html += QStringLiteral("<div class=\"banda %1\">\n").arg(banda.nome);
        for (const TItemBanda& item : banda.itens) html += Item(item);
        html += QStringLiteral("</div>\n");
    }
    return html + QStringLiteral("</body>\n</html>\n");
}

}  // namespace sat::relatorio
