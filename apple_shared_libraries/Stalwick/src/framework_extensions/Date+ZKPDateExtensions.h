#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Calendar.h"
#include "base/Date.h"
#include "base/TimeZone.h"

// Extensions of the date type. Accounting dates are calendar days held as 12:00:00 UTC of the day (the
// UTC-noon day model). A local moment becomes a day once, through sameDayNoonUTC; a held day is never
// converted again: days are added to it with dateByAddingDaysUTC, and it is written (v3DataServicesDayString)
// and shown from its UTC day, so that every zone from UTC−12 to UTC+14 reads back the day it stored.
//
// "The shared current calendar" is the user's calendar in the system time zone; it follows changes of the
// system zone. A moment a calendar cannot build gives a NaN date.

// Creates the shared calendars once; safe against concurrent first calls. Every operation below that uses
// a shared calendar calls it first.
void initializeExtensionGlobals();
const base::TimeZone& sharedUTCTimeZone();
const base::Calendar& sharedCurrentCalendar();
const base::Calendar& sharedUTCCalendar();

// 00:00:00, 23:59:59 and 12:00:00 of the date's local day.
base::Date startOfDay(base::Date date);
base::Date endOfDay(base::Date date);
base::Date noon(base::Date date);

// The date's local day at 12:00 UTC.
base::Date sameDayNoonUTC(base::Date date);
// The date's UTC day at 12:00 UTC.
base::Date sameDayNoonUTCWithUTC(base::Date date);
// The date's day in the calendar at 12:00 UTC; holds the calendar's step lock throughout.
base::Date sameDayNoonUTCWithReceiverCalendar(base::Date date, const base::Calendar& calendar);
// The date's local day at 12:00 in the zone.
base::Date sameDayNoonWithTimeZone(base::Date date, const base::TimeZone& timeZone);
// The date's day in the calendar at 12:00 in the zone.
base::Date sameDayNoonWithReceiverCalendar(base::Date date, const base::Calendar& calendar,
                                           const base::TimeZone& timeZone);

// Whole days from the UTC-noon day to the date's day in the zone (the shared current calendar's zone when
// not given): positive when the date lies later. The date's day is read with the zone's offset at `date`;
// the UTC-noon date stands for its UTC day.
std::int64_t daysFromLocalDateToUTCNoonDate(base::Date date, base::Date utcNoonDate);
std::int64_t daysFromLocalDateToUTCNoonDate(base::Date date, base::Date utcNoonDate,
                                            const base::TimeZone& timeZone);

// Days added keeping the time of day in the shared current calendar, the shared UTC calendar or the
// given calendar; hours of elapsed time.
base::Date dateByAddingDays(base::Date date, std::int64_t days);
base::Date dateByAddingDaysUTC(base::Date date, std::int64_t days);
base::Date dateByAddingDays(base::Date date, std::int64_t days, const base::Calendar& calendar);
base::Date dateByAddingHours(base::Date date, std::int64_t hours);
// The start of the day `days` days before the date's day.
base::Date dateFromPastDays(base::Date date, std::int64_t days);

// Same year, month and day (same hour and minute) in the shared current calendar; false without a date.
bool isEqualToDateIrrespectiveOfTime(base::Date date, std::optional<base::Date> other);
bool isEqualToTimeIrrespectiveOfDate(base::Date date, std::optional<base::Date> other);
// Ordering of the two local days.
std::weak_ordering compareIrrespectiveOfTime(base::Date date, base::Date other);
bool isToday(base::Date date);
bool isYesterday(base::Date date);
bool isThisYear(base::Date date);

// The service's transaction-date text "yyyy-MM-dd" of a moment's local day. For a held day it is the next
// day from UTC+12 on; a held day is written with v3DataServicesDayString.
std::string v3DataServicesTxnDateString(base::Date date);
// The day writer: "yyyy-MM-dd" of a held day's UTC day, the same text in every zone.
std::string v3DataServicesDayString(base::Date day);
// "yyyy-MM-dd'T'HH:mm:ssZ" in the local zone with a colon in the offset ("+02:00").
std::string rfc3339DateString(base::Date date);
// "yyyy-MM-dd'T'HH:mm:ss'Z'" and "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'" in UTC.
std::string rfc3339ZuluDateString(base::Date date);
std::string rfc3339ZuluDateStringWithMilliseconds(base::Date date);

// The start of today plus the text's leading integer (0 without one) of months.
base::Date monthsFromStartOfTodayStr(std::string_view months);
// 00:00 of the first day of the date's month, moved by `months` months.
base::Date firstDayOfMonth(base::Date date);
base::Date firstDayOfMonths(std::int64_t months, base::Date date);
base::Date firstDayOfMonthAfterDate(base::Date date);
base::Date firstDayOfMonthForMonthsFromStartOfTodayStr(std::string_view months);
