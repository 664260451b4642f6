#pragma once
// One device call at a time, in the order the calls arrived. A call waits for
// its turn only while fewer than `limite` others wait and for at most
// `esperaMaxima`; otherwise it gets no turn and the caller answers "busy".
// Shared by the server's threads; it must outlive every Vez it gave.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>

namespace sathub {

class FilaDispositivo {
  public:
    // The turn at the device, held until destroyed. Move-only.
    class Vez {
      public:
        explicit Vez(FilaDispositivo* fila) : fila_(fila) {}
        Vez(Vez&& outra) noexcept : fila_(outra.fila_) { outra.fila_ = nullptr; }
        Vez& operator=(Vez&&) = delete;
        Vez(const Vez&) = delete;
        ~Vez() {
            if (fila_ != nullptr) fila_->Libera();
        }

      private:
        FilaDispositivo* fila_;
    };

    FilaDispositivo(int limite, std::chrono::milliseconds esperaMaxima)
        : limite_(limite), esperaMaxima_(esperaMaxima) {}

    std::optional<Vez> Entra();

    // Calls waiting now, not counting the one at the device.
    int Esperando() const;
    // A call is at the device now.
    bool Ocupada() const;

  private:
    void Libera();

    const int limite_;
    const std::chrono::milliseconds esperaMaxima_;
    mutable std::mutex mutex_;
    std::condition_variable vez_;
    std::uint64_t proximo_ = 0;    // the next ticket to give
    std::uint64_t atendendo_ = 0;  // the ticket whose turn it is
    int esperando_ = 0;
    std::set<std::uint64_t> desistentes_;  // tickets that stopped waiting
};

}  // namespace sathub
