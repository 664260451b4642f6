/*
 * Draws the program's icon in code: a green rounded square on a transparent background with "SAT"
 * in white bold, drawn at five sizes and gathered into one QIcon, which picks the closest size for
 * each use.
 */
#include "monitor/window/IconeAplicacao.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace monitor {
namespace {

QPixmap Desenha(int lado) {
    QPixmap imagem(lado, lado);
    imagem.fill(Qt::transparent);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(QColor(0, 110, 60));
    // The corner radius and the text height grow with the side; at 16 pixels the text is 6 pixels
    // high (16 * 3 / 8).
    const qreal canto = lado / 6.0;
    pintor.drawRoundedRect(QRectF(0, 0, lado, lado), canto, canto);
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setBold(true);
    fonte.setPixelSize(lado * 3 / 8);
    pintor.setFont(fonte);
    pintor.setPen(Qt::white);
    pintor.drawText(QRect(0, 0, lado, lado), Qt::AlignCenter, QStringLiteral("SAT"));
    return imagem;
}

}  // namespace

QIcon IconeAplicacao() {
    QIcon icone;
    for (const int lado : {16, 22, 32, 48, 64}) icone.addPixmap(Desenha(lado));
    return icone;
}

}  // namespace monitor
