#pragma once

// Date-time as the suite stores and exchanges it: a day count whose integer
// part counts days from 30 December 1899 and whose fraction is the time of day.
// Conversions are exact to the millisecond.

namespace rtl {

using TDateTime = double;

struct DateTimeParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Throw std::invalid_argument naming the bad value.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond = 0);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond = 0);

// Also handles dates before 1899-12-30 (negative day counts, time in the fraction's magnitude).
DateTimeParts DecodeDateTime(TDateTime value);

// Whole days of the value (the date alone) and its time of day.
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// The current local date and time.
TDateTime Now();

}  // namespace rtl
