/*
 * Stores dynamically typed values and the ordered, string-keyed dictionaries that can nest inside
 * them. A tag says what the payload owns: copyBox duplicates an owned payload and releaseBox frees
 * it, and both trust the tag, so payload and tag have to change together. Arrays and dictionaries
 * hold values in turn, so copying, comparing, hashing and describing recurse through the whole
 * tree. Dictionary lookups go through indexOf, which relies on the entries, the position table and
 * the key bits being updated in step by whatever adds or removes an entry. Comparison and hashing
 * of mixed number types both pass through decimalValue, which keeps the two consistent.
 */
#include "base/Value.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <tuple>

#include "base/Ascii.h"
#include "base/detail/NumberText.h"
#include "base/detail/ValuePool.h"

namespace base {

namespace {
constexpr std::size_t kNpos = static_cast<std::size_t>(-1);
// Up to 16 entries are scanned in order; the 17th makes reindex build the position table.
constexpr std::size_t kIndexThreshold = 16;

// The result depends on the order of the arguments, so swapping two elements of an array normally
// changes its hash.
std::size_t combine(std::size_t seed, std::size_t h) { return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)); }

// Written and read back without the C library's locale-dependent printf and strtod.
std::string doubleText(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    char buf[32];
    // Whole numbers below 1e15 print as plain digits (3.0 gives "3"); 1e15 itself falls through to
    // the general form and gives "1e+15". Negative zero also prints as "0", because it compares
    // equal to 0.
    if (d == std::trunc(d) && std::fabs(d) < 1e15) {
        if (d == 0) return "0";
        const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 0);
        return std::string(buf, r.ptr);
    }
    std::to_chars_result r{};
    // Takes the fewest digits, from 15 up, that read back as the same double. 0.1 settles at 15
    // digits as "0.1", while 0.1 + 0.2 needs 17 and gives "0.30000000000000004". 17 digits are
    // enough for any finite double, so the last pass always holds a usable text.
    for (int precision = 15; precision <= 17; ++precision) {
        r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, precision);
        double back = 0;
        std::from_chars(buf, r.ptr, back);
        if (back == d) break;
    }
    return std::string(buf, r.ptr);
}

bool needsQuotes(const std::string& s) {
    // An empty string is quoted, since it would otherwise leave no trace in the output.
    if (s.empty()) return true;
    for (unsigned char c : s)
        if (!(isAsciiAlnum(static_cast<char>(c)) || c == '_' || c == '.' || c == '$' || c == '/' || c >= 0x80)) return true;
    return false;
}

void describe(const Value& v, std::string& out, int indent);

// Writes a value inside a container. Only here are strings quoted and escaped; a string described
// on its own goes out unchanged through Value::description().
void describeNested(const Value& v, std::string& out, int indent) {
    if (const auto* s = v.asString()) {
        if (needsQuotes(*s)) {
            out += '"';
            for (char c : *s) {
                if (c == '"' || c == '\\') out += '\\';
                if (c == '\n') { out += "\\n"; continue; }
                out += c;
            }
            out += '"';
        } else {
            out += *s;
        }
        return;
    }
    describe(v, out, indent);
}

