#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <span>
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
namespace detail {
struct DictionaryAccess;
}
using Array = std::vector<Value>;

// String-keyed dictionary that keeps insertion order (query strings and JSON come out stable).
class Dictionary {
public:
    using Entry = std::pair<std::string, Value>;

    Dictionary() = default;
    Dictionary(std::initializer_list<Entry> entries);
    Dictionary(const Dictionary& other);
    Dictionary& operator=(const Dictionary& other);
    Dictionary(Dictionary&& other) noexcept { take(other); }
    Dictionary& operator=(Dictionary&& other) noexcept;
    ~Dictionary();

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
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
    void reserve(std::size_t count);

    std::vector<std::string> keys() const;
    const Entry* begin() const { return entries_; }
    const Entry* end() const;
    std::span<const Entry> entries() const;

    bool operator==(const Dictionary& other) const;  // order-insensitive, deep

private:
    friend struct detail::DictionaryAccess;
    friend class Value;
    // Appends a key known to be absent.
    void append(std::string_view key, Value&& value);
    std::size_t indexOf(std::string_view key) const;  // npos when absent
    void grow(std::size_t capacity);
    void reindex();
    void indexInsert(std::uint32_t position);
    void take(Dictionary& other) noexcept;
    void release() noexcept;
    // One of 64 bits for a key, from its length and end characters; keyBits_ holds those of the keys
    // added since the dictionary was empty, so most absent keys are answered without a search.
    static std::uint64_t keyBit(std::string_view key) {
        const std::size_t n = key.size();
        if (n == 0) return 1;
        const unsigned mix = static_cast<unsigned>(n * 7) + static_cast<unsigned char>(key[0]) * 3u +
                             static_cast<unsigned char>(key[n - 1]);
        return std::uint64_t{1} << (mix & 63);
    }
    Entry* inlineEntries() { return reinterpret_cast<Entry*>(this + 1); }
    bool usesInlineEntries() { return inlineCapacity_ != 0 && entries_ == inlineEntries(); }

    // Entries in blocks of the value pool; small dictionaries are searched in order, larger ones
    // through an open-addressed table of entry positions (plus one; 0 is empty). A dictionary read
    // from JSON shares one block with its first entries (inlineCapacity_ of them, right after it).
    Entry* entries_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
    std::uint32_t* index_ = nullptr;
    std::uint32_t indexSlots_ = 0;  // a power of two, or 0
    std::uint32_t inlineCapacity_ = 0;
    std::uint64_t keyBits_ = 0;
};

// Sixteen bytes: a type tag and a payload that is the scalar itself (booleans, integers, doubles,
// dates, decimals) or a pointer to the rest, kept in blocks of the value pool.
class Value {
public:
    enum class Type { Null, Bool, Integer, Double, Decimal, String, Data, Date, Array, Dictionary, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : tag_(Type::Bool) { u_.b = b; }
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    Value(T i) : tag_(Type::Integer) {
        u_.i = static_cast<std::int64_t>(i);
    }
    Value(double d) : tag_(Type::Double) { u_.d = d; }
    Value(float d) : tag_(Type::Double) { u_.d = static_cast<double>(d); }
    Value(base::Decimal d) : tag_(Type::Decimal) { ::new (static_cast<void*>(u_.decimal)) base::Decimal(std::move(d)); }
    Value(std::string s);
    Value(std::string_view s);
    Value(const char* s) : Value(std::string_view(s)) {}
    Value(base::Data d);
    Value(base::Date d) : tag_(Type::Date) { u_.d = d.timeIntervalSince1970(); }
    Value(base::Array a);
    Value(base::Dictionary d);
    Value(std::shared_ptr<Object> o);
    template <class T>
        requires std::derived_from<T, Object>
    Value(std::shared_ptr<T> o) : Value(std::static_pointer_cast<Object>(std::move(o))) {}

