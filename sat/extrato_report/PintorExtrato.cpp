/*
 * Lays receipt bands out in one column of width largura_ and paints them. Altura and Pinta walk
 * the bands in the same order. Each adds AlturaItem for every item and kEspacoBanda after every
 * band, so the measured height equals the painted advance. Fonte picks the font used both to
 * measure and to draw an item. PintaItem draws each kind of item inside a box that starts at (x,
 * y) and is AlturaItem high. Nothing is cached: heights come from font metrics on every call, so a
 * caller can size its page from Altura and then paint.
 */
#include "sat/extrato_report/PintorExtrato.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace sat::relatorio {
namespace {

// The gap added after each band, including the last.
constexpr double kEspacoBanda = 3;
constexpr double kAlturaLinha = 7;
constexpr double kZonaSilenciosa = 10;  // modules of blank on each side of a bar code
// Bar modules are never drawn wider than 2 pixels, however wide the column.
constexpr double kMaiorModulo = 2;
// Stands in for an unlimited height, so boundingRect is limited only by width when it measures
// wrapped text.
constexpr int kMuitoAlto = 100000;
// Single-line text stops shrinking at this pixel size.
constexpr int kMenorFonte = 6;

// Centro and Direita map to their Qt flags; Esquerda and any other value fall through to
// AlignLeft.
int Alinhamento(TAlinhamento a) {
    switch (a) {
        case TAlinhamento::Centro:
            return Qt::AlignHCenter;
        case TAlinhamento::Direita:
            return Qt::AlignRight;
        case TAlinhamento::Esquerda:
            break;
    }
    return Qt::AlignLeft;
}

// A null image gives an empty size, so its item is only the 4 pixels of padding high. Otherwise
// the width is the requested or natural width, capped to the column, and the height keeps the
// aspect ratio. For example, 200×100 on a 150-pixel column gives 150×75.
QSizeF TamanhoImagem(const TItemBanda& item, double largura) {
    if (item.imagem.isNull()) return {};
    double w = item.larguraImagem > 0 ? item.larguraImagem : item.imagem.width();
    w = std::min(w, largura);
    return {w, w * item.imagem.height() / item.imagem.width()};
}

// The column is shared among the modules plus 10 quiet modules on each side, capped at 2. For
// example, 95 modules on 302 pixels give 302/115 ≈ 2.63, so 2. With 200 modules the result is
// 302/220 ≈ 1.37.
double LarguraModulo(const TItemBanda& item, double largura) {
    if (item.modulos.empty()) return 0;
    return std::min(kMaiorModulo, largura / (static_cast<double>(item.modulos.size()) + 2 * kZonaSilenciosa));
}

}  // namespace

// The size is rounded to whole pixels. Only one-line text items shrink, one pixel at a time, until
// the text fits largura_ or the size reaches kMenorFonte; at that floor the text can still be
// wider than the column.
QFont TPintorExtrato::Fonte(const TItemBanda& item) const {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setBold(item.negrito);
    int tamanho = static_cast<int>(std::lround(item.tamanho));
    f.setPixelSize(tamanho);
    if (item.tipo == TItemBanda::Tipo::Texto && item.umaLinha) {
        while (tamanho > kMenorFonte && QFontMetricsF(f).horizontalAdvance(item.texto) > largura_)
            f.setPixelSize(--tamanho);
    }
    return f;
}

double TPintorExtrato::AlturaItem(const TItemBanda& item) const {
    const QFontMetricsF m(Fonte(item));
    switch (item.tipo) {
        // Word-wrapped height in the full column, with the item's alignment, so it matches the box
        // PintaItem draws into.
        case TItemBanda::Tipo::Texto:
            return m
                .boundingRect(QRectF(0, 0, largura_, kMuitoAlto),
                              Alinhamento(item.alinhamento) | Qt::TextWordWrap, item.texto)
                .height();
        // The right text stays on one line, and the left text wraps in what remains minus a
        // 6-pixel gap, never under 10. For example, right text 60 wide on 302 leaves a 236-pixel
        // box. The height is the larger of one line and the wrapped left text.
        case TItemBanda::Tipo::Par: {
            const double direita = m.horizontalAdvance(item.direita);
            const double esquerda = std::max(10.0, largura_ - direita - 6);
            return std::max(
                m.height(),
                m.boundingRect(QRectF(0, 0, esquerda, kMuitoAlto), Qt::TextWordWrap, item.texto).height());
        }
        case TItemBanda::Tipo::Colunas:
            return m.height();
        case TItemBanda::Tipo::Linha:
            return kAlturaLinha;
        // The extra 4 pixels cover the 2 above, where PintaItem draws at y + 2, and 2 below.
        case TItemBanda::Tipo::Imagem:
            return TamanhoImagem(item, largura_).height() + 4;
        case TItemBanda::Tipo::Barras:
            return item.alturaBarras + 4;
    }
    return 0;
}

