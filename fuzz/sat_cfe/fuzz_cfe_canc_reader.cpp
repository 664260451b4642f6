// Any text read into a cancellation: refused with ECFeErro or read, never a
// crash, a hang or another exception; what was read is writable in both forms.

#include <cstddef>
#include <cstdint>
#include <string>

#include "sat/cfe/CFeCanc.h"
#include "sat/cfe/CFeCancR.h"
#include "sat/cfe/CFeErro.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string texto(reinterpret_cast<const char*>(data), size);
    cfe::TCFeCanc canc;
    try {
        cfe::TCFeCancR(canc, texto).LerXml();
    } catch (const cfe::ECFeErro&) {
    }
    canc.GerarXML(false);
    canc.GerarXML(true);
    return 0;
}
