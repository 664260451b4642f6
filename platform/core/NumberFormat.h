#pragma once

#include <string>

#include "platform/core/DateTime.h"

// Number and date texts as the suite's Windows programs write them under the
// Brazilian regional settings (platform/core/Regional.h). Record digests and
// value cuts depend on these exact texts, so the rules are spelled out here
// rather than left to the C++ locale.
namespace rtl {

// General format: 15 significant digits, "," as decimal separator, no
// thousands separator, no trailing zeros, no separator for whole values.
// Scientific ("1,5E-6", "1,23456789012346E17") only when more than 15 integer
// digits are needed or the magnitude is below 0.00001. "NAN", "INF", "-INF".
std::string FloatToStr(double value);

// Delphi-style masks: "0" digit, "#" optional digit, "." decimal point, ","
// thousands separators (anywhere in the integer part), "E+"/"E-"/"e+"/"e-"
// scientific, "'...'" and "\"...\"" literal text, ";" separates the positive,
// negative and zero sections. The mask's "." and "," come out as the regional
// "," and "." respectively. The value is first taken to 15 significant digits
// (its shortest faithful decimal form) and then rounded half away from zero,
// so 2.675 with "0.00" gives "2,68" as the person who typed it expects. A value
// that rounds to zero never shows a minus sign. An empty mask, and a value of
// 1E18 or more in a mask without exponent, give FloatToStr.
std::string FormatFloat(const std::string& mask, double value);

// Regional conversion: optional blanks around, optional sign, digits with ","
// as decimal separator, optional exponent ("1,5E-3"). No thousands separators,
// and "." is not a decimal separator. False (value untouched) on anything else.
bool TryStrToFloat(const std::string& text, double& value);

// As TryStrToFloat; throws std::invalid_argument
// "'<text>' não é um valor de ponto flutuante válido" on failure.
double StrToFloat(const std::string& text);

// Delphi-style date-time format: d dd ddd dddd ddddd dddddd, m mm mmm mmmm
// (minutes when right after an hour token), yy yyyy, h hh, n nn, s ss, z zzz,
// t tt, c; "/" and ":" give the regional separators; quoted text is literal;
// every other character is copied. Letters are matched without regard to case.
std::string FormatDateTime(const std::string& format, TDateTime value);

// "dd/mm/yyyy", then " hh:nn:ss" unless the time part is exactly zero.
std::string DateTimeToStr(TDateTime value);

}  // namespace rtl
