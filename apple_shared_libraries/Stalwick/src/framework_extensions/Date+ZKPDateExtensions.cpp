/*
 * Turns moments into calendar days and back, shifts and compares them, and writes them as text.
 * Most operations read the date's fields through a shared calendar, overwrite the time of day and
 * rebuild a date, in the same calendar or in another one when the day has to move to a different
 * zone. The shared calendars are created once, on first use; the current one is moved to the
 * system zone each time it is fetched, so its reference is live and not a snapshot. Text goes
 * through a UTC day formatter kept here or through the shared formatters of ZKPUtilities.
 */
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>

#include "base/Clock.h"
#include "base/DateFormatter.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "utilities/ZKPUtilities.h"

namespace {

struct ExtensionGlobals {
    base::TimeZone utcTimeZone = base::TimeZone::utc();
    base::Calendar currentCalendar = base::Calendar::currentCalendar();
    // Members are initialized in declaration order, and this initializer reads utcTimeZone, so it
    // has to stay below it.
    base::Calendar utcCalendar = [this] {
        base::Calendar calendar = base::Calendar::currentCalendar();
        calendar.setTimeZone(utcTimeZone);
        return calendar;
    }();
};

std::once_flag gOnce;
// Set once under gOnce and never deleted, so references handed out by the shared accessors stay
// valid until the process ends.
ExtensionGlobals* gGlobals = nullptr;

ExtensionGlobals& globals() {
    initializeExtensionGlobals();
    return *gGlobals;
}

// The shared local formatters of ZKPUtilities, moved to the current system zone when it has changed.
const base::DateFormatter& local(const std::shared_ptr<base::DateFormatter>& formatter) {
    base::TimeZone zone = base::TimeZone::systemTimeZone();
    // The zone is set only when it differs, so repeated calls in an unchanged zone leave the
    // formatter as it is.
    if (!(formatter->timeZone() == zone)) formatter->setTimeZone(std::move(zone));
    return *formatter;
}

// The step lock of sameDayNoonUTCWithReceiverCalendar, one per calendar (striped by address).
base::Mutex& stepLockFor(const base::Calendar& calendar) {
    static std::array<base::Mutex, 16> locks;
    // Dropping the low four address bits, which alignment tends to leave equal, spreads calendars
    // over the 16 locks. Two calendars that land on the same lock merely wait for each other.
    return locks[(reinterpret_cast<std::uintptr_t>(&calendar) >> 4) % locks.size()];
}

// NaN marks a moment that could not be built; it passes through later arithmetic and is unequal to
// every date, itself included.
base::Date orNaN(std::optional<base::Date> date) {
    return date.value_or(base::Date(std::numeric_limits<double>::quiet_NaN()));
}

// Copies only year, month and day. The time fields stay unset, so two results compare equal
// exactly when the days do, and a caller can fill in its own time.
base::DateComponents dayOf(const base::Calendar& calendar, base::Date date) {
    const base::DateComponents all = calendar.components(date);
    base::DateComponents day;
    day.year = all.year;
    day.month = all.month;
    day.day = all.day;
    return day;
}

base::Date atTime(const base::Calendar& calendar, base::Date date, int hour, int minute, int second) {
    base::DateComponents c = dayOf(calendar, date);
    c.hour = hour;
    c.minute = minute;
    c.second = second;
    return orNaN(calendar.dateFromComponents(c));
}

}  // namespace

void initializeExtensionGlobals() {
    std::call_once(gOnce, [] { gGlobals = new ExtensionGlobals(); });
}

const base::TimeZone& sharedUTCTimeZone() { return globals().utcTimeZone; }

const base::Calendar& sharedCurrentCalendar() {
    base::Calendar& calendar = globals().currentCalendar;
    base::TimeZone zone = base::TimeZone::systemTimeZone();
    if (!(calendar.timeZone() == zone)) calendar.setTimeZone(std::move(zone));
    return calendar;
}

const base::Calendar& sharedUTCCalendar() { return globals().utcCalendar; }

base::Date startOfDay(base::Date date) { return sharedCurrentCalendar().startOfDay(date); }

base::Date endOfDay(base::Date date) { return atTime(sharedCurrentCalendar(), date, 23, 59, 59); }

base::Date noon(base::Date date) { return atTime(sharedCurrentCalendar(), date, 12, 0, 0); }

