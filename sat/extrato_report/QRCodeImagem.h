#pragma once
// The QR code of the report receipt as an image: QR Code (ISO/IEC 18004) of the UTF-8 data,
// error correction level L, one pixel per module and a quiet zone of one module. Encoded by
// libqrencode; the image is the caller's.

#include <QImage>
#include <string>

namespace sat::relatorio {

// Throws std::runtime_error when the data cannot be encoded (too long, out of memory).
QImage ImagemQRCode(const std::string& dadosUtf8);

}  // namespace sat::relatorio