double TPintorExtrato::Altura() const {
    double h = 0;
    for (const TBanda& banda : bandas_) {
        for (const TItemBanda& item : banda.itens) h += AlturaItem(item);
        h += kEspacoBanda;
    }
    return h;
}

// Advances y with the same heights Altura sums, so the painting ends exactly Altura() below topo.
void TPintorExtrato::Pinta(QPainter& painter, double esquerda, double topo) const {
    double y = topo;
    for (const TBanda& banda : bandas_) {
        for (const TItemBanda& item : banda.itens) {
            PintaItem(painter, item, esquerda, y);
            y += AlturaItem(item);
        }
        y += kEspacoBanda;
    }
}

void TPintorExtrato::PintaItem(QPainter& painter, const TItemBanda& item, double x, double y) const {
    painter.setPen(Qt::black);
    painter.setFont(Fonte(item));
    const QFontMetricsF m(Fonte(item));
    const double h = AlturaItem(item);
    switch (item.tipo) {
        case TItemBanda::Tipo::Texto:
            painter.drawText(QRectF(x, y, largura_, h), Alinhamento(item.alinhamento) | Qt::TextWordWrap,
                             item.texto);
            break;
        // The right text is drawn in a full-width box aligned bottom-right, so it lines up with
        // the last line of a wrapped left text.
        case TItemBanda::Tipo::Par: {
            const double direita = m.horizontalAdvance(item.direita);
            const double esquerda = std::max(10.0, largura_ - direita - 6);
            painter.drawText(QRectF(x, y, esquerda, h), Qt::AlignLeft | Qt::TextWordWrap, item.texto);
            painter.drawText(QRectF(x, y, largura_, h), Qt::AlignRight | Qt::AlignBottom, item.direita);
            break;
        }
        // The gap is the leftover width split among the n−1 spaces, never below 0. For example, 3
        // columns totalling 200 pixels on 302 give a gap of 51, and the last column ends at the
        // right edge. A single column gets no gap and is drawn at the left. Text sits on the
        // baseline at y + ascent.
        case TItemBanda::Tipo::Colunas: {
            double total = 0;
            for (const QString& c : item.colunas) total += m.horizontalAdvance(c);
            const double lacuna =
                item.colunas.size() > 1
                    ? std::max(0.0, (largura_ - total) / static_cast<double>(item.colunas.size() - 1))
                    : 0;
            double cx = x;
            for (const QString& c : item.colunas) {
                painter.drawText(QPointF(cx, y + m.ascent()), c);
                cx += m.horizontalAdvance(c) + lacuna;
            }
            break;
        }
        case TItemBanda::Tipo::Linha: {
            // A 0.6-pixel dashed pen, drawn across the column through the middle of the 7-pixel
            // box.
            QPen pen(Qt::black, 0.6, Qt::DashLine);
            painter.setPen(pen);
            painter.drawLine(QPointF(x, y + h / 2), QPointF(x + largura_, y + h / 2));
            break;
        }
        case TItemBanda::Tipo::Imagem: {
            const QSizeF t = TamanhoImagem(item, largura_);
            const QRectF alvo(x + (largura_ - t.width()) / 2, y + 2, t.width(), t.height());
            // Enlarged here by whole pixels so that no viewer blurs the modules of a small image.
            const double escala = std::max(1.0, painter.worldTransform().m11());
            const int fator =
                std::max(1, static_cast<int>(std::ceil(t.width() * escala / item.imagem.width())));
            painter.drawImage(alvo,
                              item.imagem.scaled(item.imagem.width() * fator, item.imagem.height() * fator,
                                                 Qt::IgnoreAspectRatio, Qt::FastTransformation));
            break;
        }
        // The modules are centred without painting the quiet zone. Runs of equal modules merge
        // into one rectangle: black runs are filled and white runs only move bx. For example,
        // 1,1,0,1 at module width 2 gives a 4-pixel bar, a 2-pixel gap, then a 2-pixel bar.
        case TItemBanda::Tipo::Barras: {
            const double modulo = LarguraModulo(item, largura_);
            double bx = x + (largura_ - modulo * static_cast<double>(item.modulos.size())) / 2;
            for (std::size_t i = 0; i < item.modulos.size();) {
                std::size_t fim = i;
                while (fim < item.modulos.size() && item.modulos[fim] == item.modulos[i]) ++fim;
                const double w = modulo * static_cast<double>(fim - i);
                if (item.modulos[i]) painter.fillRect(QRectF(bx, y + 2, w, item.alturaBarras), Qt::black);
                bx += w;
                i = fim;
            }
            break;
        }
    }
}

}  // namespace sat::relatorio