base::Date sameDayNoonUTC(base::Date date) {
    // At 23:30 on 5 March in UTC-5 it is already 04:30 on 6 March in UTC; the local fields are
    // read first, so the result is 5 March 12:00 UTC.
    return sameDayNoonUTCWithReceiverCalendar(date, sharedCurrentCalendar());
}

base::Date sameDayNoonUTCWithUTC(base::Date date) {
    return sameDayNoonUTCWithReceiverCalendar(date, sharedUTCCalendar());
}

base::Date sameDayNoonUTCWithReceiverCalendar(base::Date date, const base::Calendar& calendar) {
    // Fetched before the step lock is taken, so the one-time creation of the globals never runs
    // while that lock is held.
    const base::Calendar& utc = sharedUTCCalendar();
    std::lock_guard lock(stepLockFor(calendar));
    base::DateComponents c = dayOf(calendar, date);
    // The fields were read in the given calendar and are now interpreted in UTC: the day number
    // carries over, the moment does not.
    c.hour = 12;
    return orNaN(utc.dateFromComponents(c));
}

base::Date sameDayNoonWithTimeZone(base::Date date, const base::TimeZone& timeZone) {
    return sameDayNoonWithReceiverCalendar(date, sharedCurrentCalendar(), timeZone);
}

base::Date sameDayNoonWithReceiverCalendar(base::Date date, const base::Calendar& calendar,
                                           const base::TimeZone& timeZone) {
    base::DateComponents c = dayOf(calendar, date);
    c.hour = 12;
    // A separate calendar is given the target zone; setting it on the shared calendar would change
    // every other user of that calendar.
    base::Calendar target = base::Calendar::currentCalendar();
    target.setTimeZone(timeZone);
    return orNaN(target.dateFromComponents(c));
}

std::int64_t daysFromLocalDateToUTCNoonDate(base::Date date, base::Date utcNoonDate) {
    return daysFromLocalDateToUTCNoonDate(date, utcNoonDate, sharedCurrentCalendar().timeZone());
}

std::int64_t daysFromLocalDateToUTCNoonDate(base::Date date, base::Date utcNoonDate,
                                            const base::TimeZone& timeZone) {
    const double offset = static_cast<double>(timeZone.secondsFromGMT(date));
    // Floor, not truncation, keeps days before 1970 right: one second before the epoch is day -1,
    // while truncation would give day 0. With an offset of +7200, 23:30 UTC becomes 01:30 and
    // counts as the next day.
    const double receiverDay = std::floor((date.timeIntervalSince1970() + offset) / 86400.0);
    // The UTC day of the noon moment, which is the day it stands for; shifted by the offset it would
    // reach the next day in a zone from UTC+12 on.
    const double argumentDay = std::floor(utcNoonDate.timeIntervalSince1970() / 86400.0);
    const double days = receiverDay - argumentDay;
    // A date that is not a number counts no days (converting NaN to an integer is undefined).
    return std::isfinite(days) ? static_cast<std::int64_t>(days) : 0;
}

base::Date dateByAddingDays(base::Date date, std::int64_t days) {
    return dateByAddingDays(date, days, sharedCurrentCalendar());
}

base::Date dateByAddingDaysUTC(base::Date date, std::int64_t days) {
    return dateByAddingDays(date, days, sharedUTCCalendar());
}

base::Date dateByAddingDays(base::Date date, std::int64_t days, const base::Calendar& calendar) {
    return calendar.dateByAddingDays(date, days);
}

base::Date dateByAddingHours(base::Date date, std::int64_t hours) {
    return sharedCurrentCalendar().dateByAddingHours(date, hours);
}

base::Date dateFromPastDays(base::Date date, std::int64_t days) {
    // The step back is taken from midnight in calendar days, not in units of 86,400 seconds, so a
    // day of 23 or 25 hours still counts as one.
    return sharedCurrentCalendar().dateByAddingDays(startOfDay(date), -days);
}

bool isEqualToDateIrrespectiveOfTime(base::Date date, std::optional<base::Date> other) {
    if (!other) return false;
    const base::Calendar& calendar = sharedCurrentCalendar();
    return dayOf(calendar, date) == dayOf(calendar, *other);
}

bool isEqualToTimeIrrespectiveOfDate(base::Date date, std::optional<base::Date> other) {
    if (!other) return false;
    const base::Calendar& calendar = sharedCurrentCalendar();
    const base::DateComponents a = calendar.components(date);
    const base::DateComponents b = calendar.components(*other);
    // Seconds are ignored: 10:15:05 and 10:15:59 on different days are equal here.
    return a.hour == b.hour && a.minute == b.minute;
}

