#pragma once
// The notification-area icon of the desktop (QSystemTrayIcon), tip "Monitor SAT".

#include <QIcon>
#include <QSystemTrayIcon>

#include "monitor/window/IconeBandeja.h"

namespace monitor {

// How the desktop's activation reasons read as the window's clicks: the context
// request is the right button, a trigger is the single click.
IconeBandeja::Clique CliqueDe(QSystemTrayIcon::ActivationReason motivo);

class BandejaSistema : public IconeBandeja {
  public:
    explicit BandejaSistema(const QIcon& icone);

    bool Disponivel() const override;
    bool Presente() const override;
    void Adiciona() override;
    void Remove() override;

    const QSystemTrayIcon& Icone() const { return icone_; }

  private:
    QSystemTrayIcon icone_;
};

}  // namespace monitor
