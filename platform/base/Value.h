#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "base/Data.h"
#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Object.h"

namespace base {

class Value;
using Array = std::vector<Value>;

// String-keyed dictionary that keeps insertion order (query strings and JSON come out stable).
class Dictionary {
public:
    using Entry = std::pair<std::string, Value>;

    Dictionary() = default;
    Dictionary(std::initializer_list<Entry> entries);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    // Absent key: nullptr.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    // Absent key: a null Value.
    const Value& get(std::string_view key) const;
    const Value& operator[](std::string_view key) const { return get(key); }

    // Replaces in place (keeping the key's position) or appends.
    void set(std::string key, Value value);
    Value& operator[](const std::string& key);  // inserts a null Value when absent
    bool remove(std::string_view key);
    void clear();
    void reserve(std::size_t count) { entries_.reserve(count); }

    std::vector<std::string> keys() const;
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const std::vector<Entry>& entries() const { return entries_; }

    bool operator==(const Dictionary& other) const;  // order-insensitive, deep

private:
    std::size_t indexOf(std::string_view key) const;  // npos when absent
    void reindex();

    std::vector<Entry> entries_;
    // Built once the dictionary grows past a few entries; small ones are searched in order.
    std::unordered_map<std::string, std::size_t> index_;
};

class Value {
public:
    enum class Type { Null, Bool, Integer, Double, Decimal, String, Data, Date, Array, Dictionary, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    Value(T i) : v_(static_cast<std::int64_t>(i)) {}
    Value(double d) : v_(d) {}
    Value(float d) : v_(static_cast<double>(d)) {}
    Value(base::Decimal d) : v_(std::move(d)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(base::Data d) : v_(std::move(d)) {}
    Value(base::Date d) : v_(d) {}
    Value(base::Array a) : v_(std::move(a)) {}
    Value(base::Dictionary d) : v_(std::move(d)) {}
    Value(std::shared_ptr<Object> o);
    template <class T>
        requires std::derived_from<T, Object>
    Value(std::shared_ptr<T> o) : Value(std::static_pointer_cast<Object>(std::move(o))) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isDouble() const { return type() == Type::Double; }
    bool isDecimal() const { return type() == Type::Decimal; }
    bool isNumber() const { return isBool() || isInteger() || isDouble() || isDecimal(); }
    bool isString() const { return type() == Type::String; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    bool isObject() const { return type() == Type::Object; }

    // Typed accessors: absent on a type mismatch.
    std::optional<bool> asBool() const;
    std::optional<std::int64_t> asInteger() const;
    std::optional<double> asDouble() const;
    const base::Decimal* asDecimal() const { return std::get_if<base::Decimal>(&v_); }
    const std::string* asString() const { return std::get_if<std::string>(&v_); }
    const base::Data* asData() const { return std::get_if<base::Data>(&v_); }
    std::optional<base::Date> asDate() const;
    const base::Array* asArray() const { return std::get_if<base::Array>(&v_); }
    base::Array* asArray() { return std::get_if<base::Array>(&v_); }
    const base::Dictionary* asDictionary() const { return std::get_if<base::Dictionary>(&v_); }
    base::Dictionary* asDictionary() { return std::get_if<base::Dictionary>(&v_); }
    std::shared_ptr<Object> asObject() const;
    template <class T>
    std::shared_ptr<T> asObjectOf() const { return std::dynamic_pointer_cast<T>(asObject()); }

    // The platform's coercions.
    // integerValue: numbers truncate; text reads leading white space, a sign, digits up to the first
    // non-digit (0 when none).
    std::int64_t integerValue() const;
    // boolValue: numbers are non-zero; text is "YES"/"true"/"y"/"t" in any case or starts with 1–9
    // (after leading white space, sign and zeros).
    bool boolValue() const;
    double doubleValue() const;
    base::Decimal decimalValue() const;
    // stringValue: text as is; numbers as their text (booleans 1/0); null and others: empty.
    std::string stringValue() const;

    // Dictionary lookup; a null Value when this is no dictionary or the key is absent.
    const Value& operator[](std::string_view key) const;
    const Value& operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    // Array element; a null Value when out of range or no array.
    const Value& at(std::size_t index) const;
    std::size_t count() const;  // elements of an array or dictionary, else 0

    // Text for "%@": strings as themselves, numbers as text, containers in the platform's
    // property-list style, objects by their description, null as "(null)".
    std::string description() const;

    bool operator==(const Value& other) const;
    std::size_t hash() const;

    static const Value& null();

private:
    std::variant<std::monostate, bool, std::int64_t, double, base::Decimal, std::string, base::Data, base::Date,
                 base::Array, base::Dictionary, std::shared_ptr<Object>>
        v_;
};

}  // namespace base

template <>
struct std::hash<base::Value> {
    std::size_t operator()(const base::Value& v) const { return v.hash(); }
};
