#include <cstddef>
#include <cstdint>
#include <string>

#include "sat/escpos/FiscalPosPrinter.h"

// First byte: printer model and code page; the rest: tagged receipt text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    constexpr int kModelos = 6;
    constexpr int kPaginas = 7;
    const int modelo = data[0] % kModelos;
    const int pagina = (data[0] / kModelos) % kPaginas;
    const std::string texto(reinterpret_cast<const char*>(data + 1), size - 1);

    sat::TFiscalPosPrinter impressora;
    impressora.SetModelo(static_cast<sat::TFiscalPosPrinterModelo>(modelo));
    impressora.SetPaginaDeCodigo(static_cast<sat::TFiscalPosPaginaCodigo>(pagina));
    try {
        (void)impressora.CodificarTexto(texto);
    } catch (const sat::EFiscalPosPrinterErro&) {
        // A refused block (bad bar code, oversized QR code) is a clean error.
    }
    return 0;
}
