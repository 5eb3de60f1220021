/*
 * Formats and parses numbers through an ICU number format, guarded by a mutex that the getters,
 * setters and conversions hold. What the caller sets is kept in optionals beside the ICU object; a
 * setter records its value and calls rebuild(), which opens a fresh formatter for the style and
 * locale and applies the recorded values in a fixed order. An option left unset therefore follows
 * the style and locale, while a set one survives a change of locale. Getters mostly ask the ICU
 * object, so they report the value in effect, defaults included.
 */
#include "base/NumberFormatter.h"

#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <vector>

#include "base/Error.h"

namespace base {

namespace {

// Lets std::unique_ptr close the C handle that unum_open() returns.
struct FormatCloser {
    void operator()(UNumberFormat* format) const { unum_close(format); }
};

// Invalid UTF-8 makes the conversion fail and gives an empty string, which callers cannot tell
// from empty input.
std::u16string toUtf16(std::string_view s) {
    // One unit per byte is enough, as no character takes more UTF-16 units than UTF-8 bytes; the
    // extra one is for the terminator. The 3 bytes of "€" get 4 units, of which 1 is kept.
    std::u16string out(s.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &length, s.data(), static_cast<int32_t>(s.size()),
                  &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string toUtf8(const UChar* s, int32_t length) {
    // One UTF-16 unit needs at most 3 bytes of UTF-8; a surrogate pair takes 4 bytes for its two
    // units. The extra byte is for the terminator.
    std::string out(static_cast<std::size_t>(length) * 3 + 1, '\0');
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &written, s, length, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<std::size_t>(written));
    return out;
}

// Runs an ICU call that writes UTF-16 into a buffer, growing the buffer when it is too small.
template <typename Call>
std::string readUtf16(Call call) {
    std::vector<UChar> buffer(128);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = call(buffer.data(), static_cast<int32_t>(buffer.size()), &status);
    // On overflow ICU still returns the full length, so the second attempt fits. The status must
    // be cleared first, because ICU functions return at once when entered with a failure. `call`
    // can thus run twice and has to give the same text both times.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        buffer.resize(static_cast<std::size_t>(length) + 1);
        status = U_ZERO_ERROR;
        length = call(buffer.data(), static_cast<int32_t>(buffer.size()), &status);
    }
    // Other failures read as an empty string; nothing is thrown.
    if (U_FAILURE(status)) return {};
    return toUtf8(buffer.data(), length);
}

UNumberFormatRoundingMode icuRounding(NumberFormatter::RoundingMode mode) {
    using M = NumberFormatter::RoundingMode;
    switch (mode) {
        case M::Ceiling: return UNUM_ROUND_CEILING;
        case M::Floor: return UNUM_ROUND_FLOOR;
        case M::Down: return UNUM_ROUND_DOWN;
        case M::Up: return UNUM_ROUND_UP;
        case M::HalfEven: return UNUM_ROUND_HALFEVEN;
        case M::HalfDown: return UNUM_ROUND_HALFDOWN;
        case M::HalfUp: return UNUM_ROUND_HALFUP;
    }
    // Reached only by a value outside the listed modes, such as one made by a cast.
    return UNUM_ROUND_HALFEVEN;
}

// Splits a pattern at its first ";" outside quotes.
std::pair<std::string, std::optional<std::string>> splitPattern(const std::string& pattern) {
    // "0';'0;(0)" splits into "0';'0" and "(0)". A doubled quote, ICU's way to write a literal
    // one, flips the state twice and so changes nothing.
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '\'') quoted = !quoted;
        else if (pattern[i] == ';' && !quoted) return {pattern.substr(0, i), pattern.substr(i + 1)};
    }
    // Absent means no negative part at all; "0;" gives an empty one instead.
    return {pattern, std::nullopt};
}

}  // namespace

// The caller's settings and the ICU formatter built from them. An empty optional leaves the choice
// to the style, locale or pattern. Nothing here locks; NumberFormatter holds its mutex around the
// calls once the object is constructed.
struct NumberFormatter::Impl {
    Style style;
    Locale locale;
    std::optional<std::string> positivePattern, negativePattern;
    std::optional<std::string> currencyCode, currencySymbol, internationalCurrencySymbol;
    std::optional<std::string> groupingSeparator, decimalSeparator, positivePrefix, negativePrefix;
    std::optional<int32_t> minimumFractionDigits, maximumFractionDigits, minimumIntegerDigits;
    std::optional<bool> grouping;
    std::optional<RoundingMode> rounding;
    std::unique_ptr<UNumberFormat, FormatCloser> format;

