/*
 * Turns a printf-style format string and a list of tagged arguments into UTF-8 text. One
 * left-to-right loop copies the literal text and parses each specifier into a Spec, then picks an
 * argument by position or by a running counter and hands both to an appender chosen by the
 * conversion letter. The appenders first coerce the argument to what the letter needs, so a
 * mismatched type gives converted output instead of a misread value. Plain integers take a short
 * path; other numbers go through snprintf with a rebuilt specifier, while text, characters and
 * pointers are padded here, counting code points.
 */
#include "base/Format.h"
#include "base/Strings.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/Decimal.h"
#include "base/Value.h"
#include "base/detail/NumberText.h"

namespace base {

namespace {

// Upper limit for widths, precisions and argument numbers read from the format. It stops
// "%999999999d" from asking for a gigabyte of padding and keeps each number at four digits, which
// the fixed buffers given to buildSpec rely on.
constexpr int kMaxField = 4096;

// Only Char (hh) and Short (h) change the output, by truncating integers. Long is treated like
// None, since integers are handled as 64-bit values anyway.
enum class Length : std::uint8_t { None, Char, Short, Long };

// One parsed specifier. A width or precision of -1 means it was not given, which differs from 0:
// "%.0s" prints nothing, "%s" prints the whole text.
struct Spec {
    bool minus = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    bool hash = false;
    bool quote = false;
    int width = -1;
    int precision = -1;
    Length length = Length::None;
    char conversion = 0;
};

// Stands in for an argument index past the end of the list. It lives at namespace scope because
// the lookup returns a reference.
const FormatArg kMissing;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a decimal number at fmt[i]; answers -1 when there is none. Saturates at kMaxField.
int readNumber(std::string_view fmt, std::size_t& i) {
    if (i >= fmt.size() || !isDigit(fmt[i])) return -1;
    long n = 0;
    while (i < fmt.size() && isDigit(fmt[i])) {
        // Digits past the cap are still consumed, so the parser lands on the character after the
        // number, but they no longer change n. That keeps n below 41000 and rules out overflow.
        if (n <= kMaxField) n = n * 10 + (fmt[i] - '0');
        ++i;
    }
    return n > kMaxField ? kMaxField : static_cast<int>(n);
}

// Converts toward zero and clamps at the ends of the range, because casting NaN or an out-of-range
// double to an integer is undefined in C++. 1e30 gives INT64_MAX, -2.9 gives -2.
std::int64_t truncate(double d) {
    if (std::isnan(d)) return 0;
    // The literal rounds up to 2^63 as a double, the first value that no longer fits, so >= is
    // needed here.
    if (d >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

// Integer coercion shared by %d, the unsigned conversions, %c and "*" fields. An unsigned value
// above INT64_MAX wraps to a negative number here, so callers that care test for that kind first.
std::int64_t signedOf(const FormatArg& a) {
    switch (a.kind()) {
        case FormatArg::Kind::Null:
            return 0;
        case FormatArg::Kind::Signed:
            return a.signedValue();
        case FormatArg::Kind::Unsigned:
            return static_cast<std::int64_t>(a.unsignedValue());
        case FormatArg::Kind::Double:
            return truncate(a.doubleValue());
        case FormatArg::Kind::Char:
            return a.charValue();
        case FormatArg::Kind::String:
            return detail::leadingInteger(a.stringValue());
        case FormatArg::Kind::Pointer:
        case FormatArg::Kind::Object:
            return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(a.pointer()));
        case FormatArg::Kind::Value:
            return a.value()->integerValue();
        case FormatArg::Kind::Decimal:
            return a.decimal()->toInt64();
    }
    return 0;
}

// Floating-point coercion. Null, pointers and objects fall to the default and give 0.
double doubleOf(const FormatArg& a) {
    switch (a.kind()) {
        case FormatArg::Kind::Signed:
            return static_cast<double>(a.signedValue());
        case FormatArg::Kind::Unsigned:
            return static_cast<double>(a.unsignedValue());
        case FormatArg::Kind::Double:
            return a.doubleValue();
        case FormatArg::Kind::Char:
            return a.charValue();
        case FormatArg::Kind::String:
            return detail::leadingDouble(a.stringValue());
        case FormatArg::Kind::Value:
            return a.value()->doubleValue();
        case FormatArg::Kind::Decimal:
            return a.decimal()->toDouble();
        default:
            return 0;
    }
}

// Address for %p. A Value that holds an object gives that object's address, any other Value its
// own; null, doubles and characters have no address and give nullptr.
const void* pointerOf(const FormatArg& a) {
    switch (a.kind()) {
        case FormatArg::Kind::Pointer:
        case FormatArg::Kind::Object:
        case FormatArg::Kind::Decimal:
            return a.pointer();
        case FormatArg::Kind::String:
            return a.stringValue().data();
        case FormatArg::Kind::Signed:
        case FormatArg::Kind::Unsigned:
            return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(a.unsignedValue()));
        case FormatArg::Kind::Value: {
            if (a.value()->isObject()) return a.value()->asObject().get();
            return a.value();
        }
        default:
            return nullptr;
    }
}


// First code point of a UTF-8 text (U+FFFD for a bad byte); 0 when empty.
char32_t firstCodePoint(std::string_view s) { return s.empty() ? 0 : decodeUtf8(s, 0).value; }

// UTF-8 continuation bytes have the form 10xxxxxx. Every other byte counts as the start of a code
// point.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t codePointCount(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) n += !isContinuation(c);
    return n;
}

// The first `count` code points of s.
std::string_view prefixOfCodePoints(std::string_view s, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!isContinuation(s[i])) {
            // The cut falls just before the lead byte of the first code point too many, so a
            // multi-byte character is kept whole. With count 2, "héllo" is cut at byte 3 and gives
            // "hé".
            if (seen == count) return s.substr(0, i);
            ++seen;
        }
    }
    return s;
}

