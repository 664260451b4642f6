// The desktop's notification-area icon: what it carries and how its clicks read.
#include "monitor/window/BandejaSistema.h"

#include <gtest/gtest.h>

#include "monitor/window/IconeAplicacao.h"

namespace {

using Clique = monitor::IconeBandeja::Clique;

TEST(BandejaSistema, TheDesktopsActivationsReadAsTheWindowsClicks) {
    const std::vector<std::pair<QSystemTrayIcon::ActivationReason, Clique>> casos = {
        {QSystemTrayIcon::Context, Clique::BotaoDireito}, {QSystemTrayIcon::DoubleClick, Clique::DuploClique},
        {QSystemTrayIcon::Trigger, Clique::Simples},      {QSystemTrayIcon::MiddleClick, Clique::Outro},
        {QSystemTrayIcon::Unknown, Clique::Outro},
    };
    for (const auto& [motivo, clique] : casos) EXPECT_EQ(monitor::CliqueDe(motivo), clique) << motivo;
}

TEST(BandejaSistema, TheIconCarriesTheApplicationIconAndItsTip) {
    monitor::BandejaSistema bandeja(monitor::IconeAplicacao());
    EXPECT_EQ(bandeja.Icone().toolTip(), "Monitor SAT");
    EXPECT_FALSE(bandeja.Icone().icon().isNull());
    EXPECT_FALSE(bandeja.Icone().contextMenu());  // the window opens its own menu
    EXPECT_FALSE(bandeja.Presente());
    // The offscreen desktop, like Xvfb, has no notification area: the window must not rely on one.
    EXPECT_FALSE(bandeja.Disponivel());
}

TEST(BandejaSistema, TheIconsActivationReachesTheWindowsHandler) {
    monitor::BandejaSistema bandeja(monitor::IconeAplicacao());
    std::vector<Clique> cliques;
    bandeja.DefineAoClicar([&](Clique clique, QPoint) { cliques.push_back(clique); });
    // What the desktop sends when the icon is double-clicked, then right-clicked.
    emit const_cast<QSystemTrayIcon&>(bandeja.Icone()).activated(QSystemTrayIcon::DoubleClick);
    emit const_cast<QSystemTrayIcon&>(bandeja.Icone()).activated(QSystemTrayIcon::Context);
    EXPECT_EQ(cliques, (std::vector<Clique>{Clique::DuploClique, Clique::BotaoDireito}));
}

}  // namespace