// Appends the text of an array, dictionary or data. The opening bracket gets no padding because
// the caller has already indented that line; `pad` is for the closing bracket and `inner` for the
// elements, four spaces deeper.
void describe(const Value& v, std::string& out, int indent) {
    const std::string pad(static_cast<std::size_t>(indent) * 4, ' ');
    const std::string inner(static_cast<std::size_t>(indent + 1) * 4, ' ');
    if (const auto* a = v.asArray()) {
        if (a->empty()) { out += "(\n" + pad + ")"; return; }
        out += "(\n";
        for (std::size_t i = 0; i < a->size(); ++i) {
            out += inner;
            describeNested((*a)[i], out, indent + 1);
            // Commas separate array elements, with none after the last, whereas each dictionary
            // entry ends in a semicolon.
            out += i + 1 < a->size() ? ",\n" : "\n";
        }
        out += pad + ")";
    } else if (const auto* d = v.asDictionary()) {
        out += "{\n";
        for (const auto& [k, val] : *d) {
            out += inner;
            // Wrapping the key in a Value gives it the same quoting rules as string values.
            describeNested(Value(k), out, indent + 1);
            out += " = ";
            describeNested(val, out, indent + 1);
            out += ";\n";
        }
        out += pad + "}";
    } else if (const auto* data = v.asData()) {
        static const char* hex = "0123456789abcdef";
        out += '<';
        for (std::size_t i = 0; i < data->length(); ++i) {
            // A space goes between groups of four bytes: 01 02 03 04 05 gives "<01020304 05>".
            if (i && i % 4 == 0) out += ' ';
            out += hex[data->bytes()[i] >> 4];
            out += hex[data->bytes()[i] & 15];
        }
        out += '>';
    } else {
        // Scalars, dates, objects and null are answered by description() itself, which calls back
        // here only for arrays, dictionaries and data, so the two cannot recurse endlessly.
        out += v.description();
    }
}

// White space, an optional sign and zeros, then Y, y, T, t or a digit 1-9 ("YES", "true", "+0001").
bool textBool(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && isAsciiSpace(s[i])) ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && s[i] == '0') ++i;
    // Nothing but white space, a sign and zeros is false ("", "-000"). After that a single
    // character decides: "-7" is true, "0.5" is false because it stops at the point.
    if (i == s.size()) return false;
    const char c = s[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}
}  // namespace

// ---- Dictionary ----

namespace {
std::size_t keyHash(std::string_view key) { return std::hash<std::string_view>()(key); }
}  // namespace

Dictionary::Dictionary(std::initializer_list<Entry> entries) {
    reserve(entries.size());
    // Goes through set(), so a repeated key keeps its first position and takes the last value.
    for (const auto& e : entries) set(e.first, e.second);
}

// size_ advances only after an entry has been built, so that when a copy throws, release()
// destroys exactly the finished ones. The destructor would not do it, as it does not run for a
// constructor that throws.
Dictionary::Dictionary(const Dictionary& other) {
    try {
        reserve(other.size_);
        for (std::uint32_t i = 0; i < other.size_; ++i) {
            ::new (entries_ + i) Entry(other.entries_[i]);
            ++size_;
        }
        keyBits_ = other.keyBits_;
        // The table is rebuilt rather than copied; it holds positions, which are the same in the
        // copy.
        if (other.index_) reindex();
    } catch (...) {
        release();
        throw;
    }
}

Dictionary& Dictionary::operator=(const Dictionary& other) {
    // The copy is complete before anything here is given up, so a throwing copy leaves this
    // dictionary as it was.
    if (this != &other) *this = Dictionary(other);
    return *this;
}

Dictionary& Dictionary::operator=(Dictionary&& other) noexcept {
    if (this != &other) {
        Dictionary taken(std::move(other));  // first: `other` may live inside this dictionary
        release();
        // `taken` has no inline entries of its own, so this only hands over pointers.
        // inlineCapacity_ is left alone throughout: it describes the block this dictionary sits
        // in, not its contents.
        take(taken);
    }
    return *this;
}

Dictionary::~Dictionary() { release(); }

