#pragma once
// The bands of a report receipt as one self-contained HTML page (images inline as PNG), for the
// HTML export.

#include <QString>
#include <vector>

#include "sat/extrato_report/BandasExtrato.h"

namespace sat::relatorio {

// `largura` is the roll width in pixels; margins in millimetres (left, top, right, bottom).
QString HtmlExtrato(const std::vector<TBanda>& bandas, const QString& titulo, int largura,
                    double margemEsquerda, double margemTopo, double margemDireita, double margemFundo);

}  // namespace sat::relatorio