// Cuts to the precision first, then pads to the width, so the padding is measured on the shortened
// text. Both count code points, not bytes: "né" in width 6 gets four spaces although it takes
// three bytes. The zero flag has no effect here.
void appendPadded(std::string& out, std::string_view text, const Spec& spec) {
    if (spec.precision >= 0) text = prefixOfCodePoints(text, static_cast<std::size_t>(spec.precision));
    std::size_t pad = 0;
    if (spec.width > 0) {
        const std::size_t length = codePointCount(text);
        if (length < static_cast<std::size_t>(spec.width))
            pad = static_cast<std::size_t>(spec.width) - length;
    }
    if (!spec.minus) out.append(pad, ' ');
    out.append(text);
    if (spec.minus) out.append(pad, ' ');
}

// Text of an argument for %@ and %s; `scratch` holds it when it has to be made.
std::string_view textOf(const FormatArg& a, std::string& scratch, char (&buf)[32]) {
    // The result may point into the argument, `buf` or `scratch`, so it must be used before any of
    // them changes or goes away. 32 bytes hold the longest text made in `buf`: 20 characters for a
    // 64-bit decimal, 18 for "0x" and 16 hex digits.
    switch (a.kind()) {
        case FormatArg::Kind::Null:
            return "(null)";
        case FormatArg::Kind::String:
            return a.stringValue();
        case FormatArg::Kind::Signed: {
            auto r = std::to_chars(buf, buf + sizeof buf, a.signedValue());
            return {buf, static_cast<std::size_t>(r.ptr - buf)};
        }
        case FormatArg::Kind::Unsigned: {
            auto r = std::to_chars(buf, buf + sizeof buf, a.unsignedValue());
            return {buf, static_cast<std::size_t>(r.ptr - buf)};
        }
        case FormatArg::Kind::Double:
            scratch = Value(a.doubleValue()).description();
            return scratch;
        case FormatArg::Kind::Char: {
            // Character 0 gives empty text, so no NUL byte enters the output.
            if (a.charValue() == 0) return {};
            return {buf, encodeUtf8(a.charValue(), buf)};
        }
        case FormatArg::Kind::Pointer: {
            if (!a.pointer()) return "0x0";
            buf[0] = '0';
            buf[1] = 'x';
            auto r =
                std::to_chars(buf + 2, buf + sizeof buf, reinterpret_cast<std::uintptr_t>(a.pointer()), 16);
            return {buf, static_cast<std::size_t>(r.ptr - buf)};
        }
        case FormatArg::Kind::Object:
            scratch = a.object()->description();
            return scratch;
        case FormatArg::Kind::Value: {
            if (const auto* s = a.value()->asString()) return *s;
            // Tested before description() so that a null Value prints the same text as a null
            // argument.
            if (a.value()->isNull()) return "(null)";
            scratch = a.value()->description();
            return scratch;
        }
        case FormatArg::Kind::Decimal:
            scratch = a.decimal()->toString();
            return scratch;
    }
    return {};
}

