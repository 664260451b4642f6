#pragma once
// The SAT set-up run at each showing of the monitor window, in this order,
// before the SAT component is initialised: AjustaFiscalSAT, ConfiguraRedeSAT,
// PrepararImpressao. They only change properties of TDmFiscal's components;
// the library is loaded at initialisation and the receipt settings are used at
// the next print. Errors are not caught: they stop the start-up.
//
// `pastaPrograma` is the executable's folder, under which the coupon folders
// and the receipt logo lie.

#include <filesystem>

namespace records {
class TDmZarvell;
}

namespace issuing {

class TDmFiscal;
struct TConfigEmpresa;

// Reloads the current company's row and the technical data, then sets the
// SAT component's model, library, log, identity, environment, tax regimes,
// code page, layout version and coupon folders (creating each folder, one
// level only, when missing; a failure is not reported). Raises for a terminal
// number that is not a whole number, an option outside its list, a layout
// version that is not a number, and a model change while initialised.
void AjustaFiscalSAT(records::TDmZarvell& zarvell, const TConfigEmpresa& config, TDmFiscal& fiscal,
                     const std::filesystem::path& pastaPrograma);

// Copies the network settings into FiscalSAT1.Rede; sends nothing to the device.
void ConfiguraRedeSAT(const TConfigEmpresa& config, TDmFiscal& fiscal);

// Links the receipt component that SAT_IMPRESSORA chooses (1: ESC/POS, any
// other value: the report receipt) to the SAT component and configures it
// and, for ESC/POS, its printer (switched off first). Reads the current row
// of zarvell.CdsEmpresa for the telephone and site.
void PrepararImpressao(const records::TDmZarvell& zarvell, const TConfigEmpresa& config, TDmFiscal& fiscal,
                       const std::filesystem::path& pastaPrograma);

}  // namespace issuing
