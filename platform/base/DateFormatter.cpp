/*
 * Formats and parses dates through an ICU formatter that is built lazily from a pattern, locale
 * and time zone. Setters change those inputs under the mutex and mark the formatter stale; the
 * next format or parse rebuilds it through ensure(). Styles are turned into a pattern, so both
 * ways of configuring share one path. Formatting may replace the result with a relative day word,
 * while parsing is strict and has a second attempt for wall times that a zone change skips.
 */
#include "base/DateFormatter.h"

#include "base/Ascii.h"
#include "base/Clock.h"

#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>

namespace base {

namespace {

icu::DateFormat::EStyle icuStyle(DateFormatter::Style style) {
    switch (style) {
        case DateFormatter::Style::None: return icu::DateFormat::kNone;
        case DateFormatter::Style::Short: return icu::DateFormat::kShort;
        case DateFormatter::Style::Medium: return icu::DateFormat::kMedium;
        case DateFormatter::Style::Long: return icu::DateFormat::kLong;
        case DateFormatter::Style::Full: return icu::DateFormat::kFull;
    }
    // Reached only by a value outside the enumerators.
    return icu::DateFormat::kNone;
}

std::string toUtf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

icu::UnicodeString fromUtf8(std::string_view s) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

// Text of a wall time the zone skips ("2014-10-19" in America/Sao_Paulo, whose day began at 01:00) fails
// the strict calendar although every field is valid. When the same fields pass the strict check in UTC,
// which skips nothing, the moment is read as a lenient calendar places it: after the change.
std::optional<UDate> parseSkippedWallTime(const icu::SimpleDateFormat& format, const icu::UnicodeString& input) {
    // The first pass is strict in GMT and serves only as a validity check; its moment is
    // discarded. The second is lenient in the formatter's own zone and gives the answer. With
    // pattern yyyy-MM-dd, "2014-02-30" fails the first pass, so leniency cannot roll it over into
    // March.
    for (bool lenient : {false, true}) {
        // A clone keeps the zone and leniency changes away from the formatter's own calendar.
        std::unique_ptr<icu::Calendar> calendar(format.getCalendar()->clone());
        if (!calendar) return std::nullopt;
        if (!lenient) calendar->setTimeZone(*icu::TimeZone::getGMT());
        calendar->setLenient(lenient);
        // The clone carries a current time; without clearing, fields absent from the pattern would
        // be taken from it.
        calendar->clear();
        icu::ParsePosition position(0);
        format.parse(input, *calendar, position);
        if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        // A strict calendar checks its fields when it computes the time, so an impossible date
        // shows up as a failed status here.
        const UDate millis = calendar->getTime(status);
        if (U_FAILURE(status)) return std::nullopt;
        if (lenient) return millis;
    }
    return std::nullopt;
}

}  // namespace

struct DateFormatter::Impl {
    std::string pattern;
    Style dateStyle = Style::None;
    Style timeStyle = Style::None;
    // True while the pattern is derived from the styles. It decides whether a locale change
    // regenerates the pattern and whether relative day words may apply.
    bool usesStyles = false;
    bool relative = false;
    Locale locale;
    TimeZone timeZone;
    // Built on first use after a change; null while the pattern is empty.
    std::unique_ptr<icu::SimpleDateFormat> format;
    bool stale = true;

    Impl(std::string p, Locale l, TimeZone z) : pattern(std::move(p)), locale(std::move(l)), timeZone(std::move(z)) {}

    // Leaves the pattern empty when both styles are None or ICU gives no pattern-based formatter;
    // ensure() then has nothing to build. Callers hold the mutex and set stale afterwards.
    void patternFromStyles() {
        pattern.clear();
        if (dateStyle == Style::None && timeStyle == Style::None) return;
        std::unique_ptr<icu::DateFormat> styled(icu::DateFormat::createDateTimeInstance(
            icuStyle(dateStyle), icuStyle(timeStyle), icu::Locale(locale.identifier().c_str())));
        if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(styled.get())) {
            icu::UnicodeString p;
            simple->toPattern(p);
            pattern = toUtf8(p);
        }
    }

