#include "tools/sat-hub/FilaDispositivo.h"

namespace sathub {

std::optional<FilaDispositivo::Vez> FilaDispositivo::Entra() {
    std::unique_lock<std::mutex> trava(mutex_);
    const std::uint64_t bilhete = proximo_;
    // Only a call that would have to wait counts against the limit.
    if (bilhete != atendendo_ && esperando_ >= limite_) return std::nullopt;
    ++proximo_;
    ++esperando_;
    const bool chegou = vez_.wait_for(trava, esperaMaxima_, [&] { return atendendo_ == bilhete; });
    --esperando_;
    if (!chegou) {
        // Its turn is skipped when it comes, so the others keep their order.
        desistentes_.insert(bilhete);
        return std::nullopt;
    }
    return std::optional<Vez>(std::in_place, this);
}

void FilaDispositivo::Libera() {
    {
        std::lock_guard<std::mutex> trava(mutex_);
        ++atendendo_;
        while (desistentes_.erase(atendendo_) > 0) ++atendendo_;
    }
    vez_.notify_all();
}

int FilaDispositivo::Esperando() const {
    std::lock_guard<std::mutex> trava(mutex_);
    return esperando_;
}

bool FilaDispositivo::Ocupada() const {
    std::lock_guard<std::mutex> trava(mutex_);
    return atendendo_ != proximo_;
}

}  // namespace sathub