// Entries in another dictionary's block cannot be taken over: they are moved out one by one.
void Dictionary::take(Dictionary& other) noexcept {
    // Expects this dictionary to hold nothing, because its fields are overwritten without being
    // freed.
    if (other.usesInlineEntries()) {
        entries_ = nullptr;
        // Size and capacity must be zero before grow(), which would otherwise try to move and free
        // old entries.
        size_ = capacity_ = 0;
        index_ = nullptr;
        indexSlots_ = 0;
        grow(other.size_);
        for (std::uint32_t i = 0; i < other.size_; ++i) ::new (entries_ + i) Entry(std::move(other.entries_[i]));
        size_ = other.size_;
        // The positions stay valid since the entries keep their order. After the swap `other` has
        // no table left for its release() to free.
        std::swap(index_, other.index_);
        std::swap(indexSlots_, other.indexSlots_);
        keyBits_ = other.keyBits_;
        // Destroys the moved-from entries but frees no entry block, as that memory belongs to the
        // block holding `other`.
        other.release();
        other.entries_ = nullptr;
        other.size_ = other.capacity_ = 0;
        return;
    }
    entries_ = std::exchange(other.entries_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    index_ = std::exchange(other.index_, nullptr);
    indexSlots_ = std::exchange(other.indexSlots_, 0);
    keyBits_ = std::exchange(other.keyBits_, 0);
}

// Frees what the dictionary holds; leaves it to be overwritten.
void Dictionary::release() noexcept {
    std::destroy_n(entries_, size_);
    // The pool is told the size of each block on freeing, so capacity_ and indexSlots_ must still
    // be those the blocks were allocated with. Inline entries are not freed here; releaseBox()
    // frees them along with the dictionary.
    if (entries_ && !usesInlineEntries()) detail::poolFree(entries_, capacity_ * sizeof(Entry));
    if (index_) detail::poolFree(index_, indexSlots_ * sizeof(std::uint32_t));
    entries_ = nullptr;
    size_ = capacity_ = 0;
    index_ = nullptr;
    indexSlots_ = 0;
    keyBits_ = 0;
}

// Moves the entries to a larger block, which invalidates pointers and references to them. It never
// shrinks. Positions do not change, so the table needs no update.
void Dictionary::grow(std::size_t capacity) {
    if (capacity <= capacity_) return;
    if (capacity > UINT32_MAX / sizeof(Entry)) throw std::length_error("base::Dictionary is too large");
    auto* entries = static_cast<Entry*>(detail::poolAllocate(capacity * sizeof(Entry)));
    for (std::uint32_t i = 0; i < size_; ++i) {
        ::new (entries + i) Entry(std::move(entries_[i]));
        entries_[i].~Entry();
    }
    // An outgrown inline area stays unused until the whole block is freed.
    if (entries_ && !usesInlineEntries()) detail::poolFree(entries_, capacity_ * sizeof(Entry));
    entries_ = entries;
    capacity_ = static_cast<std::uint32_t>(capacity);
}

void Dictionary::reserve(std::size_t count) { grow(count); }

std::size_t Dictionary::indexOf(std::string_view key) const {
    // A clear bit proves the key absent; a set bit proves nothing, since keys share bits and
    // remove() leaves them set.
    if (!(keyBits_ & keyBit(key))) return kNpos;
    if (index_) {
        const std::uint32_t mask = indexSlots_ - 1;
        // Probing ends because the table is kept at most half full, so an empty slot always turns
        // up. The mask wraps the slot around and needs indexSlots_ to be a power of two.
        for (std::size_t slot = keyHash(key) & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t at = index_[slot];
            if (at == 0) return kNpos;
            if (entries_[at - 1].first == key) return at - 1;
        }
    }
    // (the length and the first byte settle most misses without a call to memcmp)
    const std::size_t length = key.size();
    // The empty key is handled apart because front() must not be called on an empty string.
    if (length == 0) {
        for (std::uint32_t i = 0; i < size_; ++i)
            if (entries_[i].first.empty()) return i;
        return kNpos;
    }
    const char first = key.front();
    for (std::uint32_t i = 0; i < size_; ++i) {
        const std::string& k = entries_[i].first;
        if (k.size() == length && k.front() == first && std::memcmp(k.data(), key.data(), length) == 0) return i;
    }
    return kNpos;
}

// Does not look for duplicates: the key must not be in the table yet, and a slot must be free.
// Position 0 is stored as 1, as 0 marks an empty slot.
void Dictionary::indexInsert(std::uint32_t position) {
    const std::uint32_t mask = indexSlots_ - 1;
    std::size_t slot = keyHash(entries_[position].first) & mask;
    while (index_[slot] != 0) slot = (slot + 1) & mask;
    index_[slot] = position + 1;
}

void Dictionary::reindex() {
    if (index_) detail::poolFree(index_, indexSlots_ * sizeof(std::uint32_t));
    index_ = nullptr;
    indexSlots_ = 0;
    // Small dictionaries end up without a table, including one that remove() has just brought down
    // to 16 entries.
    if (size_ <= kIndexThreshold) return;
    // At least two slots per entry, in powers of two from 64: 17 to 32 entries get 64 slots, 40
    // entries get 128.
    std::uint32_t slots = 64;
    while (slots < size_ * 2u) slots *= 2;
    index_ = static_cast<std::uint32_t*>(detail::poolAllocate(slots * sizeof(std::uint32_t)));
    std::fill_n(index_, slots, 0u);
    indexSlots_ = slots;
    for (std::uint32_t i = 0; i < size_; ++i) indexInsert(i);
}

const Value* Dictionary::find(std::string_view key) const {
    auto i = indexOf(key);
    return i == kNpos ? nullptr : &entries_[i].second;
}

Value* Dictionary::find(std::string_view key) {
    auto i = indexOf(key);
    return i == kNpos ? nullptr : &entries_[i].second;
}

const Value& Dictionary::get(std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : Value::null();
}

// Both arguments are taken by value, so they stay valid when grow() moves the entries, even if
// they were copied from this dictionary.
void Dictionary::set(std::string key, Value value) {
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    // Capacity goes 4, 8, 16 and so on, which keeps the average cost of appending constant.
    if (size_ == capacity_) grow(capacity_ < 4 ? 4 : std::size_t(capacity_) * 2);
    // Must come before the key is moved into the entry below.
    keyBits_ |= keyBit(key);
    ::new (entries_ + size_) Entry(std::move(key), std::move(value));
    ++size_;
    // The table takes new entries while it stays at most half full. With 64 slots the 33rd entry
    // (66 > 64) triggers a rebuild at 128.
    if (index_ && size_ * 2u <= indexSlots_)
        indexInsert(size_ - 1);
    else if (size_ > kIndexThreshold)
        reindex();
}

// Skips the search that set() does, so a key already present would end up in two entries.
void Dictionary::append(std::string_view key, Value&& value) {
    if (size_ == capacity_) grow(capacity_ < 4 ? 4 : std::size_t(capacity_) * 2);
    ::new (entries_ + size_) Entry(std::piecewise_construct, std::forward_as_tuple(key),
                                   std::forward_as_tuple(std::move(value)));
    keyBits_ |= keyBit(key);
    ++size_;
    if (index_ && size_ * 2u <= indexSlots_)
        indexInsert(size_ - 1);
    else if (size_ > kIndexThreshold)
        reindex();
}

Value& Dictionary::operator[](const std::string& key) {
    if (Value* existing = find(key)) return *existing;
    set(key, Value());
    // A new entry is always the last one. The reference holds until entries are next moved by
    // growth or removal.
    return entries_[size_ - 1].second;
}

bool Dictionary::remove(std::string_view key) {
    auto i = indexOf(key);
    if (i == kNpos) return false;
    // Closes the gap so that insertion order is kept, then destroys the moved-from last entry.
    // Later positions all drop by one, which is why the table is rebuilt as a whole.
    std::move(entries_ + i + 1, entries_ + size_, entries_ + i);
    entries_[size_ - 1].~Entry();
    --size_;
    if (index_) reindex();
    return true;
}

// Also gives back the blocks and resets the key bits, which remove() does not.
void Dictionary::clear() { *this = Dictionary(); }

std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> out;
    out.reserve(size_);
    for (const auto& e : *this) out.push_back(e.first);
    return out;
}