    Impl(Style s, Locale l) : style(s), locale(std::move(l)) { rebuild(); }

    std::string pattern() const {
        // `false` asks for the pattern in its standard notation, such as "#,##0.00", not with the
        // locale's own symbols.
        return readUtf16([&](UChar* b, int32_t n, UErrorCode* st) { return unum_toPattern(format.get(), false, b, n, st); });
    }
    std::string textAttribute(UNumberFormatTextAttribute tag) const {
        return readUtf16(
            [&](UChar* b, int32_t n, UErrorCode* st) { return unum_getTextAttribute(format.get(), tag, b, n, st); });
    }
    std::string symbol(UNumberFormatSymbol tag) const {
        return readUtf16([&](UChar* b, int32_t n, UErrorCode* st) { return unum_getSymbol(format.get(), tag, b, n, st); });
    }
    void setTextAttribute(UNumberFormatTextAttribute tag, const std::string& value, UErrorCode& status) {
        auto text = toUtf16(value);
        unum_setTextAttribute(format.get(), tag, text.data(), static_cast<int32_t>(text.size()), &status);
    }
    void setSymbol(UNumberFormatSymbol tag, const std::string& value, UErrorCode& status) {
        auto text = toUtf16(value);
        unum_setSymbol(format.get(), tag, text.data(), static_cast<int32_t>(text.size()), &status);
    }

    // Starts from a new ICU object each time, so that nothing of an earlier style, locale or
    // pattern lingers. The order matters: a pattern brings its own digit counts, grouping and
    // prefixes, so it is applied first and the explicit settings then override it.
    void rebuild() {
        // Styles other than currency and percent open as a decimal format; None is then cut down
        // to ungrouped whole numbers below.
        UNumberFormatStyle icuStyle = style == Style::Currency  ? UNUM_CURRENCY
                                      : style == Style::Percent ? UNUM_PERCENT
                                                                : UNUM_DECIMAL;
        UErrorCode status = U_ZERO_ERROR;
        format.reset(unum_open(icuStyle, nullptr, 0, locale.identifier().c_str(), nullptr, &status));
        if (U_FAILURE(status) || !format) throw InternalInconsistency("Number formatter could not be created!");
        auto* f = format.get();
        // In "en_US" 1234.5 now comes out as "1234": no separator, no fraction, and ICU's default
        // rounding takes a half to the even neighbour.
        if (style == Style::None) {
            unum_setAttribute(f, UNUM_GROUPING_USED, 0);
            unum_setAttribute(f, UNUM_MIN_FRACTION_DIGITS, 0);
            unum_setAttribute(f, UNUM_MAX_FRACTION_DIGITS, 0);
        }
        if (positivePattern || negativePattern) {
            // ICU takes both parts as one pattern, so a negative one set alone needs the
            // formatter's present positive part in front: "#,##0.###" and "(#)" become
            // "#,##0.###;(#)".
            std::string p = positivePattern ? *positivePattern : splitPattern(pattern()).first;
            if (negativePattern) p += ";" + *negativePattern;
            auto text = toUtf16(p);
            unum_applyPattern(f, false, text.data(), static_cast<int32_t>(text.size()), nullptr, &status);
        }
        // Goes before the symbols, because choosing a currency can bring in ICU's own symbol for
        // it and replace the caller's.
        if (currencyCode) setTextAttribute(UNUM_CURRENCY_CODE, *currencyCode, status);
        if (currencySymbol) setSymbol(UNUM_CURRENCY_SYMBOL, *currencySymbol, status);
        if (internationalCurrencySymbol) setSymbol(UNUM_INTL_CURRENCY_SYMBOL, *internationalCurrencySymbol, status);
        // ICU keeps separate symbols for plain and monetary numbers. Setting both makes the
        // caller's separator hold whichever the pattern uses.
        if (groupingSeparator) {
            setSymbol(UNUM_GROUPING_SEPARATOR_SYMBOL, *groupingSeparator, status);
            setSymbol(UNUM_MONETARY_GROUPING_SEPARATOR_SYMBOL, *groupingSeparator, status);
        }
        if (decimalSeparator) {
            setSymbol(UNUM_DECIMAL_SEPARATOR_SYMBOL, *decimalSeparator, status);
            setSymbol(UNUM_MONETARY_SEPARATOR_SYMBOL, *decimalSeparator, status);
        }
        // Prefixes come after the pattern and the symbols, and replace the text that the pattern
        // puts before the number.
        if (positivePrefix) setTextAttribute(UNUM_POSITIVE_PREFIX, *positivePrefix, status);
        if (negativePrefix) setTextAttribute(UNUM_NEGATIVE_PREFIX, *negativePrefix, status);
        if (minimumFractionDigits) unum_setAttribute(f, UNUM_MIN_FRACTION_DIGITS, *minimumFractionDigits);
        if (maximumFractionDigits) unum_setAttribute(f, UNUM_MAX_FRACTION_DIGITS, *maximumFractionDigits);
        if (minimumIntegerDigits) unum_setAttribute(f, UNUM_MIN_INTEGER_DIGITS, *minimumIntegerDigits);
        if (grouping) unum_setAttribute(f, UNUM_GROUPING_USED, *grouping ? 1 : 0);
        if (rounding) unum_setAttribute(f, UNUM_ROUNDING_MODE, icuRounding(*rounding));
    }

