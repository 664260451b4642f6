#pragma once
// The hub's status page: plain HTML with its own style, no scripts, nothing
// loaded from elsewhere.

#include <map>
#include <string>

#include "tools/sat-hub/EstatisticasHub.h"

namespace sathub {

struct DadosStatus {
    std::string respostaStatus;  // ConsultarStatusOperacional's line, or empty
    std::string quandoStatus;    // when it was asked (UTC)
    std::string avisoStatus;     // why there is none, when there is none
    int fila = 0;
    int filaMaxima = 0;
    std::string agora;
    std::map<int, ContagemCaixa> caixas;
};

std::string PaginaStatus(const DadosStatus& dados);

// Text made safe inside HTML.
std::string EscapaHtml(const std::string& texto);

}  // namespace sathub
