#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Locale.h"
#include "base/SequenceChecker.h"
#include "base/TimeZone.h"

namespace base {

// Turns dates into text and back with an ICU date pattern ("yyyy-MM-dd'T'HH:mm:ssZ") or the locale's
// date and time styles, in a locale and a time zone. Parsing is strict: the whole text must match the
// pattern and every field must lie in its range.
//
// The underlying ICU formatter is not safe for concurrent use. Every operation of one DateFormatter takes
// its internal lock, so a formatter shared between threads is safe; heavy users may still prefer one
// formatter per thread to avoid contention.
class DateFormatter {
public:
    enum class Style { None, Short, Medium, Long, Full };

    // The current locale, the system time zone, no pattern and no styles (formats as "").
    DateFormatter();
    DateFormatter(std::string pattern, Locale locale, TimeZone timeZone);
    ~DateFormatter();
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    // The pattern in use; setting the date or time style replaces it by the locale's pattern for the
    // styles, and setting a pattern leaves the styles behind.
    std::string dateFormat() const;
    void setDateFormat(std::string pattern);
    Style dateStyle() const;
    void setDateStyle(Style style);
    Style timeStyle() const;
    void setTimeStyle(Style style);
    // With a date style and no time style: a date of today, yesterday or tomorrow (by base::Clock, in the
    // formatter's zone) is written as the locale's word for it. Off by default; patterns ignore it.
    bool doesRelativeDateFormatting() const;
    void setDoesRelativeDateFormatting(bool relative);

    Locale locale() const;
    void setLocale(Locale locale);
    TimeZone timeZone() const;
    void setTimeZone(TimeZone timeZone);

    // Milliseconds are written truncated (12:00:00.9996 writes ".999").
    std::string stringFromDate(Date date) const;
    // Absent when the text does not match the pattern, has text left over, or names no valid moment. A
    // local time the zone skips at a daylight-saving change reads as the calendar places it, after the change.
    std::optional<Date> dateFromString(std::string_view text) const;

private:
    struct Impl;
    mutable base::Mutex mutex_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace base
