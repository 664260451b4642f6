/*
 * Works on TDateTime values whose whole part is the date and whose fraction is the time of day.
 * The routines based on now split rtl::Now with trunc. The month routines rebuild the date from
 * its decoded parts and keep the original fraction.
 */
#include <cmath>

#include "data/util/Library.h"

namespace util {
namespace {

// The date of (year, month, day) with the time of day of `value` kept.
rtl::TDateTime WithTimeOf(rtl::TDateTime value, int year, int month, int day) {
    const rtl::TDateTime date = rtl::EncodeDate(year, month, day);
    const double time = std::fabs(value - std::trunc(value));
    // The fraction is kept as a magnitude and takes the date's sign, so a date of -10 with 0.25 of
    // a day gives -10.25.
    return date < 0 ? date - time : date + time;
}

}  // namespace

rtl::TDateTime DataAtual() {
    return std::trunc(rtl::Now());
}

rtl::TDateTime HoraAtual() {
    const rtl::TDateTime now = rtl::Now();
    return now - std::trunc(now);
}

rtl::TDateTime PrimeiroDiaMes(rtl::TDateTime value) {
    const rtl::DateTimeParts parts = rtl::DecodeDateTime(value);
    return WithTimeOf(value, parts.year, parts.month, 1);
}

rtl::TDateTime UltimoDiaMes(rtl::TDateTime value) {
    const rtl::DateTimeParts parts = rtl::DecodeDateTime(value);
    return WithTimeOf(value, parts.year, parts.month, rtl::DaysInMonth(parts.year, parts.month));
}

bool AnoBissexto(rtl::TDateTime value) {
    return rtl::IsLeapYear(rtl::DecodeDateTime(value).year);
}

}  // namespace util
