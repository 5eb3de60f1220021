/*
 * Does date arithmetic in a time zone and locale by driving one ICU Gregorian calendar per object.
 * That calendar is working storage: even const methods set its time and fields, so each of them
 * holds the mutex throughout and sets the moment afresh, relying on nothing left by an earlier
 * call. ICU counts in milliseconds, so finer fractions of a second are split off beforehand and
 * added back where the result should keep them.
 */
#include "base/Calendar.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/Error.h"

namespace base {

struct Calendar::Impl {
    TimeZone timeZone;
    Locale locale;
    std::unique_ptr<icu::Calendar> calendar;

    Impl(TimeZone zone, Locale loc) : timeZone(std::move(zone)), locale(std::move(loc)) { rebuild(); }

    // ICU's calendar takes ownership of the released zone. The member is replaced only after
    // creation succeeded. Lenient mode lets fields outside their range roll over instead of
    // failing.
    void rebuild() {
        UErrorCode status = U_ZERO_ERROR;
        auto id = icu::UnicodeString::fromUTF8(timeZone.identifier());
        std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
        auto cal = std::make_unique<icu::GregorianCalendar>(zone.release(), icu::Locale(locale.identifier().c_str()),
                                                             status);
        if (U_FAILURE(status)) throw InternalInconsistency("Calendar could not be created!");
        cal->setLenient(true);
        calendar = std::move(cal);
    }
};

namespace {

// A moment as whole ICU milliseconds and the seconds left below them.
struct Split {
    UDate millis;
    double rest;
};

// Rounds down and not towards zero, so the rest is an offset forward in time before 1970 too:
// -0.0005 s becomes -1 ms and a rest of 0.0005 s.
Split split(Date date) {
    double seconds = date.timeIntervalSince1970();
    double millis = std::floor(seconds * 1000.0);
    return {millis, seconds - millis / 1000.0};
}

Date join(UDate millis, double rest) { return Date(millis / 1000.0 + rest); }

bool fitsInt32(std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

}  // namespace

Calendar::Calendar() : Calendar(TimeZone::systemTimeZone(), Locale::currentLocale()) {}

Calendar::Calendar(TimeZone timeZone, Locale locale)
    : impl_(std::make_unique<Impl>(std::move(timeZone), std::move(locale))) {}

Calendar::Calendar(const Calendar& other) {
    std::lock_guard lock(other.mutex_);
    // The copy gets an ICU calendar and a mutex of its own, so the two objects can be used from
    // different threads without sharing state.
    impl_ = std::make_unique<Impl>(other.impl_->timeZone, other.impl_->locale);
}

Calendar& Calendar::operator=(const Calendar& other) {
    if (this == &other) return *this;
    // Takes both locks without risk of deadlock when two threads assign in opposite directions.
    // Self-assignment has to return earlier, since it would lock the same mutex twice.
    std::scoped_lock lock(mutex_, other.mutex_);
    impl_ = std::make_unique<Impl>(other.impl_->timeZone, other.impl_->locale);
    return *this;
}

Calendar::~Calendar() = default;

Calendar Calendar::currentCalendar() { return Calendar(); }

TimeZone Calendar::timeZone() const {
    std::lock_guard lock(mutex_);
    return impl_->timeZone;
}

void Calendar::setTimeZone(TimeZone timeZone) {
    std::lock_guard lock(mutex_);
    impl_->timeZone = std::move(timeZone);
    impl_->rebuild();
}

Locale Calendar::locale() const {
    std::lock_guard lock(mutex_);
    return impl_->locale;
}

void Calendar::setLocale(Locale locale) {
    std::lock_guard lock(mutex_);
    impl_->locale = std::move(locale);
    impl_->rebuild();
}

std::optional<Date> Calendar::dateFromComponents(const DateComponents& c) const {
    // Absent fields default to midnight on 1 January of year 1.
    std::int64_t fields[] = {c.year.value_or(1), c.month.value_or(1), c.day.value_or(1),
                             c.hour.value_or(0), c.minute.value_or(0), c.second.value_or(0)};
    for (auto v : fields)
        if (!fitsInt32(v)) return std::nullopt;
    // Month 1 becomes 0. Month 13 becomes 12, which lenient mode turns into January of the
    // following year. The subtraction is done in 64 bits, so the smallest 32-bit month does not
    // wrap before it is refused.
    if (--fields[1] < INT32_MIN) return std::nullopt;  // ICU counts months from 0
    std::lock_guard lock(mutex_);
    auto& cal = *impl_->calendar;
    // Fields left from earlier use, such as a weekday, could otherwise influence how the new ones
    // are resolved.
    cal.clear();
    cal.set(UCAL_YEAR, static_cast<int32_t>(fields[0]));
    cal.set(UCAL_MONTH, static_cast<int32_t>(fields[1]));
    cal.set(UCAL_DATE, static_cast<int32_t>(fields[2]));
    cal.set(UCAL_HOUR_OF_DAY, static_cast<int32_t>(fields[3]));
    cal.set(UCAL_MINUTE, static_cast<int32_t>(fields[4]));
    cal.set(UCAL_SECOND, static_cast<int32_t>(fields[5]));
    cal.set(UCAL_MILLISECOND, 0);
    UErrorCode status = U_ZERO_ERROR;
    UDate millis = cal.getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    // Nanoseconds bypass ICU, which has no field for them, and are added to the finished moment as
    // a fraction of a second.
    return join(millis, static_cast<double>(c.nanosecond.value_or(0)) / 1e9);
}

DateComponents Calendar::components(Date date) const {
    double seconds = date.timeIntervalSince1970();
    double whole = std::floor(seconds);
    auto nanos = static_cast<std::int64_t>(std::llround((seconds - whole) * 1e9));
    // Rounding can reach a full 1,000,000,000. It is capped, not carried, because the seconds
    // field is read from the whole second already rounded down.
    if (nanos > 999'999'999) nanos = 999'999'999;
    std::lock_guard lock(mutex_);
    auto& cal = *impl_->calendar;
    UErrorCode status = U_ZERO_ERROR;
    cal.setTime(whole * 1000.0, status);
    auto field = [&](UCalendarDateFields f) { return static_cast<std::int64_t>(cal.get(f, status)); };
    DateComponents out;
    out.year = field(UCAL_YEAR);
    // ICU numbers years upwards in both eras: 1 BC gives 1 - 1 = 0 and 2 BC gives -1.
    if (field(UCAL_ERA) == 0) out.year = 1 - *out.year;  // years before 1 AD count down through 0
    out.month = field(UCAL_MONTH) + 1;
    out.day = field(UCAL_DATE);
    out.hour = field(UCAL_HOUR_OF_DAY);
    out.minute = field(UCAL_MINUTE);
    out.second = field(UCAL_SECOND);
    out.nanosecond = nanos;
    // ICU's numbering: 1 is Sunday, 7 is Saturday.
    out.weekday = field(UCAL_DAY_OF_WEEK);
    return out;
}

namespace {

// Shared by the three dateByAdding methods, which must hold the lock while it uses their calendar.
// If ICU reports a failure the date comes back unchanged.
Date add(icu::Calendar& cal, Date date, UCalendarDateFields field, std::int64_t amount) {
    auto [millis, rest] = split(date);
    UErrorCode status = U_ZERO_ERROR;
    cal.setTime(millis, status);
    // ICU adds 32-bit amounts; larger ones go in steps. Past 2^40 days or hours the moment has long stopped
    // at the end of ICU's range, so the steps stop there. Months are kept within ICU's years (about 5.8
    // million either side of year 0), beyond which its month arithmetic overflows.
    amount = std::clamp<std::int64_t>(amount, -(std::int64_t{1} << 40), std::int64_t{1} << 40);
    if (field == UCAL_MONTH) {
        constexpr std::int64_t kLastYear = 5'800'000;
        const std::int64_t year = cal.get(UCAL_EXTENDED_YEAR, status);
        // The limits are relative to the current year: from 2024 at most (5,800,000 - 2024) * 12 =
        // 69,575,712 months can be added.
        amount = std::clamp<std::int64_t>(amount, (-kLastYear - year) * 12, (kLastYear - year) * 12);
    }
    while (amount != 0 && U_SUCCESS(status)) {
        // Half the 32-bit range per step: 3,000,000,000 days take two steps of 1,073,741,823 and
        // one of 852,516,354.
        auto step = static_cast<int32_t>(std::clamp<std::int64_t>(amount, INT32_MIN / 2, INT32_MAX / 2));
        cal.add(field, step, status);
        amount -= step;
    }
    UDate result = cal.getTime(status);
    return U_SUCCESS(status) ? join(result, rest) : date;
}

}  // namespace

Date Calendar::dateByAddingDays(Date date, std::int64_t days) const {
    std::lock_guard lock(mutex_);
    // Adding days keeps the local time of day across a daylight saving change, whereas adding 24
    // hours moves by elapsed time.
    return add(*impl_->calendar, date, UCAL_DATE, days);
}

Date Calendar::dateByAddingMonths(Date date, std::int64_t months) const {
    std::lock_guard lock(mutex_);
    // A day the target month lacks is pulled back to its last one: 31 January plus one month is 28
    // or 29 February.
    return add(*impl_->calendar, date, UCAL_MONTH, months);
}

Date Calendar::dateByAddingHours(Date date, std::int64_t hours) const {
    std::lock_guard lock(mutex_);
    return add(*impl_->calendar, date, UCAL_HOUR_OF_DAY, hours);
}

Date Calendar::startOfDay(Date date) const {
    std::lock_guard lock(mutex_);
    auto& cal = *impl_->calendar;
    UErrorCode status = U_ZERO_ERROR;
    cal.setTime(split(date).millis, status);
    cal.set(UCAL_HOUR_OF_DAY, 0);
    cal.set(UCAL_MINUTE, 0);
    cal.set(UCAL_SECOND, 0);
    cal.set(UCAL_MILLISECOND, 0);
    UDate result = cal.getTime(status);
    // Built from ICU's milliseconds alone, since the start of a day has no fraction to restore.
    return U_SUCCESS(status) ? Date(result / 1000.0) : date;
}

std::int64_t Calendar::daysBetween(Date from, Date to) const {
    std::lock_guard lock(mutex_);
    auto& cal = *impl_->calendar;
    UErrorCode status = U_ZERO_ERROR;
    cal.setTime(split(from).millis, status);
    // Counts complete days, not midnights passed: 23:00 to 01:00 the next day is 0. The count is
    // negative when the second date is earlier by a day or more, and a failure also gives 0.
    int32_t days = cal.fieldDifference(split(to).millis, UCAL_DATE, status);
    return U_SUCCESS(status) ? days : 0;
}

}  // namespace base