std::weak_ordering compareIrrespectiveOfTime(base::Date date, base::Date other) {
    // Both dates are reduced to their local midnight first, so 08:00 and 20:00 of one day are
    // equivalent. If either midnight is NaN, both comparisons below fail and the result is
    // equivalent as well.
    const double a = startOfDay(date).timeIntervalSince1970();
    const double b = startOfDay(other).timeIntervalSince1970();
    if (a < b) return std::weak_ordering::less;
    if (a > b) return std::weak_ordering::greater;
    return std::weak_ordering::equivalent;
}

bool isToday(base::Date date) { return isEqualToDateIrrespectiveOfTime(date, base::Clock::now()); }

bool isYesterday(base::Date date) {
    return isEqualToDateIrrespectiveOfTime(date, dateFromPastDays(base::Clock::now(), 1));
}

bool isThisYear(base::Date date) {
    const base::Calendar& calendar = sharedCurrentCalendar();
    return calendar.components(date).year == calendar.components(base::Clock::now()).year;
}

namespace {

const base::DateFormatter& utcDayFormatter() {
    // Built on the first call and never destroyed, so it can still be used while other statics are
    // being torn down at exit.
    static const auto* formatter =
        new base::DateFormatter("yyyy-MM-dd", ZKPUtilities::getPOSIXLocale(), base::TimeZone::utc());
    return *formatter;
}

}  // namespace

std::string v3DataServicesTxnDateString(base::Date date) {
    // Written in UTC: the noon moment lies on the local day there, whereas in a zone from UTC+12 on it
    // is already the next day.
    return utcDayFormatter().stringFromDate(sameDayNoonUTC(date));
}

std::string v3DataServicesDayString(base::Date day) { return utcDayFormatter().stringFromDate(day); }

std::string rfc3339DateString(base::Date date) {
    const std::string text = local(ZKPUtilities::rfc3339DateTimeFormatter()).stringFromDate(date);
    // Text of at most 20 characters, such as "2024-03-05T10:00:00Z", has no numeric offset to
    // split. In longer text a colon third from the end means that the offset is already in the
    // wanted form.
    if (text.size() <= 20 || text[text.size() - 3] == ':') return text;
    const std::string_view view(text);
    std::string withColon;
    withColon.reserve(text.size() + 1);
    // Puts the colon before the last two digits: "2024-03-05T10:00:00+0200" becomes
    // "2024-03-05T10:00:00+02:00".
    withColon.append(view.substr(0, text.size() - 2)).append(":").append(view.substr(text.size() - 2));
    return withColon;
}

std::string rfc3339ZuluDateString(base::Date date) {
    return ZKPUtilities::rfc3339ZuluDateTimeFormatter()->stringFromDate(date);
}

std::string rfc3339ZuluDateStringWithMilliseconds(base::Date date) {
    return ZKPUtilities::rfc3339ZuluDateTimeFormatterWithMilliseconds()->stringFromDate(date);
}

base::Date monthsFromStartOfTodayStr(std::string_view months) {
    const std::int64_t n = base::Value(months).integerValue();
    // Counted from local midnight, so the result does not depend on the time of day at which it is
    // called.
    return sharedCurrentCalendar().dateByAddingMonths(startOfDay(base::Clock::now()), n);
}

base::Date firstDayOfMonth(base::Date date) {
    const base::Calendar& calendar = sharedCurrentCalendar();
    base::DateComponents c = dayOf(calendar, date);
    c.day = 1;
    c.hour = 0;
    c.minute = 0;
    c.second = 0;
    return orNaN(calendar.dateFromComponents(c));
}

base::Date firstDayOfMonths(std::int64_t months, base::Date date) {
    const base::Date first = firstDayOfMonth(date);
    // The months are added to day 1, which every month has, so the length of the target month
    // cannot affect the result: from 31 January, one month on gives 1 February.
    return months == 0 ? first : sharedCurrentCalendar().dateByAddingMonths(first, months);
}

base::Date firstDayOfMonthAfterDate(base::Date date) { return firstDayOfMonths(1, date); }

base::Date firstDayOfMonthForMonthsFromStartOfTodayStr(std::string_view months) {
    return firstDayOfMonth(monthsFromStartOfTodayStr(months));
}
