#pragma once

#include <string>

#include "data/recordset/ClientDataSet.h"

namespace db {

// The record digest stored in MD5REGISTRO: MD5Texto of the current record's
// fields in their defined order (MD5REGISTRO, COO_1 and CCF_1 left out), each
// as text by its type: strings trimmed of blanks and control characters;
// 32-bit integers in decimal; floats, currency and FMT BCD in the general
// format with the regional ","; dates and times as DateTimeToStr; nulls as
// "", "0", "0" and day zero respectively; every other type adds nothing.
// Other programs verify these digests, so the text is built exactly so.
std::string TextoMD5Registro(const TClientDataSet& dataSet);
std::string CalculaMD5Registro(const TClientDataSet& dataSet);

}  // namespace db