// Code point for %c. Text gives its first character and numbers are taken as code points, so 65
// gives "A"; a number outside 0 to 0x10FFFF becomes U+FFFD. 0 means there is no character to
// print.
char32_t charOf(const FormatArg& a) {
    switch (a.kind()) {
        case FormatArg::Kind::Char:
            return a.charValue();
        case FormatArg::Kind::String:
            return firstCodePoint(a.stringValue());
        case FormatArg::Kind::Value:
            if (const auto* s = a.value()->asString()) return firstCodePoint(*s);
            [[fallthrough]];
        case FormatArg::Kind::Signed:
        case FormatArg::Kind::Unsigned:
        case FormatArg::Kind::Double:
        case FormatArg::Kind::Decimal: {
            const std::int64_t n = signedOf(a);
            return n < 0 || n > 0x10FFFF ? char32_t(0xFFFD) : static_cast<char32_t>(n);
        }
        default:
            return 0;
    }
}

// "%<flags><width>.<precision><length><conversion>" for snprintf.
void buildSpec(char* out, const Spec& spec, const char* length, char conversion) {
    // The longest result is 20 bytes with the final NUL: "%", six flags, two four-digit numbers,
    // the dot, "ll" and the letter. The callers' 48-byte buffers leave room, as long as width and
    // precision stay capped.
    char* p = out;
    *p++ = '%';
    if (spec.minus) *p++ = '-';
    if (spec.plus) *p++ = '+';
    if (spec.space) *p++ = ' ';
    if (spec.zero) *p++ = '0';
    if (spec.hash) *p++ = '#';
    if (spec.quote) *p++ = '\'';
    if (spec.width >= 0) p = std::to_chars(p, p + 8, spec.width).ptr;
    if (spec.precision >= 0) {
        *p++ = '.';
        p = std::to_chars(p, p + 8, spec.precision).ptr;
    }
    while (*length) *p++ = *length++;
    *p++ = conversion;
    *p = 0;
}

// `spec` must match T exactly, because snprintf reads the value by what the specifier says. The
// callers ensure this by casting to long long, unsigned long long or double.
template <class T>
void appendPrintf(std::string& out, const char* spec, T value) {
    char buf[256];
    const int n = std::snprintf(buf, sizeof buf, spec, value);
    if (n < 0) return;
    if (static_cast<std::size_t>(n) < sizeof buf) {
        out.append(buf, static_cast<std::size_t>(n));
        return;
    }
    // The text did not fit, as with "%f" of 1e300, which has over 300 digits. snprintf has
    // reported the full length n, so a second pass writes straight into `out`; the extra byte is
    // for its NUL and is dropped afterwards.
    const std::size_t old = out.size();
    out.resize(old + static_cast<std::size_t>(n) + 1);
    std::snprintf(out.data() + old, static_cast<std::size_t>(n) + 1, spec, value);
    out.resize(old + static_cast<std::size_t>(n));
}

// True when the digits alone are the whole result. The minus and zero flags need no test, since
// they do nothing without a width.
bool plain(const Spec& spec) {
    return spec.width < 0 && spec.precision < 0 && !spec.plus && !spec.space && !spec.hash && !spec.quote;
}

void appendSigned(std::string& out, const FormatArg& a, const Spec& spec) {
    // A value above INT64_MAX is printed as unsigned, so the largest 64-bit value under %d gives
    // 18446744073709551615 and not -1. With hh or h the low bits decide, so those take the path
    // below.
    if (a.kind() == FormatArg::Kind::Unsigned && a.unsignedValue() > static_cast<std::uint64_t>(INT64_MAX) &&
        spec.length != Length::Char && spec.length != Length::Short) {
        char f[48];
        buildSpec(f, spec, "ll", 'u');
        appendPrintf(out, f, static_cast<unsigned long long>(a.unsignedValue()));
        return;
    }
    std::int64_t n = signedOf(a);
    // Keeps the low bits and reads them as signed: %hhd of 300 gives 44, and %hd of 40000 gives
    // -25536.
    if (spec.length == Length::Char) n = static_cast<std::int8_t>(n);
    if (spec.length == Length::Short) n = static_cast<std::int16_t>(n);
    if (plain(spec)) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, n);
        out.append(buf, r.ptr);
        return;
    }
    char f[48];
    buildSpec(f, spec, "ll", 'd');
    appendPrintf(out, f, static_cast<long long>(n));
}

