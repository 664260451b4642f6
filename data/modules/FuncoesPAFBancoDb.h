#pragma once

#include "data/recordset/Contexto.h"
#include "data/settings/FuncoesPAF.h"

namespace db {

class TClientDataSet;

// The database needs of TFuncoesPAF::LeArquivoINI served by ctx's connection:
// the first CONFIG_PDV row, ContaBicos, and the in-memory nozzle table
// `tabelaBicos` (made by CriaTabelaBicos). Neither is owned; both must outlive
// the settings object.
settings::FuncoesPAFBanco BancoFuncoesPAF(const Contexto& ctx, TClientDataSet& tabelaBicos);

}  // namespace db
