#pragma once
// What MonitorSAT keeps between its calls (private to monitor/core).

#include <cstdint>
#include <filesystem>
#include <string>

#include "issuing/caixa/TravaCaixa.h"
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
                      [&v](const std::string& linha) { v.AdicionaLinha(linha); }),
          trava(m.Ctx().conexao->Params()) {}

    ModulosMonitor& modulos;
    std::filesystem::path pastaPrograma;
    VisorMonitor& visor;
    OpcoesMonitor opcoes;
    issuing::TRegistroSAT registro;
    issuing::TImportacaoPedido importacao;
    // Settles the sales a stop left between the SAT device and the records.
    issuing::TRecuperacaoSAT recuperacao;
    // This monitor's hold on its terminal: nothing is imported, recovered or
    // sent without it.
    issuing::TTravaCaixa trava;
    // What the last refusal said, shown once until it changes.
    std::string caixaOcupado;
    // The error that stopped the last start-up: a retry by the timer that
    // meets it again shows no second box.
    std::string erroInicio;
    std::int32_t sIDPedido = 0;
    // The last cycle ran a sale of a new file to its end: a sale waiting to be sent again goes
    // before the next file, so that files arriving every minute do not keep it waiting for ever.
    bool arquivoNoCicloAnterior = false;
};

}  // namespace monitor