void appendUnsigned(std::string& out, const FormatArg& a, const Spec& spec, char conversion) {
    std::uint64_t n;
    if (a.kind() == FormatArg::Kind::Unsigned) {
        n = a.unsignedValue();
    } else if (a.kind() == FormatArg::Kind::Signed && a.integerSize() == 4) {
        n = static_cast<std::uint32_t>(a.signedValue());  // a negative int wraps at 32 bits, as in C
    } else {
        // Other kinds widen to 64 bits, so %x of an 8-byte -1, or of the double -1.0, gives
        // sixteen f's.
        n = static_cast<std::uint64_t>(signedOf(a));
    }
    if (spec.length == Length::Char) n = static_cast<std::uint8_t>(n);
    if (spec.length == Length::Short) n = static_cast<std::uint16_t>(n);
    // %X is left to snprintf because to_chars writes lowercase hex digits.
    if (plain(spec) && (conversion == 'u' || conversion == 'x')) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, n, conversion == 'u' ? 10 : 16);
        out.append(buf, r.ptr);
        return;
    }
    char f[48];
    buildSpec(f, spec, "ll", conversion);
    appendPrintf(out, f, static_cast<unsigned long long>(n));
}

// Numbers are written the POSIX way ("." as the decimal point) whatever locale the process set.
locale_t posixLocale() {
    // Made once, on first use, and kept for the life of the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

void appendDouble(std::string& out, const FormatArg& a, const Spec& spec, char conversion) {
    char f[48];
    // The length is left empty because the value passed is a double. An "L" copied from the format
    // would make snprintf read a long double.
    buildSpec(f, spec, "", conversion);
    // uselocale switches the calling thread alone, so other threads keep their locale. The
    // previous one must be put back, or later locale-dependent calls on this thread would change
    // behaviour.
    const locale_t previous = uselocale(posixLocale());
    appendPrintf(out, f, doubleOf(a));
    uselocale(previous);
}

void appendPointer(std::string& out, const FormatArg& a, Spec spec) {
    char buf[32];
    // Wrapping the address as a plain pointer makes textOf write it in hex whatever the argument's
    // kind was. A null or missing argument therefore prints "0x0" here, not "(null)".
    FormatArg p(const_cast<void*>(pointerOf(a)));
    std::string unused;
    // A precision would cut the address short, as it does with text.
    spec.precision = -1;
    appendPadded(out, textOf(p, unused, buf), spec);
}

}  // namespace

