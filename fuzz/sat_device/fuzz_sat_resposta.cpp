#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "sat/device/FiscalSAT.h"

// The input is an answer as a SAT library returns it; the first byte picks
// whether it is decoded as a sale (6000) or a cancellation (7000).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool venda = (data[0] & 1) == 0;
    const std::string_view resposta(reinterpret_cast<const char*>(data + 1), size - 1);

    sat::TFiscalSAT fiscalSat;
    fiscalSat.Resposta().CarregarRetorno(resposta);
    try {
        if (venda) {
            fiscalSat.DecodificaRetorno6000();
        } else {
            fiscalSat.DecodificaRetorno7000();
        }
    } catch (const std::runtime_error&) {
        // Refused answers and unreadable coupons are clean errors.
    }
    return 0;
}
