#pragma once
// A network printer's real port whose line the printer ends at a chosen byte of a receipt.
//
// On loopback the kernel takes a whole receipt into the socket in one write (the send buffer grows
// to megabytes as the connection opens, whatever the peer's receive buffer), so a printer that
// resets the line while it reads would only be heard of by the next receipt. This port hands the
// real one the first `antes` bytes, lets the test's peer end the line (it reads them and resets),
// waits until the reset has reached this end, and goes on writing the rest into the ended line, as
// the monitor does when the reset comes in the middle of its writes.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/ports/Port.h"

class LinhaQueCai final : public platform::Port {
  public:
    // `queda` ends the line from the printer's side; it runs once, after `antes` bytes (with 0, as
    // soon as the line is open). Without `queda` the port only passes everything on.
    LinhaQueCai(std::unique_ptr<platform::Port> porta, std::size_t antes, std::function<void()> queda)
        : porta_(std::move(porta)), antes_(antes), queda_(std::move(queda)) {}

    void Open() override {
        porta_->Open();
        if (queda_ && antes_ == 0) Cai();
    }
    void Close() noexcept override { porta_->Close(); }
    bool IsOpen() const override { return porta_->IsOpen(); }
    std::size_t Write(std::string_view bytes, std::chrono::milliseconds timeout) override {
        if (!queda_) return porta_->Write(bytes, timeout);
        const std::size_t n = porta_->Write(bytes.substr(0, antes_), timeout);
        antes_ -= n;
        if (antes_ == 0) Cai();
        return n;
    }
    std::string Read(std::size_t maxBytes, std::chrono::milliseconds timeout) override {
        return porta_->Read(maxBytes, timeout);
    }
    bool CanRead() const override { return porta_->CanRead(); }
    const std::string& Name() const override { return porta_->Name(); }

  private:
    void Cai() {
        std::exchange(queda_, nullptr)();
        // Bounded: a reset on loopback arrives as the peer closes.
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (porta_->IsOpen() && std::chrono::steady_clock::now() < limite) std::this_thread::yield();
    }

    std::unique_ptr<platform::Port> porta_;
    std::size_t antes_;
    std::function<void()> queda_;
};