    // Returns a pointer owned by this Impl, valid until the next rebuild, or null for an empty or
    // rejected pattern. The caller must hold the mutex, since even const methods of the formatter
    // can rebuild here.
    icu::SimpleDateFormat* ensure() {
        if (!stale) return format.get();
        // Cleared before building, so a pattern that ICU rejects is not retried on each call but
        // only after a setter marks it stale again.
        stale = false;
        format.reset();
        if (pattern.empty()) return nullptr;
        UErrorCode status = U_ZERO_ERROR;
        auto made = std::make_unique<icu::SimpleDateFormat>(fromUtf8(pattern), icu::Locale(locale.identifier().c_str()),
                                                            status);
        if (U_FAILURE(status)) return nullptr;
        std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(fromUtf8(timeZone.identifier())));
        // The formatter takes ownership of the zone, hence the release.
        made->adoptTimeZone(zone.release());
        // Strict parsing refuses out-of-range fields instead of rolling them over. The two
        // attributes below also stop partly matched literals and text of another field width, such
        // as a full month name for MMM.
        made->setLenient(false);
        made->setBooleanAttribute(UDAT_PARSE_PARTIAL_LITERAL_MATCH, false, status);
        made->setBooleanAttribute(UDAT_PARSE_MULTIPLE_PATTERNS_FOR_MATCH, false, status);
        format = std::move(made);
        return format.get();
    }

    // The locale's word for the day of `millis` when it is yesterday, today or tomorrow; none otherwise.
    std::optional<std::string> relativeDay(const icu::SimpleDateFormat& format, UDate millis) const {
        if (!relative || !usesStyles || dateStyle == Style::None || timeStyle != Style::None) return std::nullopt;
        std::unique_ptr<icu::Calendar> calendar(format.getCalendar()->clone());  // the formatter's zone
        if (!calendar) return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        auto julianDay = [&](UDate at) {
            calendar->setTime(at, status);
            return calendar->get(UCAL_JULIAN_DAY, status);
        };
        // Compares calendar days in the formatter's zone, not elapsed hours: 23:30 against a
        // current time of 00:30 gives -1, though only an hour lies between. Today comes from
        // Clock, so a virtual clock moves it. The ICU status is sticky, so one check covers both
        // calls.
        const int32_t days = julianDay(millis) - julianDay(std::floor(Clock::now().timeIntervalSince1970() * 1000.0));
        if (U_FAILURE(status) || days < -1 || days > 1) return std::nullopt;
        icu::RelativeDateTimeFormatter words(icu::Locale(locale.identifier().c_str()), nullptr, UDAT_STYLE_LONG,
                                             UDISPCTX_CAPITALIZATION_FOR_BEGINNING_OF_SENTENCE, status);
        if (U_FAILURE(status)) return std::nullopt;
        const UDateDirection direction = days < 0 ? UDAT_DIRECTION_LAST : days > 0 ? UDAT_DIRECTION_NEXT : UDAT_DIRECTION_THIS;
        icu::UnicodeString out;
        words.format(direction, UDAT_ABSOLUTE_DAY, out, status);
        if (U_FAILURE(status)) return std::nullopt;
        return toUtf8(out);
    }
};

// The pattern starts empty, so formatting gives an empty string and parsing gives nothing until a
// pattern or style is set.
DateFormatter::DateFormatter() : impl_(std::make_unique<Impl>("", Locale::currentLocale(), TimeZone::systemTimeZone())) {}

DateFormatter::DateFormatter(std::string pattern, Locale locale, TimeZone timeZone)
    : impl_(std::make_unique<Impl>(std::move(pattern), std::move(locale), std::move(timeZone))) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
DateFormatter::~DateFormatter() = default;

std::string DateFormatter::dateFormat() const {
    std::lock_guard lock(mutex_);
    return impl_->pattern;
}

void DateFormatter::setDateFormat(std::string pattern) {
    std::lock_guard lock(mutex_);
    impl_->pattern = std::move(pattern);
    // Keeps a later setLocale from overwriting this explicit pattern. The stored styles remain, so
    // a following setTimeStyle combines with the earlier date style and replaces the pattern.
    impl_->usesStyles = false;
    impl_->stale = true;
}