    // A new style or format brings its own digit settings.
    void dropDigitSettings() {
        // Rounding, separators, symbols and prefixes are not touched here and stay as the caller
        // set them.
        minimumFractionDigits.reset();
        maximumFractionDigits.reset();
        minimumIntegerDigits.reset();
        grouping.reset();
    }
};

namespace {

// ICU attributes are 32-bit, so the count is brought into 0 to 999 before narrowing: -1 gives 0
// and 5000 gives 999.
int32_t clampDigits(std::int64_t digits) { return static_cast<int32_t>(std::clamp<std::int64_t>(digits, 0, 999)); }

}  // namespace

// The current locale is read once, here; a later change of it does not reach this formatter.
NumberFormatter::NumberFormatter() : NumberFormatter(Style::None, Locale::currentLocale()) {}

NumberFormatter::NumberFormatter(Style style, Locale locale) : impl_(std::make_unique<Impl>(style, std::move(locale))) {}

NumberFormatter::~NumberFormatter() = default;

NumberFormatter::Style NumberFormatter::numberStyle() const {
    std::lock_guard lock(mutex_);
    return impl_->style;
}

void NumberFormatter::setNumberStyle(Style style) {
    std::lock_guard lock(mutex_);
    impl_->style = style;
    // Patterns have to go too, since rebuild() would lay a kept one over that of the new style.
    impl_->positivePattern.reset();
    impl_->negativePattern.reset();
    impl_->dropDigitSettings();
    impl_->rebuild();
}

Locale NumberFormatter::locale() const {
    std::lock_guard lock(mutex_);
    return impl_->locale;
}

// Patterns, separators and symbols set by the caller are laid over the new locale and do not
// change with it.
void NumberFormatter::setLocale(Locale locale) {
    std::lock_guard lock(mutex_);
    impl_->locale = std::move(locale);
    impl_->rebuild();
}

std::int64_t NumberFormatter::minimumFractionDigits() const {
    std::lock_guard lock(mutex_);
    return unum_getAttribute(impl_->format.get(), UNUM_MIN_FRACTION_DIGITS);
}

void NumberFormatter::setMinimumFractionDigits(std::int64_t digits) {
    std::lock_guard lock(mutex_);
    int32_t d = clampDigits(digits);
    impl_->minimumFractionDigits = d;
    // The latest call wins: with a maximum of 2, setting a minimum of 4 raises the maximum to 4.
    // Only a maximum set by the caller is adjusted here.
    if (impl_->maximumFractionDigits && *impl_->maximumFractionDigits < d) impl_->maximumFractionDigits = d;
    impl_->rebuild();
}

std::int64_t NumberFormatter::maximumFractionDigits() const {
    std::lock_guard lock(mutex_);
    return unum_getAttribute(impl_->format.get(), UNUM_MAX_FRACTION_DIGITS);
}

void NumberFormatter::setMaximumFractionDigits(std::int64_t digits) {
    std::lock_guard lock(mutex_);
    int32_t d = clampDigits(digits);
    impl_->maximumFractionDigits = d;
    // The mirror case: with a minimum of 4, setting a maximum of 2 lowers the minimum to 2, so
    // that rebuild() does not apply two recorded bounds that contradict each other.
    if (impl_->minimumFractionDigits && *impl_->minimumFractionDigits > d) impl_->minimumFractionDigits = d;
    impl_->rebuild();
}

std::int64_t NumberFormatter::minimumIntegerDigits() const {
    std::lock_guard lock(mutex_);
    return unum_getAttribute(impl_->format.get(), UNUM_MIN_INTEGER_DIGITS);
}

void NumberFormatter::setMinimumIntegerDigits(std::int64_t digits) {
    std::lock_guard lock(mutex_);
    impl_->minimumIntegerDigits = clampDigits(digits);
    impl_->rebuild();
}

bool NumberFormatter::usesGroupingSeparator() const {
    std::lock_guard lock(mutex_);
    return unum_getAttribute(impl_->format.get(), UNUM_GROUPING_USED) != 0;
}

