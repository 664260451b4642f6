#pragma once
// A notification area for tests: counts the icons put into it (asked twice, it
// shows two, as a careless caller would get) and lets the test click the icon.

#include "monitor/window/IconeBandeja.h"

class FakeBandeja : public monitor::IconeBandeja {
  public:
    bool Disponivel() const override { return disponivel; }
    bool Presente() const override { return icones > 0; }
    void Adiciona() override { ++icones; }
    void Remove() override { icones = 0; }

    void Clica(Clique clique, QPoint cursor = QPoint(120, 90)) const { Clicou(clique, cursor); }

    bool disponivel = true;
    int icones = 0;
};