DateFormatter::Style DateFormatter::dateStyle() const {
    std::lock_guard lock(mutex_);
    return impl_->dateStyle;
}

void DateFormatter::setDateStyle(Style style) {
    std::lock_guard lock(mutex_);
    impl_->dateStyle = style;
    impl_->usesStyles = true;
    impl_->patternFromStyles();
    impl_->stale = true;
}

DateFormatter::Style DateFormatter::timeStyle() const {
    std::lock_guard lock(mutex_);
    return impl_->timeStyle;
}

void DateFormatter::setTimeStyle(Style style) {
    std::lock_guard lock(mutex_);
    impl_->timeStyle = style;
    impl_->usesStyles = true;
    impl_->patternFromStyles();
    impl_->stale = true;
}

bool DateFormatter::doesRelativeDateFormatting() const {
    std::lock_guard lock(mutex_);
    return impl_->relative;
}

void DateFormatter::setDoesRelativeDateFormatting(bool relative) {
    std::lock_guard lock(mutex_);
    // No rebuild is needed: the flag is read at each formatting and is not part of the ICU
    // formatter.
    impl_->relative = relative;
}

Locale DateFormatter::locale() const {
    std::lock_guard lock(mutex_);
    return impl_->locale;
}

void DateFormatter::setLocale(Locale locale) {
    std::lock_guard lock(mutex_);
    impl_->locale = std::move(locale);
    // Style patterns depend on the locale and must be derived again; an explicit pattern is kept
    // as given.
    if (impl_->usesStyles) impl_->patternFromStyles();
    impl_->stale = true;
}

TimeZone DateFormatter::timeZone() const {
    std::lock_guard lock(mutex_);
    return impl_->timeZone;
}

void DateFormatter::setTimeZone(TimeZone timeZone) {
    std::lock_guard lock(mutex_);
    impl_->timeZone = std::move(timeZone);
    impl_->stale = true;
}

std::string DateFormatter::stringFromDate(Date date) const {
    std::lock_guard lock(mutex_);
    auto* format = impl_->ensure();
    if (!format) return {};
    // Whole milliseconds; the microsecond of slack absorbs the binary error of decimal fractions.
    UDate millis = std::floor(date.timeIntervalSince1970() * 1000.0 + 1e-3);
    if (auto word = impl_->relativeDay(*format, millis)) return *word;
    icu::UnicodeString out;
    format->format(millis, out);
    return toUtf8(out);
}

namespace {

// ICU's field reader overflows its scale on a very long run of digits (a fraction of 35 digits divides by
// zero); no date text has a run this long.
constexpr std::size_t kLongestDigitRun = 30;

// Counts consecutive ASCII digits, restarting at any other character: a run of 30 passes, 31 is
// refused.
bool hasOverlongDigitRun(std::string_view text) {
    std::size_t run = 0;
    for (char c : text) {
        run = isAsciiDigit(c) ? run + 1 : 0;
        if (run > kLongestDigitRun) return true;
    }
    return false;
}

}  // namespace

std::optional<Date> DateFormatter::dateFromString(std::string_view text) const {
    // Must come before any ICU parse; it reads only the argument, so it needs no lock.
    if (hasOverlongDigitRun(text)) return std::nullopt;
    std::lock_guard lock(mutex_);
    auto* format = impl_->ensure();
    if (!format) return std::nullopt;
    icu::UnicodeString input = fromUtf8(text);
    icu::ParsePosition position(0);
    if (input.isEmpty()) return std::nullopt;
    UDate millis = format->parse(input, position);
    // The returned moment cannot signal failure, as zero is also a valid date, so the position
    // decides. The whole input must be consumed: with yyyy-MM-dd, "2024-01-02x" is refused here
    // and again in the fallback.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) {
        auto skipped = parseSkippedWallTime(*format, input);
        if (!skipped) return std::nullopt;
        millis = *skipped;
    }
    return Date(millis / 1000.0);
}

}  // namespace base
