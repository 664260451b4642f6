// Time to write a 100-item coupon (both forms), to read it back and to check it before sending, beside
// libxml2 parsing the very same text into a tree and freeing it. At the end
// the run prints each CF-e operation's CPU time per coupon and its multiple of
// libxml2's (CPU time, so that a busy machine does not skew the ratio).

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/BenchCheck.h"
#include "bench/support/Medianas.h"
#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeR.h"
#include "sat/cfe/CFeW.h"
#include "sat/cfe/ValidadorCFe.h"
#include "tests/support/DocumentoCompleto.h"

namespace {

constexpr int kItens = 100;
const char* const kLibxml2 = "Libxml2_ParseAndFree";

const std::string& TextoCompleto() {
    static const std::string texto = [] {
        cfe::TCFe cupom = cfe::teste::DocumentoCompleto(kItens);
        return cupom.GerarXML(false);
    }();
    return texto;
}

// Each benchmark runs its operation once untimed (warm-up and result check) before the timed loop.
void CFe_WriteFull(benchmark::State& state) {
    cfe::TCFe cupom = cfe::teste::DocumentoCompleto(kItens);
    BenchCheck(cfe::TCFeW(cupom).GerarXml(false) == TextoCompleto(), "the full coupon is written whole");
    for (auto _ : state) benchmark::DoNotOptimize(cfe::TCFeW(cupom).GerarXml(false));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TextoCompleto().size()));
}

void CFe_WriteApp(benchmark::State& state) {
    cfe::TCFe cupom = cfe::teste::DocumentoCompleto(kItens);
    const std::string app = cfe::TCFeW(cupom).GerarXml(true);
    BenchCheck(app.find("<det nItem=\"" + std::to_string(kItens) + "\"") != std::string::npos,
               "the application's coupon has its last item");
    for (auto _ : state) benchmark::DoNotOptimize(cfe::TCFeW(cupom).GerarXml(true));
}

void CFe_Read(benchmark::State& state) {
    const std::string& texto = TextoCompleto();
    {
        cfe::TCFe cupom;
        cfe::TCFeR(cupom, texto).LerXml();
        BenchCheck(cupom.Det.Count() == static_cast<std::size_t>(kItens),
                   "the coupon read back has its " + std::to_string(kItens) + " items");
    }
    std::size_t itens = 0;
    for (auto _ : state) {
        cfe::TCFe cupom;
        cfe::TCFeR(cupom, texto).LerXml();
        itens = cupom.Det.Count();
        benchmark::DoNotOptimize(itens);
    }
    BenchCheck(itens == static_cast<std::size_t>(kItens),
               "every coupon read has its " + std::to_string(kItens) + " items");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * texto.size()));
}

// The check before sending, on the same coupon: it reads the model only, so it should cost a small
// part of writing the coupon it guards.
void CFe_Validate(benchmark::State& state) {
    const cfe::TCFe cupom = cfe::teste::DocumentoCompleto(kItens);
    const std::size_t problemas = cfe::ValidaCFe(cupom).size();
    for (auto _ : state) {
        const auto achados = cfe::ValidaCFe(cupom);
        if (achados.size() != problemas) {
            state.SkipWithError("a verificacao mudou de resultado");
            break;
        }
        benchmark::DoNotOptimize(achados.data());
    }
}

void Libxml2_ParseAndFree(benchmark::State& state) {
    const std::string& texto = TextoCompleto();
    xmlDocPtr primeiro =
        xmlReadMemory(texto.data(), static_cast<int>(texto.size()), "cfe.xml", nullptr, XML_PARSE_NONET);
    BenchCheck(primeiro != nullptr, "libxml2 reads the coupon");
    xmlFreeDoc(primeiro);
    for (auto _ : state) {
        xmlDocPtr doc =
            xmlReadMemory(texto.data(), static_cast<int>(texto.size()), "cfe.xml", nullptr, XML_PARSE_NONET);
        if (doc == nullptr) {
            state.SkipWithError("libxml2 recusou o texto");
            break;
        }
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * texto.size()));
}

BENCHMARK(CFe_WriteFull)->Unit(benchmark::kMicrosecond);
BENCHMARK(CFe_WriteApp)->Unit(benchmark::kMicrosecond);
BENCHMARK(CFe_Read)->Unit(benchmark::kMicrosecond);
BENCHMARK(CFe_Validate)->Unit(benchmark::kMicrosecond);
BENCHMARK(Libxml2_ParseAndFree)->Unit(benchmark::kMicrosecond);

// The medians, then each operation's median CPU time per coupon against libxml2's.
class RazaoReporter : public ReporterDeMedianas {
  public:
    void Finalize() override {
        ReporterDeMedianas::Finalize();
        const std::map<std::string, Figura> medianas = Medianas();
        const auto base = medianas.find(kLibxml2);
        if (base == medianas.end() || base->second.cpu <= 0) return;
        std::ostream& out = GetOutputStream();
        out << "\n"
            << kItens << "-item coupon, " << TextoCompleto().size()
            << " bytes of XML; median CPU time per coupon over " << base->second.repeticoes
            << " repetitions:\n";
        for (const auto& [nome, figura] : medianas) {
            out << "  " << std::left << std::setw(22) << nome << std::right << std::fixed
                << std::setprecision(1) << std::setw(10) << figura.cpu << " us   " << std::setprecision(2)
                << figura.cpu / base->second.cpu << " x libxml2\n";
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    xmlInitParser();
    RazaoReporter reporter;
    const int codigo = RodaBenchmarks(argc, argv, reporter);
    xmlCleanupParser();
    return codigo;
}
