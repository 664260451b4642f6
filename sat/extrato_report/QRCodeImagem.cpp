/*
 * Builds the receipt's QR code image from libqrencode's module matrix. The unique_ptr with
 * LiberaQRcode frees the QRcode on every path, including the throw, and the matrix is copied into
 * a monochrome image inside a one-pixel white border.
 */
#include "sat/extrato_report/QRCodeImagem.h"

#include <qrencode.h>

#include <memory>
#include <stdexcept>

namespace sat::relatorio {
namespace {

struct LiberaQRcode {
    void operator()(QRcode* q) const noexcept { QRcode_free(q); }
};

}  // namespace

QImage ImagemQRCode(const std::string& dadosUtf8) {
    // 8-bit mode on the bytes as given: no byte-order mark, no reinterpretation of the text.
    std::unique_ptr<QRcode, LiberaQRcode> qr(
        QRcode_encodeData(static_cast<int>(dadosUtf8.size()),
                          reinterpret_cast<const unsigned char*>(dadosUtf8.data()), 0, QR_ECLEVEL_L));
    if (!qr)
        throw std::runtime_error("Não foi possível gerar o QR Code do extrato (" +
                                 std::to_string(dadosUtf8.size()) + " bytes)");
    // One pixel per module plus one on each side. For example, a matrix 21 wide gives a 23×23
    // image. Bit 0 of each data byte marks a dark module.
    const int lado = qr->width + 2;
    QImage imagem(lado, lado, QImage::Format_Mono);
    imagem.setColor(0, qRgb(255, 255, 255));
    imagem.setColor(1, qRgb(0, 0, 0));
    imagem.fill(0);
    for (int y = 0; y < qr->width; ++y)
        for (int x = 0; x < qr->width; ++x)
            if (qr->data[y * qr->width + x] & 1) imagem.setPixel(x + 1, y + 1, 1);
    return imagem;
}

}  // namespace sat::relatorio
