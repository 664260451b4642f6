/*
 * Picks the formula for the company's price method and cuts the result to the requested number of
 * places.
 */
#include "records/produtos/PrecoVenda.h"

#include "data/util/Library.h"

namespace records {

std::optional<rtl::Currency> PrecoVendaDerivado(double precoCompra, double margemLucro, int metodo,
                                                int decimais) {
    switch (metodo) {
        case 0:
            return util::TruncaValor(decimais, precoCompra * util::FatorPercentual("P", margemLucro));
        case 1: {
            const double fator = util::FatorPercentual("N", margemLucro);
            // Writing !(fator > 0) also turns away a NaN factor, not only a zero or negative one.
            if (!(fator > 0)) return std::nullopt;
            // For example, a cost of 60 with a margin of 40 gives 60 / 0.6 = 100.
            return util::TruncaValor(decimais, precoCompra / fator);
        }
        default:
            return rtl::Currency();
    }
}

}  // namespace records
