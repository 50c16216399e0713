#pragma once

#include "uDM.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

// A day as a record date, at midnight.
inline double RecordDate(const QDate& date)
{
    return DateTimeToDouble(QDateTime(date, QTime(0, 0)));
}

inline double RecordDate(int year, int month, int day)
{
    return RecordDate(QDate(year, month, day));
}

// Today as a record date, without a time of day.
inline double TodayAsRecordDate()
{
    return RecordDate(QDate::currentDate());
}
