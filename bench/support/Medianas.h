#pragma once
// How every Google Benchmark program of this project reports: each benchmark runs five times unless
// the command line asks otherwise (--benchmark_repetitions=N), the console lists the repetitions,
// and a closing table gives their medians, computed by Mediana like the other timing programs'.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <iomanip>
#include <iostream>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/Mediana.h"

class ReporterDeMedianas : public benchmark::ConsoleReporter {
  public:
    struct Figura {
        double real = 0;  // per iteration, in the benchmark's unit
        double cpu = 0;
        std::size_t repeticoes = 0;
        const char* unidade = "";
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> repeticoes;
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            repeticoes.push_back(run);
            Amostras& a = amostras_[run.run_name.str()];
            a.real.push_back(run.GetAdjustedRealTime());
            a.cpu.push_back(run.GetAdjustedCPUTime());
            a.unidade = benchmark::GetTimeUnitString(run.time_unit);
        }
        // The library's own aggregates are left out: the medians are this report's.
        if (!repeticoes.empty()) ConsoleReporter::ReportRuns(repeticoes);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        if (amostras_.empty()) return;
        std::ostream& out = GetOutputStream();
        out << "\nmedians (real / CPU per iteration):\n";
        for (const auto& [nome, f] : Medianas()) {
            out << "  " << std::left << std::setw(40) << nome << std::right << std::fixed
                << std::setprecision(2) << std::setw(12) << f.real << " / " << std::setw(12) << f.cpu << " "
                << f.unidade << "  (" << f.repeticoes << (f.repeticoes == 1 ? " run)\n" : " repetitions)\n");
        }
    }

    // Each benchmark's medians so far, by its full name ("BM_X/arg:1").
    std::map<std::string, Figura> Medianas() const {
        std::map<std::string, Figura> figuras;
        for (const auto& [nome, a] : amostras_)
            figuras[nome] = {Mediana(a.real), Mediana(a.cpu), a.real.size(), a.unidade};
        return figuras;
    }

  private:
    struct Amostras {
        std::vector<double> real;
        std::vector<double> cpu;
        const char* unidade = "";
    };
    std::map<std::string, Amostras> amostras_;
};

// The body of a benchmark program's main: five repetitions unless asked otherwise, reported by
// `reporter` (a ReporterDeMedianas of the program's own when it adds figures of its own).
inline int RodaBenchmarks(int argc, char** argv, ReporterDeMedianas& reporter) {
    std::vector<char*> argumentos;
    for (int i = 0; i < argc; ++i) {
        const std::string_view a(argv[i]);
        // The medians are taken from every repetition, which these options would keep from the report.
        if (a.starts_with("--benchmark_report_aggregates_only") ||
            a.starts_with("--benchmark_display_aggregates_only")) {
            std::cerr << "ignored: " << a << " (the medians below are taken from every repetition)\n";
            continue;
        }
        argumentos.push_back(argv[i]);
    }
    std::string cinco = "--benchmark_repetitions=5";
    if (std::none_of(argumentos.begin(), argumentos.end(), [](const char* a) {
            return std::string_view(a).starts_with("--benchmark_repetitions");
        }))
        argumentos.push_back(cinco.data());
    int n = static_cast<int>(argumentos.size());
    argumentos.push_back(nullptr);
    benchmark::Initialize(&n, argumentos.data());
    if (benchmark::ReportUnrecognizedArguments(n, argumentos.data())) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

inline int RodaBenchmarks(int argc, char** argv) {
    ReporterDeMedianas reporter;
    return RodaBenchmarks(argc, argv, reporter);
}
