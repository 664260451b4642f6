#include "monitor/window/BandejaSistema.h"

#include <QCursor>

namespace monitor {

IconeBandeja::Clique CliqueDe(QSystemTrayIcon::ActivationReason motivo) {
    switch (motivo) {
        case QSystemTrayIcon::Context:
            return IconeBandeja::Clique::BotaoDireito;
        case QSystemTrayIcon::DoubleClick:
            return IconeBandeja::Clique::DuploClique;
        case QSystemTrayIcon::Trigger:
            return IconeBandeja::Clique::Simples;
        default:
            return IconeBandeja::Clique::Outro;
    }
}

BandejaSistema::BandejaSistema(const QIcon& icone) {
    icone_.setIcon(icone);
    icone_.setToolTip(QStringLiteral("Monitor SAT"));
    // No context menu of the icon's own: the window opens its popup menu itself
    // at the cursor, as it does for its own right click.
    QObject::connect(
        &icone_, &QSystemTrayIcon::activated, &icone_,
        [this](QSystemTrayIcon::ActivationReason motivo) { Clicou(CliqueDe(motivo), QCursor::pos()); });
}

bool BandejaSistema::Disponivel() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool BandejaSistema::Presente() const {
    return icone_.isVisible();
}

void BandejaSistema::Adiciona() {
    icone_.show();
}

void BandejaSistema::Remove() {
    icone_.hide();
}

}  // namespace monitor
