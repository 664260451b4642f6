#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sat/escpos/FiscalPosPrinterTypes.h"

// The command line of the extrato tool, parsed and checked; nothing is opened here.

namespace extratotool {

enum class Forma { Resumido, Completo, Cancelamento };

struct OpcoesExtrato {
    bool ajuda = false;
    Forma forma = Forma::Resumido;
    std::string cfe;
    std::string cancelamento;
    std::string porta;
    std::string pdf;
    std::string html;
    sat::TFiscalPosPrinterModelo modelo = sat::TFiscalPosPrinterModelo::ppEscPosEpson;
    int colunas = 48;
    sat::TFiscalPosPaginaCodigo paginaDeCodigo = sat::TFiscalPosPaginaCodigo::pc850;
};

// Throws std::invalid_argument with a message that names the wrong argument.
OpcoesExtrato LerOpcoes(const std::vector<std::string>& argumentos);

extern const char* const kUso;

}  // namespace extratotool
