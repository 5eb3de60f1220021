#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "base/Date.h"
#include "base/Locale.h"
#include "base/SequenceChecker.h"
#include "base/TimeZone.h"

namespace base {

// Calendar fields of a moment; absent fields are not set. Months count from 1, weekdays from 1 (Sunday).
struct DateComponents {
    std::optional<std::int64_t> year;
    std::optional<std::int64_t> month;
    std::optional<std::int64_t> day;
    std::optional<std::int64_t> hour;
    std::optional<std::int64_t> minute;
    std::optional<std::int64_t> second;
    std::optional<std::int64_t> nanosecond;
    std::optional<std::int64_t> weekday;

    bool operator==(const DateComponents&) const = default;
};

// The Gregorian calendar in a time zone. Every operation locks the calendar, so one calendar may be
// shared between threads.
class Calendar {
public:
    // The system time zone and the current locale.
    Calendar();
    Calendar(TimeZone timeZone, Locale locale);
    Calendar(const Calendar& other);
    Calendar& operator=(const Calendar& other);
    ~Calendar();

    // A new calendar with the system time zone and the current locale.
    static Calendar currentCalendar();

    TimeZone timeZone() const;
    void setTimeZone(TimeZone timeZone);
    Locale locale() const;
    void setLocale(Locale locale);

    // The moment of the components in the calendar's zone. Missing fields count as the start of their
    // range (year 1, month 1, day 1, 00:00:00); weekday is ignored. Values outside their range roll
    // over: month 0 is December of the year before, 31 February runs into March, hour 25 is 01:00 of
    // the next day. Absent when the fields cannot be brought to a moment.
    std::optional<Date> dateFromComponents(const DateComponents& components) const;
    // Every field of the moment in the calendar's zone.
    DateComponents components(Date date) const;

    // The moment moved by whole days or months keeping the local time of day (a month step ends on the
    // last day of a shorter month), or by hours of elapsed time.
    Date dateByAddingDays(Date date, std::int64_t days) const;
    Date dateByAddingMonths(Date date, std::int64_t months) const;
    Date dateByAddingHours(Date date, std::int64_t hours) const;
    // The first moment of the moment's day.
    Date startOfDay(Date date) const;
    // Whole days from one moment to another: the most days that can be added to `from` without passing
    // `to` (negative when `to` lies earlier). Days of 23 or 25 hours count as one.
    std::int64_t daysBetween(Date from, Date to) const;

private:
    struct Impl;
    mutable base::Mutex mutex_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace base