// Appends and leaves what `out` already holds. Explicit positions do not move the sequential
// counter: in "%2$d %d" the second specifier takes the first argument.
void appendFormat(std::string& out, std::string_view fmt, std::span<const FormatArg> args) {
    std::size_t next = 0;  // next sequential argument
    std::string scratch;
    auto argument = [&](std::size_t index) -> const FormatArg& {
        return index < args.size() ? args[index] : kMissing;
    };
    // An argument index written as "N$" at fmt[i], or the next sequential one.
    auto argumentIndex = [&](std::size_t& i) -> std::size_t {
        std::size_t k = i;
        // Reads ahead on a copy of the position. Digits without a "$" after them stay unread, and
        // the next sequential argument is used.
        const int n = readNumber(fmt, k);
        if (n > 0 && k < fmt.size() && fmt[k] == '$') {
            i = k + 1;
            return static_cast<std::size_t>(n - 1);
        }
        return next++;
    };

    std::size_t i = 0;
    while (i < fmt.size()) {
        const std::size_t percent = fmt.find('%', i);
        if (percent == std::string_view::npos) {
            out.append(fmt.substr(i));
            break;
        }
        out.append(fmt.substr(i, percent - i));
        std::size_t j = percent + 1;
        if (j < fmt.size() && fmt[j] == '%') {
            out.push_back('%');
            i = j + 1;
            continue;
        }

        Spec spec;
        // Positional argument: digits followed by '$'.
        std::size_t position = std::string_view::npos;
        {
            // The digits may turn out to be a flag and a width, so j moves only once "$" is seen.
            // "%2$d" gives index 1, while in "%05d" the digits are read again below.
            std::size_t k = j;
            const int n = readNumber(fmt, k);
            if (n > 0 && k < fmt.size() && fmt[k] == '$') {
                position = static_cast<std::size_t>(n - 1);
                j = k + 1;
            }
        }
        // Flags come before the width, so a leading 0 is a flag: "%05d" sets zero and leaves 5 as
        // the width.
        for (; j < fmt.size(); ++j) {
            const char c = fmt[j];
            if (c == '-')
                spec.minus = true;
            else if (c == '+')
                spec.plus = true;
            else if (c == ' ')
                spec.space = true;
            else if (c == '0')
                spec.zero = true;
            else if (c == '#')
                spec.hash = true;
            else if (c == '\'')
                spec.quote = true;
            else
                break;
        }
        if (j < fmt.size() && fmt[j] == '*') {
            ++j;
            // Runs before the value is taken, so "%*d" uses one argument for the width and the
            // next one for the number.
            std::int64_t w = signedOf(argument(argumentIndex(j)));
            if (w < 0) {
                spec.minus = true;
                // A negative width means left alignment, so -8 becomes the minus flag and 8.
                // INT64_MIN has no positive counterpart, and negating it would overflow.
                w = w == INT64_MIN ? kMaxField : -w;
            }
            spec.width = static_cast<int>(w > kMaxField ? kMaxField : w);
        } else {
            spec.width = readNumber(fmt, j);
        }
        if (j < fmt.size() && fmt[j] == '.') {
            ++j;
            if (j < fmt.size() && fmt[j] == '*') {
                ++j;
                const std::int64_t p = signedOf(argument(argumentIndex(j)));
                // A negative precision from an argument counts as not given, as in C.
                spec.precision = p < 0 ? -1 : static_cast<int>(p > kMaxField ? kMaxField : p);
            } else {
                const int p = readNumber(fmt, j);
                // A dot with no digits means precision 0.
                spec.precision = p < 0 ? 0 : p;
            }
        }
        while (j < fmt.size()) {
            const char c = fmt[j];
            if (c == 'h') {
                // The first h gives Short and a second turns it into Char.
                spec.length = spec.length == Length::Short ? Length::Char : Length::Short;
            } else if (c == 'l' || c == 'q' || c == 'j' || c == 'z' || c == 't' || c == 'L') {
                spec.length = Length::Long;
            } else {
                break;
            }
            ++j;
        }
        if (j >= fmt.size()) {  // unterminated: copy as written
            out.append(fmt.substr(percent));
            break;
        }
        spec.conversion = fmt[j++];
        i = j;

        // Called from the cases that use an argument, so an unknown conversion takes none and the
        // following specifiers keep theirs.
        auto take = [&]() -> const FormatArg& {
            return argument(position != std::string_view::npos ? position : next++);
        };
        switch (spec.conversion) {
            case 'd':
            case 'i':
            case 'D':
                appendSigned(out, take(), spec);
                break;
            case 'u':
            case 'U':
                appendUnsigned(out, take(), spec, 'u');
                break;
            case 'o':
            case 'O':
                appendUnsigned(out, take(), spec, 'o');
                break;
            case 'x':
            case 'X':
                appendUnsigned(out, take(), spec, spec.conversion);
                break;
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                appendDouble(out, take(), spec, spec.conversion);
                break;
            case 'c':
            case 'C': {
                char buf[4];
                const char32_t c = charOf(take());
                // Without this, "%.0c" would drop the character.
                spec.precision = -1;
                appendPadded(out, c ? std::string_view(buf, encodeUtf8(c, buf)) : std::string_view(), spec);
                break;
            }
            case '@':
            case 's':
            case 'S': {
                char buf[32];
                appendPadded(out, textOf(take(), scratch, buf), spec);
                break;
            }
            case 'p':
                appendPointer(out, take(), spec);
                break;
            case 'n':
                // Still uses up its argument, so later specifiers stay in step: "%n%d" prints the
                // second argument.
                take();
                break;  // never writes through the argument
            default:
                out.append(fmt.substr(percent, j - percent));
                break;
        }
    }
}

std::string formatv(std::string_view fmt, std::span<const FormatArg> args) {
    std::string out;
    // A rough guess to save reallocations; the string grows past it when needed.
    out.reserve(fmt.size() + 16 * args.size());
    appendFormat(out, fmt, args);
    return out;
}

std::string formatv(std::string_view fmt, const base::Array& args) {
    // Up to 16 arguments need no heap allocation for the list. The span covers just the filled
    // slots, and each slot refers to a Value in `args`, which outlives the call.
    constexpr std::size_t kInline = 16;
    if (args.size() <= kInline) {
        FormatArg list[kInline];
        for (std::size_t k = 0; k < args.size(); ++k) list[k] = FormatArg(args[k]);
        return formatv(fmt, std::span<const FormatArg>(list, args.size()));
    }
    std::vector<FormatArg> list(args.begin(), args.end());
    return formatv(fmt, list);
}

}  // namespace base
