// The full extrato of a 100-item coupon: composed as tagged lines and translated by the ESC/POS
// driver (Epson, 48 columns, code page 850) into an in-memory port. Reports the time per receipt
// and the bytes one receipt produces.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/BenchCheck.h"
#include "bench/support/Medianas.h"
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/ports/MemoryPort.h"
#include "sat/cfe/CFe.h"
#include "sat/escpos/FiscalPosPrinter.h"
#include "sat/extrato/FiscalSATExtratoESCPOS.h"

namespace {

using rtl::Currency;

cfe::TCFe CupomDeCemItens() {
    cfe::TCFe c;
    c.infCFe.ID = "35240508272582000177599000040190001234829170";
    c.ide.tpAmb = cfe::taProducao;
    c.ide.nserieSAT = 900004019;
    c.ide.nCFe = 123;
    c.ide.SetDataHoraEmissao(rtl::EncodeDateTime(2024, 5, 14, 10, 15, 22));
    c.ide.assinaturaQRCODE = std::string(344, 'Q');
    c.Emit.CNPJ = "08272582000177";
    c.Emit.xNome = "MERCEARIA SÃO JOÃO LTDA";
    c.Emit.xFant = "MERCEARIA S&J";
    c.Emit.IE = "111111111119";
    c.Emit.EnderEmit = {"RUA DAS PALMEIRAS", "045", "LOJA 2", "CENTRO", "SAO PAULO", 1310100};
    c.Dest.CNPJCPF = "12345678909";
    Currency total;
    for (int i = 1; i <= 100; ++i) {
        cfe::TDet& d = c.Det.New();
        d.nItem = i;
        // Item 100 gets the code "789100010" + "1100" = "7891000101100", the text the check after
        // the warm-up looks for to prove the last item reached the port.
        d.Prod.cProd = "789100010" + std::to_string(1000 + i);
        d.Prod.xProd = "PRODUTO DE TESTE NUMERO " + std::to_string(i) + " COM DESCRIÇÃO";
        d.Prod.uCom = "UN";
        d.Prod.qCom = Currency::FromDouble(i % 3 == 0 ? 1.5 : 2);
        d.Prod.vUnCom = 4.99;
        d.Prod.vProd = Currency::FromDouble(i % 3 == 0 ? 7.49 : 9.98);
        if (i % 10 == 0) d.Prod.vDesc = Currency::FromDouble(0.5);
        d.Imposto.vItem12741 = Currency::FromDouble(1.42);
        // The running total is reused below as the coupon value, the products total and the single
        // cash payment, so those three always agree.
        total += d.Prod.vProd - d.Prod.vDesc;
    }
    c.Total.vCFe = total;
    c.Total.ICMSTot.vProd = total;
    c.Total.vCFeLei12741 = Currency::FromDouble(142);
    cfe::TMP& mp = c.Pagto.New();
    mp.cMP = cfe::mpDinheiro;
    mp.vMP = total;
    return c;
}

void BM_ExtratoCompleto100Itens(benchmark::State& state) {
    const cfe::TCFe cupom = CupomDeCemItens();
    // The port factory gives every MemoryPort it makes this same string, which is how the loop can
    // read and clear what the printer sent.
    auto sink = std::make_shared<std::string>();
    sat::TFiscalPosPrinter printer;
    printer.SetModelo(sat::TFiscalPosPrinterModelo::ppEscPosEpson);
    printer.SetPorta("MEMORIA");
    printer.SetFabricaPorta(
        [sink](const std::string& nome) { return std::make_unique<platform::MemoryPort>(nome, sink); });
    sat::TFiscalSATExtratoESCPOS extrato;
    extrato.SetPosPrinter(&printer);

    // This first print is outside the timed loop.
    extrato.ImprimirExtrato(&cupom);  // warm-up, and the receipt is checked once whole
    BenchCheck(sink->size() > 1000 && sink->find("7891000101100") != std::string::npos,
               "the receipt has its bytes, down to the last item");
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Cleared before each receipt, so the size read afterwards counts one receipt and not the
        // sum of all of them.
        sink->clear();
        extrato.ImprimirExtrato(&cupom);
        bytes = sink->size();
        benchmark::DoNotOptimize(sink->data());
    }
    BenchCheck(bytes > 0, "every receipt has bytes");
    // The size is taken from the last receipt and feeds both the per-receipt counter and the
    // bytes-per-second figure.
    state.counters["bytes_por_extrato"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ExtratoCompleto100Itens)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RodaBenchmarks(argc, argv);
}
