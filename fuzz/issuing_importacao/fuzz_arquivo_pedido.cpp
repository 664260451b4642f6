// Any bytes as a hand-off file: the reader may refuse them with
// std::invalid_argument (a field that does not convert) and nothing else; what
// it accepts has the columns of each record kind and a sale number its column
// can hold. The first byte also picks a field for RetornaCampo.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "issuing/importacao/ArquivoPedido.h"
#include "platform/core/CodePage.h"
#include "platform/core/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string texto = platform::ToUtf8(bytes, platform::CodePage::Cp1252);
    const int k = size > 0 ? static_cast<int>(data[0] % 48) - 2 : 1;
    const std::string campo = issuing::RetornaCampo(texto, "|", k);
    if (campo.size() > texto.size()) std::abort();
    try {
        for (const issuing::VendaArquivo& venda : issuing::LeArquivoPedido(texto, "001")) {
            if (utf8::CountChars(venda.numDav) > 10 || venda.cabecalho.size() != 33) std::abort();
            for (const issuing::Linha& item : venda.itens) {
                if (item.size() != 31) std::abort();
            }
            for (const issuing::Linha& pagamento : venda.pagamentos) {
                if (pagamento.size() != 5) std::abort();
            }
        }
    } catch (const std::invalid_argument&) {
        // Refused whole: the import stores nothing of such a file.
    }
    return 0;
}
