#pragma once
// The data modules the monitor owns for its whole run, in the order they are
// created. Members are destroyed in the reverse order, so the connection
// (first) closes last and the fiscal module (last) goes first.

#include <memory>

#include "data/modules/DataModules.h"
#include "data/settings/FuncoesPAF.h"
#include "issuing/empresa/ConfigEmpresa.h"
#include "issuing/fiscal/DmFiscal.h"
#include "records/auxiliares/DmAuxiliar.h"
#include "records/auxiliares/DmClientes.h"
#include "records/auxiliares/DmPosto.h"
#include "records/produtos/DmProdutos.h"
#include "records/zarvell/DmZarvell.h"

namespace monitor {

struct ModulosMonitor {
    std::unique_ptr<db::DataModules> dados;  // TDmConexao and the terminal settings
    // Stands in for the terminal settings when their start-up step failed (the
    // error was shown); the modules below always have settings to read.
    std::unique_ptr<settings::TFuncoesPAF> pafecfVazio;
    std::unique_ptr<records::TDmZarvell> zarvell;
    std::unique_ptr<records::TDmAuxiliar> auxiliar;
    std::unique_ptr<records::TDmPosto> posto;
    std::unique_ptr<records::TDmClientes> clientes;
    std::unique_ptr<records::TDmProdutos> produtos;
    std::unique_ptr<issuing::TDmFiscal> fiscal;
    // The current company's settings, loaded at every showing (CarregaDadosEmpresa).
    issuing::TConfigEmpresa config;

    // The context the modules were made in (the program's): their connection, company, boxes.
    db::Contexto& Ctx() const { return zarvell->ctx; }
    settings::TFuncoesPAF& PAFECF() { return dados && dados->PAFECF ? *dados->PAFECF : *pafecfVazio; }
};

}  // namespace monitor