void NumberFormatter::setUsesGroupingSeparator(bool uses) {
    std::lock_guard lock(mutex_);
    impl_->grouping = uses;
    impl_->rebuild();
}

std::string NumberFormatter::groupingSeparator() const {
    std::lock_guard lock(mutex_);
    // Chosen by style, because ICU writes currency amounts with the monetary symbol, and in some
    // locales that differs from the plain one.
    return impl_->symbol(impl_->style == Style::Currency ? UNUM_MONETARY_GROUPING_SEPARATOR_SYMBOL
                                                         : UNUM_GROUPING_SEPARATOR_SYMBOL);
}

void NumberFormatter::setGroupingSeparator(std::string separator) {
    std::lock_guard lock(mutex_);
    impl_->groupingSeparator = std::move(separator);
    impl_->rebuild();
}

std::string NumberFormatter::decimalSeparator() const {
    std::lock_guard lock(mutex_);
    // Picks the monetary or the plain symbol by style, as groupingSeparator() does.
    return impl_->symbol(impl_->style == Style::Currency ? UNUM_MONETARY_SEPARATOR_SYMBOL
                                                         : UNUM_DECIMAL_SEPARATOR_SYMBOL);
}

void NumberFormatter::setDecimalSeparator(std::string separator) {
    std::lock_guard lock(mutex_);
    impl_->decimalSeparator = std::move(separator);
    impl_->rebuild();
}

NumberFormatter::RoundingMode NumberFormatter::roundingMode() const {
    std::lock_guard lock(mutex_);
    // The inverse of icuRounding(). The default covers half-even itself and ICU modes that have no
    // counterpart here.
    switch (unum_getAttribute(impl_->format.get(), UNUM_ROUNDING_MODE)) {
        case UNUM_ROUND_CEILING: return RoundingMode::Ceiling;
        case UNUM_ROUND_FLOOR: return RoundingMode::Floor;
        case UNUM_ROUND_DOWN: return RoundingMode::Down;
        case UNUM_ROUND_UP: return RoundingMode::Up;
        case UNUM_ROUND_HALFDOWN: return RoundingMode::HalfDown;
        case UNUM_ROUND_HALFUP: return RoundingMode::HalfUp;
        default: return RoundingMode::HalfEven;
    }
}

void NumberFormatter::setRoundingMode(RoundingMode mode) {
    std::lock_guard lock(mutex_);
    impl_->rounding = mode;
    impl_->rebuild();
}

std::string NumberFormatter::currencyCode() const {
    std::lock_guard lock(mutex_);
    return impl_->textAttribute(UNUM_CURRENCY_CODE);
}

void NumberFormatter::setCurrencyCode(std::string code) {
    std::lock_guard lock(mutex_);
    impl_->currencyCode = std::move(code);
    impl_->rebuild();
}

std::string NumberFormatter::currencySymbol() const {
    std::lock_guard lock(mutex_);
    // The caller's symbol wins. Otherwise the locale is asked about the currency in effect, so
    // "USD" gives "US$" in "en_CA".
    if (impl_->currencySymbol) return *impl_->currencySymbol;
    return impl_->locale.currencySymbolForCode(impl_->textAttribute(UNUM_CURRENCY_CODE));
}

void NumberFormatter::setCurrencySymbol(std::string symbol) {
    std::lock_guard lock(mutex_);
    impl_->currencySymbol = std::move(symbol);
    impl_->rebuild();
}

std::string NumberFormatter::internationalCurrencySymbol() const {
    std::lock_guard lock(mutex_);
    // Without a symbol set by the caller, the currency code itself serves, such as "USD".
    if (impl_->internationalCurrencySymbol) return *impl_->internationalCurrencySymbol;
    return impl_->textAttribute(UNUM_CURRENCY_CODE);
}

void NumberFormatter::setInternationalCurrencySymbol(std::string symbol) {
    std::lock_guard lock(mutex_);
    impl_->internationalCurrencySymbol = std::move(symbol);
    impl_->rebuild();
}

std::string NumberFormatter::minusSign() const {
    std::lock_guard lock(mutex_);
    return impl_->symbol(UNUM_MINUS_SIGN_SYMBOL);
}

std::string NumberFormatter::positiveFormat() const {
    std::lock_guard lock(mutex_);
    // Read back from ICU, so it reflects digit settings applied after the pattern and may be
    // spelled differently from the one that was set.
    return splitPattern(impl_->pattern()).first;
}