bool Dictionary::operator==(const Dictionary& other) const {
    // With equal sizes and unique keys, finding each key of one side in the other is enough.
    if (size() != other.size()) return false;
    for (const auto& [k, v] : *this) {
        const Value* o = other.find(k);
        if (!o || !(*o == v)) return false;
    }
    return true;
}

// ---- Value ----

Value::Value(std::string s) : tag_(Type::String) { u_.p = detail::poolNew<std::string>(std::move(s)); }
Value::Value(std::string_view s) : tag_(Type::String) { u_.p = detail::poolNew<std::string>(s); }
Value::Value(Data d) : tag_(Type::Data) { u_.p = detail::poolNew<Data>(std::move(d)); }
Value::Value(Array a) : tag_(Type::Array) { u_.p = detail::poolNew<Array>(std::move(a)); }
Value::Value(Dictionary d) : tag_(Type::Dictionary) { u_.p = detail::poolNew<Dictionary>(std::move(d)); }

// A null pointer makes a null Value. An Object value therefore always has an object behind it, and
// description(), operator== and hash() dereference it unchecked.
Value::Value(std::shared_ptr<Object> o) {
    if (o) {
        u_.p = detail::poolNew<std::shared_ptr<Object>>(std::move(o));
        tag_ = Type::Object;
    }
}

