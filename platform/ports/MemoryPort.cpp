/*
 * Appends each write to the shared sink string and counts all of it as taken; reading is refused.
 */
#include "platform/ports/MemoryPort.h"

#include <utility>

#include "platform/ports/PortError.h"

namespace platform {

MemoryPort::MemoryPort(std::string name, std::shared_ptr<std::string> sink)
    : name_(std::move(name)), sink_(sink ? std::move(sink) : std::make_shared<std::string>()) {}

std::size_t MemoryPort::Write(std::string_view bytes, std::chrono::milliseconds) {
    if (!open_) throw PortError("Porta fechada: " + name_);
    sink_->append(bytes);
    return bytes.size();
}

std::string MemoryPort::Read(std::size_t, std::chrono::milliseconds) {
    throw PortError("A porta " + name_ + " não permite leitura");
}

}  // namespace platform
