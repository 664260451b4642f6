/*
 * Checks records::DeclareFields, which adds one field to a record set for each entry of a
 * records::Column array, in array order, copying name, type, width, provider flags and required
 * mark. A string field declared this way cuts assigned text to its width. Declaring a second time
 * on a record set that already has fields throws std::logic_error.
 */
#include "records/common/ColumnTable.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using T = db::TFieldType;

// The three columns cover the flag values kKey, kWritten and kJoined, and only the key is
// required; NOME's width of 5 is what the truncation test relies on.
const records::Column kColumns[] = {
    {"ID", T::ftInteger, 0, records::kKey, true},
    {"NOME", T::ftString, 5, records::kWritten, false},
    {"COO_1", T::ftInteger, 0, records::kJoined, false},
};

TEST(ColumnTable, DeclaresEveryColumnInOrderWithItsTypeWidthFlagsAndRequiredMark) {
    db::TClientDataSet cds("CdsTeste");
    records::DeclareFields(cds, kColumns);
    ASSERT_EQ(cds.FieldCount(), 3);
    // Field i is compared with column i, so the declared order must match the array order as well
    // as the names.
    for (int i = 0; i < 3; ++i) {
        const db::TField& f = cds.Field(i);
        EXPECT_EQ(f.FieldName(), kColumns[i].name);
        EXPECT_EQ(f.DataType(), kColumns[i].type);
        EXPECT_EQ(f.Size(), kColumns[i].size);
        EXPECT_EQ(f.ProviderFlags(), kColumns[i].flags);
        EXPECT_EQ(f.Required(), kColumns[i].required);
    }
}

TEST(ColumnTable, TextIsCutToTheColumnWidthOnAssignment) {
    db::TClientDataSet cds("CdsTeste");
    records::DeclareFields(cds, kColumns);
    // The fields are declared first, then the data set is created and a row appended, so a value
    // can be written to NOME.
    cds.CreateDataSet();
    cds.Append();
    // Eight characters go into a field 5 wide, so only the first five, ABCDE, remain.
    cds.FieldByName("NOME").SetAsString("ABCDEFGH");
    EXPECT_EQ(cds.FieldByName("NOME").AsString(), "ABCDE");
}

TEST(ColumnTable, RefusesARecordSetThatAlreadyHasFields) {
    db::TClientDataSet cds("CdsTeste");
    records::DeclareFields(cds, kColumns);
    // The first call has already added three fields, so the second call is refused rather than
    // adding duplicates.
    EXPECT_THROW(records::DeclareFields(cds, kColumns), std::logic_error);
}

}  // namespace
