#pragma once
// Shared set-up of the ESC/POS receipt tests: the authorised coupon of the fixtures, a printer whose
// port is memory, and the bytes a print produced.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/ports/MemoryPort.h"
#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeCanc.h"
#include "sat/escpos/FiscalPosPrinter.h"
#include "sat/extrato/FiscalSATExtratoESCPOS.h"

namespace extrato_teste {

inline const std::filesystem::path kFixtures(SAT_EXTRATO_FIXTURES);

inline cfe::TCFe CupomAutorizado() {
    cfe::TCFe c;
    c.LoadFromFile(kFixtures / "cfe-venda.xml");
    return c;
}

inline cfe::TCFeCanc CancelamentoAutorizado() {
    cfe::TCFeCanc c;
    c.LoadFromFile(kFixtures / "cfecanc.xml");
    return c;
}

// A printer of the given model whose port keeps the bytes in `Bytes()`.
class ImpressoraEmMemoria {
  public:
    explicit ImpressoraEmMemoria(
        sat::TFiscalPosPrinterModelo modelo = sat::TFiscalPosPrinterModelo::ppEscPosEpson, int colunas = 48) {
        printer.SetModelo(modelo);
        printer.SetColunasFonteNormal(colunas);
        printer.SetPorta("MEMORIA");
        printer.SetFabricaPorta([sink = sink_](const std::string& nome) {
            return std::make_unique<platform::MemoryPort>(nome, sink);
        });
        extrato.SetPosPrinter(&printer);
    }
    const std::string& Bytes() const { return *sink_; }

    sat::TFiscalPosPrinter printer;
    sat::TFiscalSATExtratoESCPOS extrato;

  private:
    std::shared_ptr<std::string> sink_ = std::make_shared<std::string>();
};

}  // namespace extrato_teste