void Value::copyBox(const Value& other) {
    // Until the copy succeeds this holds nothing of its own.
    tag_ = Type::Null;
    // A decimal lives in the payload itself, yet needs its copy constructor: copied bytes would
    // leave two values owning one block.
    if (other.tag_ == Type::Decimal) {
        ::new (static_cast<void*>(u_.decimal)) Decimal(*other.asDecimal());
        tag_ = Type::Decimal;
        return;
    }
    void* p = nullptr;
    switch (other.tag_) {
        case Type::String: p = detail::poolNew<std::string>(*other.asString()); break;
        case Type::Data: p = detail::poolNew<Data>(*other.asData()); break;
        case Type::Array: p = detail::poolNew<Array>(*other.asArray()); break;
        case Type::Dictionary: p = detail::poolNew<Dictionary>(*other.asDictionary()); break;
        // Copies the pointer, not the object: both values share it, whereas arrays and
        // dictionaries are copied in depth.
        case Type::Object: p = detail::poolNew<std::shared_ptr<Object>>(*other.box<std::shared_ptr<Object>>(Type::Object)); break;
        default: return;
    }
    u_.p = p;
    tag_ = other.tag_;
}

void Value::releaseBox() noexcept {
    switch (tag_) {
        case Type::Decimal: std::destroy_at(std::launder(reinterpret_cast<Decimal*>(u_.decimal))); break;
        case Type::String: detail::poolDelete(static_cast<std::string*>(u_.p)); break;
        case Type::Data: detail::poolDelete(static_cast<Data*>(u_.p)); break;
        case Type::Array: detail::poolDelete(static_cast<Array*>(u_.p)); break;
        case Type::Dictionary: {
            auto* d = static_cast<Dictionary*>(u_.p);
            // Worked out before the destructor runs, since it reads a field of the dictionary.
            // Inline entries share the block, so its size is the dictionary plus inlineCapacity_
            // entries; poolDelete would not count those.
            const std::size_t size = sizeof(Dictionary) + d->inlineCapacity_ * sizeof(Dictionary::Entry);
            d->~Dictionary();
            detail::poolFree(d, size);
            break;
        }
        case Type::Object: detail::poolDelete(static_cast<std::shared_ptr<Object>*>(u_.p)); break;
        default: break;
    }
    // Keeps a later assignment or the destructor from freeing the payload again.
    tag_ = Type::Null;
}

const Value& Value::null() {
    // One shared instance that lives to the end of the program, so lookups can return a reference
    // to it on a miss.
    static const Value kNull;
    return kNull;
}

std::shared_ptr<Object> Value::asObject() const {
    if (auto* o = box<std::shared_ptr<Object>>(Type::Object)) return *o;
    return nullptr;
}

