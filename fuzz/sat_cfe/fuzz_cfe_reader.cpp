// Any text read into a CF-e: the reader may refuse it with ECFeErro (a number
// that does not convert) but must not crash, hang or raise anything else; and
// whatever it read must be writable in both forms.

#include <cstddef>
#include <cstdint>
#include <string>

#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeErro.h"
#include "sat/cfe/CFeR.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string texto(reinterpret_cast<const char*>(data), size);
    cfe::TCFe cfe;
    try {
        cfe::TCFeR(cfe, texto).LerXml();
    } catch (const cfe::ECFeErro&) {
        // Refused; what was read so far stays and must still be writable.
    }
    cfe.GerarXML(false);
    cfe.GerarXML(true);
    return 0;
}