    Value(const Value& other) : u_(other.u_), tag_(other.tag_) {
        if (boxed()) copyBox(other);
    }
    Value(Value&& other) noexcept : u_(other.u_), tag_(std::exchange(other.tag_, Type::Null)) {}
    Value& operator=(const Value& other) {
        if (this != &other) *this = Value(other);
        return *this;
    }
    Value& operator=(Value&& other) noexcept {
        if (this != &other) {
            // Taken first: `other` may live inside this value.
            const Payload u = other.u_;
            const Type tag = std::exchange(other.tag_, Type::Null);
            if (boxed()) releaseBox();
            u_ = u;
            tag_ = tag;
        }
        return *this;
    }
    ~Value() {
        if (boxed()) releaseBox();
    }

    Type type() const { return tag_; }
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
    std::optional<bool> asBool() const {
        if (isBool()) return u_.b;
        return std::nullopt;
    }
    std::optional<std::int64_t> asInteger() const {
        if (isInteger()) return u_.i;
        return std::nullopt;
    }
    std::optional<double> asDouble() const {
        if (isDouble()) return u_.d;
        return std::nullopt;
    }
    const base::Decimal* asDecimal() const {
        return isDecimal() ? std::launder(reinterpret_cast<const base::Decimal*>(u_.decimal)) : nullptr;
    }
    const std::string* asString() const { return box<std::string>(Type::String); }
    const base::Data* asData() const { return box<base::Data>(Type::Data); }
    std::optional<base::Date> asDate() const {
        if (isDate()) return base::Date(u_.d);
        return std::nullopt;
    }
    const base::Array* asArray() const { return box<base::Array>(Type::Array); }
    base::Array* asArray() { return box<base::Array>(Type::Array); }
    const base::Dictionary* asDictionary() const { return box<base::Dictionary>(Type::Dictionary); }
    base::Dictionary* asDictionary() { return box<base::Dictionary>(Type::Dictionary); }
    std::shared_ptr<Object> asObject() const;
    // The object without taking a reference to it (valid while this value holds it); null when none.
    Object* objectPointer() const {
        const auto* o = box<std::shared_ptr<Object>>(Type::Object);
        return o ? o->get() : nullptr;
    }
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

    // Hints ahead of a read, with no effect on the value: asks the processor for the first `bytes` of the
    // block a container holds (a dictionary read from JSON has its entries there, after it); and, once that
    // has arrived, for the first line of each container its entries hold. For loops over trees too large
    // for the caches, an item or two ahead.
    void prefetch(std::size_t bytes = 64) const {
        if (tag_ != Type::Dictionary && tag_ != Type::Array) return;
        const char* block = static_cast<const char*>(u_.p);
        for (std::size_t at = 0; at < bytes; at += 64) __builtin_prefetch(block + at);
    }
    void prefetchChildren() const;

    // Text for "%@": strings as themselves, numbers as text, containers in the platform's
    // property-list style, objects by their description, null as "(null)".
    std::string description() const;

    bool operator==(const Value& other) const;
    std::size_t hash() const;

    static const Value& null();

private:
    friend struct detail::DictionaryAccess;
    union Payload {
        bool b;
        std::int64_t i;
        double d;  // doubles and dates
        // A decimal in place: it owns its wide form's block, and is moved by copying these bytes.
        alignas(base::Decimal) unsigned char decimal[sizeof(base::Decimal)];
        void* p;  // everything from String on except Date
    };
    static_assert(sizeof(base::Decimal) <= sizeof(void*));

    // Not plain bits: copying and destroying take work.
    bool boxed() const { return tag_ >= Type::Decimal && tag_ != Type::Date; }
    template <class T>
    T* box(Type tag) const {
        return tag_ == tag ? static_cast<T*>(u_.p) : nullptr;
    }
    void copyBox(const Value& other);
    void releaseBox() noexcept;

    Payload u_{.i = 0};
    Type tag_ = Type::Null;
};

inline const Dictionary::Entry* Dictionary::end() const { return entries_ + size_; }
inline std::span<const Dictionary::Entry> Dictionary::entries() const { return {entries_, size_}; }

}  // namespace base

template <>
struct std::hash<base::Value> {
    std::size_t operator()(const base::Value& v) const { return v.hash(); }
};