std::int64_t Value::integerValue() const {
    switch (type()) {
        case Type::Bool: return u_.b ? 1 : 0;
        case Type::Integer: return u_.i;
        case Type::Double: {
            double d = u_.d;
            if (std::isnan(d)) return 0;
            // The bound is 2^63, the first double past INT64_MAX. Casting a double outside the
            // range is undefined, so large values are clamped (1e19 gives INT64_MAX); the rest
            // truncate toward zero, -2.7 to -2.
            if (d >= 9.2233720368547758e18) return INT64_MAX;
            if (d <= -9.2233720368547758e18) return INT64_MIN;
            return static_cast<std::int64_t>(d);
        }
        case Type::Decimal: return (*asDecimal()).toInt64();
        case Type::String: return detail::leadingInteger((*asString()));
        default: return 0;
    }
}

bool Value::boolValue() const {
    switch (type()) {
        case Type::Bool: return u_.b;
        case Type::Integer: return u_.i != 0;
        case Type::Double: return u_.d != 0;
        case Type::Decimal: return !(*asDecimal()).isZero() && !(*asDecimal()).isNaN();
        case Type::String: return textBool((*asString()));
        default: return false;
    }
}

double Value::doubleValue() const {
    switch (type()) {
        case Type::Bool: return u_.b ? 1 : 0;
        case Type::Integer: return static_cast<double>(u_.i);
        case Type::Double: return u_.d;
        case Type::Decimal: return (*asDecimal()).toDouble();
        case Type::String: return detail::leadingDouble((*asString()));
        // Dates convert to seconds here only; the integer, boolean, decimal and string conversions
        // give their default for a date.
        case Type::Date: return Date(u_.d).timeIntervalSince1970();
        default: return 0;
    }
}

Decimal Value::decimalValue() const {
    switch (type()) {
        case Type::Bool: return Decimal::fromInt64(u_.b ? 1 : 0);
        case Type::Integer: return Decimal::fromInt64(u_.i);
        // Goes through the shortest text so that the double 0.1 becomes the decimal 0.1 and not
        // its long binary expansion. Equality and hash() both depend on this.
        case Type::Double: return Decimal::fromString(doubleText(u_.d));
        case Type::Decimal: return (*asDecimal());
        case Type::String: return Decimal::fromString((*asString()));
        default: return Decimal();
    }
}

std::string Value::stringValue() const {
    switch (type()) {
        case Type::Bool: return u_.b ? "1" : "0";
        case Type::Integer: return std::to_string(u_.i);
        case Type::Double: return doubleText(u_.d);
        case Type::Decimal: return (*asDecimal()).toString();
        case Type::String: return (*asString());
        default: return {};
    }
}

// Misses return a null Value, which can be indexed again, so v["a"]["b"] needs no check in
// between.
const Value& Value::operator[](std::string_view key) const {
    if (const auto* d = asDictionary()) return d->get(key);
    return null();
}

const Value& Value::at(std::size_t index) const {
    if (const auto* a = asArray(); a && index < a->size()) return (*a)[index];
    return null();
}

std::size_t Value::count() const {
    if (const auto* a = asArray()) return a->size();
    if (const auto* d = asDictionary()) return d->size();
    return 0;
}

std::string Value::description() const {
    switch (type()) {
        case Type::Null: return "(null)";
        case Type::Bool:
        case Type::Integer:
        case Type::Double:
        case Type::Decimal:
        case Type::String: return stringValue();
        case Type::Date: {
            // Large enough for any finite double in fixed form: a sign, up to 309 digits, the
            // point and three decimals.
            char buf[400];
            const auto r = std::to_chars(buf, buf + sizeof buf, Date(u_.d).timeIntervalSince1970(),
                                         std::chars_format::fixed, 3);
            return std::string(buf, r.ptr);
        }
        case Type::Object: {
            const auto& o = (*box<std::shared_ptr<Object>>(Type::Object));
            return o->description();
        }
        default: {
            std::string out;
            describe(*this, out, 0);
            return out;
        }
    }
}

