#pragma once
// The window over a monitor-core fixture (MonitorTest or one derived from it),
// made in the program's order: data modules, window, then the core that
// writes on it, with the notification area of the test's own.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "monitor/core/MonitorSAT.h"
#include "monitor/window/FrmMonitorSAT.h"
#include "tests/monitor/window/FakeBandeja.h"

template <typename Fixture>
class ComJanela : public Fixture {
  protected:
    void CriaJanela() {
        this->modulos_ = monitor::CriaModulos(this->ctx_, this->pasta_);
        ASSERT_NE(this->modulos_, nullptr);
        janela_ = std::make_unique<monitor::TFrmMonitorSAT>(bandeja_, this->ui_);
        this->monitor_ = std::make_unique<monitor::MonitorSAT>(
            *this->modulos_, this->pasta_, *janela_, monitor::OpcoesMonitor{std::chrono::milliseconds(0)});
        janela_->LigaRotinas(
            {[this] { return this->FormShow(); }, [this] { return this->monitor_->Timer1Timer(); }, nullptr});
    }

    // The core goes before the window it writes on.
    void FechaJanela() {
        this->monitor_.reset();
        janela_.reset();
    }

    FakeBandeja bandeja_;
    std::unique_ptr<monitor::TFrmMonitorSAT> janela_;
};
