#include "DateTimes.h"

#include <algorithm>
#include <cmath>

namespace {
// 30 Dec 1899, a constant rather than a dynamically made object: other
// units' constants are computed through these functions.
constexpr QDate kDateBase = QDate::fromJulianDay(2415019);
constexpr double kMsPerDay = 86400000.0;
} // namespace

double DateTimeToDouble(const QDateTime& dt)
{
    // The date and clock time as given: a local time that the zone skips is
    // not valid as a moment, yet it still names its day and time.
    const QDate date = dt.date();
    if (!date.isValid())
        return 0;
    const qint64 days = kDateBase.daysTo(date);
    const double frac = dt.time().msecsSinceStartOfDay() / kMsPerDay;
    // Before the base day the fraction still counts forward from midnight.
    return days >= 0 ? days + frac : days - frac;
}

QDateTime DoubleToDateTime(double value)
{
    const double whole = std::trunc(value);
    const double frac = std::fabs(value - whole);
    const qint64 ms = std::llround(frac * kMsPerDay);
    QDate date = kDateBase.addDays(static_cast<qint64>(whole));
    QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::min<qint64>(ms, qint64(kMsPerDay) - 1)));
    return QDateTime(date, time, Qt::UTC);
}