void Value::prefetchChildren() const {
    if (const Dictionary* d = asDictionary()) {
        // Goes one level down; children that are neither arrays nor dictionaries are passed over
        // by prefetch().
        for (const auto& entry : *d) entry.second.prefetch();
    } else if (const Array* a = asArray()) {
        for (const Value& item : *a) item.prefetch();
    }
}

bool Value::operator==(const Value& other) const {
    // Numbers compare by value across integer, double and decimal; booleans stay apart.
    const bool numeric = isInteger() || isDouble() || isDecimal();
    const bool otherNumeric = other.isInteger() || other.isDouble() || other.isDecimal();
    // Across types they compare as decimals (a double by its shortest text), so that equality stays
    // transitive and agrees with hash(); through doubles, 2^53 + 1 would equal 2^53.
    if (numeric && otherNumeric && type() != other.type()) {
        // Integer 1 and double 1.0 both become the decimal 1 and are equal. Boolean true is not
        // numeric here, so it never equals integer 1.
        const Decimal a = decimalValue();
        const Decimal b = other.decimalValue();
        // A double past the decimal's range (1e200, infinity) turns into NaN too: only NaN equals NaN.
        auto isNaN = [](const Value& v) {
            if (v.isDouble()) return std::isnan(v.u_.d);
            return v.isDecimal() && (*v.asDecimal()).isNaN();
        };
        if (a.isNaN() || b.isNaN()) return isNaN(*this) && isNaN(other);
        return a == b;
    }
    if (type() != other.type()) return false;
    if (isObject()) {
        const auto& a = (*box<std::shared_ptr<Object>>(Type::Object));
        const auto& b = (*other.box<std::shared_ptr<Object>>(Type::Object));
        // The same object is equal without asking isEqual().
        return a == b || a->isEqual(*b);
    }
    switch (type()) {
        case Type::Null: return true;
        case Type::Bool: return u_.b == other.u_.b;
        case Type::Integer: return u_.i == other.u_.i;
        case Type::Double:
        case Type::Date: return u_.d == other.u_.d;
        case Type::Decimal: return *asDecimal() == *other.asDecimal();
        case Type::String: return *asString() == *other.asString();
        case Type::Data: return *asData() == *other.asData();
        case Type::Array: return *asArray() == *other.asArray();
        case Type::Dictionary: return *asDictionary() == *other.asDictionary();
        // Answered above; listed so that the switch names each type.
        case Type::Object: break;
    }
    return false;
}

std::size_t Value::hash() const {
    switch (type()) {
        case Type::Null: return 0;
        case Type::Bool: return u_.b ? 1 : 2;
        case Type::Integer: return Decimal::fromInt64(u_.i).hash();
        case Type::Double: return decimalValue().hash();  // as equality compares it with other numbers
        case Type::Decimal: return (*asDecimal()).hash();
        case Type::String: return std::hash<std::string>()((*asString()));
        case Type::Data: return std::hash<std::string_view>()((*asData()).view());
        case Type::Date: return std::hash<double>()(Date(u_.d).timeIntervalSince1970());
        case Type::Array: {
            std::size_t h = 3;
            for (const auto& e : (*asArray())) h = combine(h, e.hash());
            return h;
        }
        case Type::Dictionary: {
            std::size_t h = 5;  // order-insensitive, like equality
            // The sum makes entry order irrelevant, while combine() ties each value to its key, so
            // that {a: 1, b: 2} and {a: 2, b: 1} normally differ.
            for (const auto& [k, v] : (*asDictionary())) h += combine(std::hash<std::string>()(k), v.hash());
            return h;
        }
        case Type::Object: return (*box<std::shared_ptr<Object>>(Type::Object))->hash();
    }
    return 0;
}

}  // namespace base
