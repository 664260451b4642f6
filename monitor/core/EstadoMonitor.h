#pragma once
// What MonitorSAT keeps between its calls (private to monitor/core).

#include <cstdint>
#include <filesystem>

#include "issuing/importacao/ImportacaoPedido.h"
#include "issuing/recuperacao/RecuperacaoSAT.h"
#include "issuing/retorno/RegistroSAT.h"
#include "monitor/core/ModulosMonitor.h"
#include "monitor/core/MonitorSAT.h"

namespace monitor {

struct MonitorSAT::Estado {
    Estado(ModulosMonitor& m, std::filesystem::path pasta, VisorMonitor& v, OpcoesMonitor o)
        : modulos(m),
          pastaPrograma(std::move(pasta)),
          visor(v),
          opcoes(o),
          registro(*m.zarvell, pastaPrograma),
          importacao(*m.zarvell, o.esperaAntesDeApagar, &registro),
          recuperacao(*m.zarvell, *m.fiscal, registro,
                      [&v](const std::string& linha) { v.AdicionaLinha(linha); }) {}

    ModulosMonitor& modulos;
    std::filesystem::path pastaPrograma;
    VisorMonitor& visor;
    OpcoesMonitor opcoes;
    issuing::TRegistroSAT registro;
    issuing::TImportacaoPedido importacao;
    // Settles the sales a stop left between the SAT device and the records.
    issuing::TRecuperacaoSAT recuperacao;
    std::int32_t sIDPedido = 0;
};

}  // namespace monitor
