#include "records/common/ColumnTable.h"

#include <stdexcept>

namespace records {

void DeclareFields(db::TClientDataSet& dataSet, std::span<const Column> columns) {
    if (dataSet.Active() || dataSet.FieldCount() != 0)
        throw std::logic_error("DeclareFields: " + dataSet.Name() + " must be closed and without fields");
    for (const Column& column : columns)
        dataSet.AddField(column.name, column.type, column.size, column.flags).SetRequired(column.required);
}

}  // namespace records
