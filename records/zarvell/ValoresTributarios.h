#pragma once
// The twelve tax totals of a sale's stored items, paired with the header
// columns of the same names.

namespace records {

struct ValoresTributarios {
    double base_icms = 0;
    double valor_icms = 0;
    double base_icms_st = 0;
    double valor_icms_st = 0;
    double base_pis = 0;
    double valor_pis = 0;
    double base_cofins = 0;
    double valor_cofins = 0;
    double base_ipi = 0;
    double valor_ipi = 0;
    double base_iss = 0;
    double valor_iss = 0;
};

}  // namespace records
