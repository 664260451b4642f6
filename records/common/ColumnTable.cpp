/*
 * Declares a record set's fields from its column table and binds one table's query, provider and
 * record set in the order they need.
 */
#include "records/common/ColumnTable.h"

#include <stdexcept>

namespace records {

void DeclareFields(db::TClientDataSet& dataSet, std::span<const Column> columns) {
    // Refuses an open set or one that already has fields, so no field is declared twice.
    if (dataSet.Active() || dataSet.FieldCount() != 0)
        throw std::logic_error("DeclareFields: " + dataSet.Name() + " must be closed and without fields");
    for (const Column& column : columns)
        dataSet.AddField(column.name, column.type, column.size, column.flags).SetRequired(column.required);
}

void Liga(const db::Contexto& ctx, db::TSQLQuery& query, db::TDataSetProvider& provider,
          db::TClientDataSet& dataSet, const char* table, std::span<const Column> columns,
          const std::vector<std::string>& sql) {
    query.SetConnection(ctx.conexao);
    query.SetSQL(sql);
    // Captures the pointer, not a copy, so `table` must stay valid for as long as the provider can
    // call this.
    provider.OnGetTableName = [table] { return std::string(table); };
    dataSet.SetProvider(&provider);
    DeclareFields(dataSet, columns);
}

}  // namespace records
