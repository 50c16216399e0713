#pragma once

#include <QDateTime>

// Date-times as the records hold them: days since 30 Dec 1899, the time of
// day as a fraction. They count the date and the clock time as given,
// whatever the local time zone makes of them (a midnight skipped by a
// daylight-saving change too).
double DateTimeToDouble(const QDateTime& dt);
// In UTC, which has no skipped or repeated hours.
QDateTime DoubleToDateTime(double value);
