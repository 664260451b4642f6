/*
 * Reopens a record set on new SQL text with its named parameters and reports whether any row came
 * back.
 */
#include "records/common/Recarga.h"

namespace records {

bool Recarrega(db::TClientDataSet& dataSet, db::TSQLQuery& query, const std::vector<std::string>& linhas,
               std::initializer_list<std::pair<const char*, db::Value>> parametros) {
    dataSet.Close();
    // Clearing first means FetchParams builds the list from the new text only.
    dataSet.Params().Clear();
    query.Close();
    query.SetSQL(linhas);
    dataSet.FetchParams();
    for (const auto& [nome, valor] : parametros) dataSet.ParamByName(nome).SetValue(valor);
    dataSet.Open();
    return dataSet.RecordCount() > 0;
}

}  // namespace records
