#pragma once
// The notification-area icon the monitor window hides into. The window talks to
// this interface only, so that the hiding and the clicks can be driven in tests
// on desktops that have no notification area (offscreen, Xvfb).

#include <QPoint>
#include <functional>

namespace monitor {

class IconeBandeja {
  public:
    // The mouse messages the window tells apart; every other one is `Outro`.
    enum class Clique { BotaoDireito, DuploClique, Simples, Outro };
    // The click and the cursor position (screen coordinates) when it came.
    using AoClicar = std::function<void(Clique, QPoint)>;

    virtual ~IconeBandeja() = default;

    // True when the desktop has a notification area to put the icon in.
    virtual bool Disponivel() const = 0;
    // True while the icon is in the notification area.
    virtual bool Presente() const = 0;
    // Puts the icon into the notification area; an icon already there stays the only one.
    virtual void Adiciona() = 0;
    virtual void Remove() = 0;

    void DefineAoClicar(AoClicar aoClicar) { aoClicar_ = std::move(aoClicar); }

  protected:
    void Clicou(Clique clique, QPoint cursor) const {
        if (aoClicar_) aoClicar_(clique, cursor);
    }

  private:
    AoClicar aoClicar_;
};

}  // namespace monitor
