/*
 * Hands each write straight to the installed hook and reports every byte as taken, whatever the
 * time-out. Open refuses to run without a hook, and reads always throw.
 */
#include "platform/ports/HookPort.h"

#include <utility>

#include "platform/ports/PortError.h"

namespace platform {

HookPort::HookPort(std::string name, PortHook hook) : name_(std::move(name)), hook_(std::move(hook)) {}

void HookPort::Open() {
    if (!hook_)
        throw PortError("A porta " + name_ +
                        " precisa de um gancho de impressão instalado pelo programa; "
                        "use uma porta serial, TCP ou arquivo");
    open_ = true;
}

std::size_t HookPort::Write(std::string_view bytes, std::chrono::milliseconds) {
    if (!open_) throw PortError("Porta fechada: " + name_);
    // Anything the hook throws passes up to the caller of Write.
    hook_(name_, bytes);
    return bytes.size();
}

std::string HookPort::Read(std::size_t, std::chrono::milliseconds) {
    throw PortError("A porta " + name_ + " não permite leitura");
}

}  // namespace platform
