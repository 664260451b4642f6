#pragma once
// Lays the bands of a report receipt out on a column of a given width and paints them with a
// QPainter. Coordinates are page pixels at 96 dpi; the caller scales the painter to its device.
// The painter keeps a reference to the bands, which must outlive it.

#include <QPainter>
#include <vector>

#include "sat/extrato_report/BandasExtrato.h"

namespace sat::relatorio {

class TPintorExtrato {
  public:
    TPintorExtrato(const std::vector<TBanda>& bandas, double largura) : bandas_(bandas), largura_(largura) {}

    // Height of all bands laid out on the width.
    double Altura() const;
    // Paints the bands from `topo` down, starting at `esquerda`.
    void Pinta(QPainter& painter, double esquerda, double topo) const;

  private:
    QFont Fonte(const TItemBanda& item) const;
    double AlturaItem(const TItemBanda& item) const;
    void PintaItem(QPainter& painter, const TItemBanda& item, double x, double y) const;

    const std::vector<TBanda>& bandas_;
    double largura_;
};

}  // namespace sat::relatorio