void NumberFormatter::setPositiveFormat(std::string pattern) {
    std::lock_guard lock(mutex_);
    impl_->positivePattern = std::move(pattern);
    // Earlier digit settings would be applied after the pattern and hide its own digits. Those set
    // from now on override it again.
    impl_->dropDigitSettings();
    impl_->rebuild();
}

std::string NumberFormatter::negativeFormat() const {
    std::lock_guard lock(mutex_);
    auto [positive, negative] = splitPattern(impl_->pattern());
    // The pattern has a second part only when negatives have a form of their own; otherwise a
    // minus goes before the positive one, so "#,##0.00" gives "-#,##0.00".
    return negative ? *negative : "-" + positive;
}

void NumberFormatter::setNegativeFormat(std::string pattern) {
    std::lock_guard lock(mutex_);
    impl_->negativePattern = std::move(pattern);
    // Needed as in setPositiveFormat(), since the whole pattern is applied again.
    impl_->dropDigitSettings();
    impl_->rebuild();
}

std::string NumberFormatter::positivePrefix() const {
    std::lock_guard lock(mutex_);
    return impl_->textAttribute(UNUM_POSITIVE_PREFIX);
}

void NumberFormatter::setPositivePrefix(std::string prefix) {
    std::lock_guard lock(mutex_);
    impl_->positivePrefix = std::move(prefix);
    impl_->rebuild();
}

std::string NumberFormatter::negativePrefix() const {
    std::lock_guard lock(mutex_);
    return impl_->textAttribute(UNUM_NEGATIVE_PREFIX);
}

void NumberFormatter::setNegativePrefix(std::string prefix) {
    std::lock_guard lock(mutex_);
    impl_->negativePrefix = std::move(prefix);
    impl_->rebuild();
}

std::string NumberFormatter::stringFromDecimal(const Decimal& value) const {
    // Handed to ICU as decimal text, so that no digits are lost in a double. It is made before
    // locking, as it needs nothing from the formatter.
    std::string text = value.toString();
    std::lock_guard lock(mutex_);
    return readUtf16([&](UChar* b, int32_t n, UErrorCode* st) {
        return unum_formatDecimal(impl_->format.get(), text.data(), static_cast<int32_t>(text.size()), b, n, nullptr, st);
    });
}

std::string NumberFormatter::stringFromInt64(std::int64_t value) const {
    std::lock_guard lock(mutex_);
    // Integers have a call of their own because a double holds them all exactly only up to 2^53,
    // or 9007199254740992.
    return readUtf16([&](UChar* b, int32_t n, UErrorCode* st) {
        return unum_formatInt64(impl_->format.get(), value, b, n, nullptr, st);
    });
}

std::string NumberFormatter::stringFromDouble(double value) const {
    std::lock_guard lock(mutex_);
    return readUtf16([&](UChar* b, int32_t n, UErrorCode* st) {
        return unum_formatDouble(impl_->format.get(), value, b, n, nullptr, st);
    });
}

std::optional<Decimal> NumberFormatter::decimalFromString(std::string_view text) const {
    if (text.empty()) return std::nullopt;
    std::u16string input = toUtf16(text);
    // A non-empty text that converts to nothing was not valid UTF-8.
    if (input.empty()) return std::nullopt;
    std::vector<char> buffer(64);
    int32_t position = 0;
    int32_t length = 0;
    {
        std::lock_guard lock(mutex_);
        UErrorCode status = U_ZERO_ERROR;
        // Parsed to decimal text and not to a double, so that the digits reach Decimal unchanged.
        length = unum_parseDecimal(impl_->format.get(), input.data(), static_cast<int32_t>(input.size()), &position,
                                   buffer.data(), static_cast<int32_t>(buffer.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            buffer.resize(static_cast<std::size_t>(length) + 1);
            status = U_ZERO_ERROR;
            // ICU reads the position as the place to start from, so the second parse would
            // otherwise begin where the first one stopped.
            position = 0;
            length = unum_parseDecimal(impl_->format.get(), input.data(), static_cast<int32_t>(input.size()), &position,
                                       buffer.data(), static_cast<int32_t>(buffer.size()), &status);
        }
        // The whole text has to be a number: in "12abc" parsing stops at 2 of 5 units, so the
        // result is absent. Both counts are in UTF-16 units.
        if (U_FAILURE(status) || position != static_cast<int32_t>(input.size())) return std::nullopt;
    }
    std::string_view number(buffer.data(), static_cast<std::size_t>(length));
    // ICU also accepts the infinity symbol and writes it as "Infinity"; such input counts as no
    // number.
    if (number.find("Inf") != std::string_view::npos) return std::nullopt;
    return Decimal::fromString(number);
}

}  // namespace base
