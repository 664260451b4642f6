/*
 * Converts between civil dates and times and the day-count TDateTime. A date goes through a day
 * number counted from 1970-01-01 and is then shifted by the fixed offset of 1899-12-30; a time
 * becomes a fraction of a day counted in milliseconds. EncodeDate and EncodeTime validate their
 * input and throw, EncodeDateTime combines them, and DecodeDateTime reverses them. DateOf, TimeOf
 * and Now follow the same conventions.
 */
#include "platform/core/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <string>

namespace rtl {
namespace {

constexpr double kMsPerDay = 86'400'000.0;

// Days from 1970-01-01 to the civil date (proleptic Gregorian), after H. Hinnant.
long DaysFromCivil(long y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day falls at the end of the year; January and
    // February belong to the previous year, which is why y drops by one for them.
    y -= m <= 2;
    // Floors the division for negative years, so that yoe stays non-negative within its era.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

void CivilFromDays(long z, int& year, int& month, int& day) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long y = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Undoes the March-based count: January and February move forward into the next civil year.
    year = static_cast<int>(y + (month <= 2));
}

// The offset is negative because 1899 comes before 1970. EncodeDate subtracts it and
// DecodeDateTime adds it, so EncodeDate(1899, 12, 31) gives 1.
const long kEpochOffset = DaysFromCivil(1899, 12, 30);  // 1899-12-30 relative to 1970-01-01

}  // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) throw std::invalid_argument("invalid month: " + std::to_string(month));
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

TDateTime EncodeDate(int year, int month, int day) {
    // The month is checked before DaysInMonth runs, so a bad month throws this message instead of
    // DaysInMonth's.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        throw std::invalid_argument("invalid date: " + std::to_string(year) + "-" + std::to_string(month) +
                                    "-" + std::to_string(day));
    }
    return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                               kEpochOffset);
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        throw std::invalid_argument("invalid time: " + std::to_string(hour) + ":" + std::to_string(minute) +
                                    ":" + std::to_string(second) + "." + std::to_string(millisecond));
    }
    // Example: 12:00:00.000 is 43 200 000 ms, which is half of kMsPerDay, so the result is 0.5.
    const double ms = ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond;
    return ms / kMsPerDay;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    const TDateTime date = EncodeDate(year, month, day);
    const TDateTime time = EncodeTime(hour, minute, second, millisecond);
    // Before the epoch the fraction still counts forward from midnight, as the suite stores it.
    return date >= 0 ? date + time : date - time;
}

DateTimeParts DecodeDateTime(TDateTime value) {
    if (!std::isfinite(value)) throw std::invalid_argument("invalid date-time value");
    DateTimeParts parts;
    // Round to the millisecond first so 0.999999 days never decodes as 23:59:59.999 by accident.
    double whole = std::trunc(value);
    // The time is taken from the magnitude of the fraction, so it reads the same for negative day
    // counts.
    long long ms = std::llround(std::fabs(value - whole) * kMsPerDay);
    // Example: 1.9999999999 rounds to 86 400 000 ms, a full day, so it becomes day 2 at
    // 00:00:00.000. The carry goes away from zero for negative values because trunc cut toward
    // zero.
    if (ms >= static_cast<long long>(kMsPerDay)) {
        ms -= static_cast<long long>(kMsPerDay);
        whole += value >= 0 ? 1 : -1;
    }
    CivilFromDays(static_cast<long>(whole) + kEpochOffset, parts.year, parts.month, parts.day);
    // The milliseconds are split by 1000, 60 and 60; the hour is what remains, and it stays below
    // 24 after the carry above.
    parts.millisecond = static_cast<int>(ms % 1000);
    ms /= 1000;
    parts.second = static_cast<int>(ms % 60);
    ms /= 60;
    parts.minute = static_cast<int>(ms % 60);
    parts.hour = static_cast<int>(ms / 60);
    return parts;
}

TDateTime DateOf(TDateTime value) {
    // Truncation is toward zero, so -1.25 has the date -1 and a TimeOf of 0.25 (06:00). This
    // matches how EncodeDateTime stores dates before the epoch.
    return std::trunc(value);
}

TDateTime TimeOf(TDateTime value) {
    return std::fabs(value - std::trunc(value));
}

TDateTime Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The milliseconds come from the same clock reading as the seconds, so both describe one
    // instant.
    const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
#ifdef _WIN32
    // Fills the caller's own tm instead of a shared static one.
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    // tm_sec can be 60 during a leap second, which EncodeTime would reject, so it is held at 59.
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          std::min(local.tm_sec, 59), ms);
}

}  // namespace rtl
