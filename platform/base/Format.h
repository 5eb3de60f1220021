#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/Object.h"

namespace base {

class Decimal;
class Value;
using Array = std::vector<Value>;

// One argument of a format call: a small tagged view of a typed C++ value. It refers to strings,
// Values, Decimals and objects without copying them, so it must not outlive the argument it was made
// from; construction from temporaries of those types is refused for that reason.
class FormatArg {
public:
    enum class Kind : std::uint8_t {
        Null,
        Signed,
        Unsigned,
        Double,
        Char,
        String,
        Pointer,
        Value,
        Object,
        Decimal
    };

    FormatArg() = default;  // null: prints "(null)" for %@ and %s, 0 for numbers
    FormatArg(std::nullptr_t) {}

    FormatArg(bool b) : kind_(Kind::Signed), size_(sizeof(int)) { i_ = b ? 1 : 0; }
    FormatArg(char c) : kind_(Kind::Char) { c_ = static_cast<unsigned char>(c); }
    FormatArg(char8_t c) : kind_(Kind::Char) { c_ = c; }
    FormatArg(char16_t c) : kind_(Kind::Char) { c_ = c; }
    FormatArg(char32_t c) : kind_(Kind::Char) { c_ = c; }
    template <std::signed_integral T>
    requires(!std::same_as<T, char>) FormatArg(T i)
        : kind_(Kind::Signed),
          size_(static_cast<std::uint8_t>(sizeof(T) < sizeof(int) ? sizeof(int) : sizeof(T))) {
        i_ = i;
    }
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
             !std::same_as<T, char16_t> && !std::same_as<T, char32_t>) FormatArg(T u)
        : kind_(Kind::Unsigned),
          size_(static_cast<std::uint8_t>(sizeof(T) < sizeof(int) ? sizeof(int) : sizeof(T))) {
        u_ = u;
    }
    template <class E>
    requires std::is_enum_v<E> FormatArg(E e) : FormatArg(std::to_underlying(e)) {}
    FormatArg(double d) : kind_(Kind::Double) { d_ = d; }
    FormatArg(float d) : kind_(Kind::Double) { d_ = d; }
    FormatArg(long double d) : kind_(Kind::Double) { d_ = static_cast<double>(d); }

    // Text. A null C string prints "(null)".
    FormatArg(const char* s) {
        if (s) set(std::string_view(s));
    }
    FormatArg(std::string_view s) { set(s); }
    template <class S>
    requires std::same_as<S, std::string> FormatArg(const S& s) { set(std::string_view(s)); }
    FormatArg(std::string&&) = delete;

    // Exact types only (no implicit conversion to a temporary Value that would dangle).
    template <class V>
    requires std::same_as<V, base::Value> FormatArg(const V& v) : kind_(Kind::Value) { p_ = &v; }
    FormatArg(base::Value&&) = delete;
    template <class D>
    requires std::same_as<D, base::Decimal> FormatArg(const D& d) : kind_(Kind::Decimal) { p_ = &d; }
    FormatArg(base::Decimal&&) = delete;

    // Objects: %@ prints description(), %p the address; a null object prints "(null)".
    template <class T>
    requires std::derived_from<T, base::Object> FormatArg(const T& o) : kind_(Kind::Object) {
        p_ = static_cast<const base::Object*>(&o);
    }
    template <class T>
    requires std::derived_from<T, base::Object> FormatArg(const T* o) {
        if (o) {
            kind_ = Kind::Object;
            p_ = static_cast<const base::Object*>(o);
        }
    }
    template <class T>
    requires std::derived_from<T, base::Object> FormatArg(const std::shared_ptr<T>& o) : FormatArg(o.get()) {}
    template <class T>
    requires std::derived_from<T, base::Object> FormatArg(const std::weak_ptr<T>&)
    = delete;  // lock it first

    // Any other pointer prints as an address.
    template <class T>
    requires(!std::derived_from<T, base::Object> && !std::same_as<std::remove_cv_t<T>, char>) FormatArg(T* p)
        : kind_(Kind::Pointer) {
        p_ = const_cast<const void*>(static_cast<const volatile void*>(p));
    }

    // An absent optional prints like null.
    template <class T>
    FormatArg(const std::optional<T>& o) : FormatArg() {
        if (o) *this = FormatArg(*o);
    }

    Kind kind() const { return kind_; }
    std::int64_t signedValue() const { return i_; }
    std::uint64_t unsignedValue() const { return u_; }
    double doubleValue() const { return d_; }
    char32_t charValue() const { return c_; }
    std::string_view stringValue() const { return {s_, n_}; }
    const void* pointer() const { return p_; }
    const base::Value* value() const { return static_cast<const base::Value*>(p_); }
    const base::Object* object() const { return static_cast<const base::Object*>(p_); }
    const base::Decimal* decimal() const { return static_cast<const base::Decimal*>(p_); }
    // Bytes of the original integer type after the usual promotion (4 or 8).
    std::size_t integerSize() const { return size_; }

private:
    void set(std::string_view s) {
        kind_ = Kind::String;
        s_ = s.data();
        n_ = s.size();
    }

    Kind kind_ = Kind::Null;
    std::uint8_t size_ = 8;
    union {
        std::int64_t i_ = 0;
        std::uint64_t u_;
        double d_;
        char32_t c_;
        const char* s_;
        const void* p_;
    };
    std::size_t n_ = 0;
};

// Appends the formatted text to `out`. The specifiers are those of printf with these additions:
// %@ (a Value, an object's description, or "(null)"), %C (a character), positional %N$ (also for * widths).
// Length modifiers (hh, h, l, ll, q, j, z, t, L) are accepted; hh and h truncate as in C, the others are
// implied by the argument's type. A specifier whose argument has another type prints the argument's
// coercion (%d of "12ab" is 12, %@ of 5 is "5"); a missing argument prints as null. An unknown conversion
// is copied as written. Widths and precisions are limited to 4096.
void appendFormat(std::string& out, std::string_view fmt, std::span<const FormatArg> args);

// For callers that assemble their arguments at run time.
std::string formatv(std::string_view fmt, std::span<const FormatArg> args);
std::string formatv(std::string_view fmt, const base::Array& args);

// Call it qualified (base::format) so that std::format is never a candidate.
template <class... Args>
std::string format(std::string_view fmt, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return formatv(fmt, std::span<const FormatArg>());
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return formatv(fmt, std::span<const FormatArg>(list));
    }
}

}  // namespace base
