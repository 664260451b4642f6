#pragma once
// The record digest of a stored row, built here from the digest rules alone:
// every column of the table in its order except MD5REGISTRO; texts trimmed;
// integers in decimal ("0" for null); doubles with 15 significant digits, ","
// as decimal separator and no trailing zeros ("0" for null); timestamps as
// dd/mm/yyyy and, unless the time is midnight, a blank and hh:nn:ss (null is
// 30/12/1899). Tests keep to plain ASCII texts and values without exponent.

#include <string>

#include "data/recordset/Connection.h"

std::string DigestoManual(db::Connection& connection, const std::string& tabela, int id);
