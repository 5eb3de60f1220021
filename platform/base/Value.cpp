#include "base/Value.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>

#include "base/detail/NumberText.h"

namespace base {

namespace {
constexpr std::size_t kNpos = static_cast<std::size_t>(-1);
constexpr std::size_t kIndexThreshold = 16;

std::size_t combine(std::size_t seed, std::size_t h) { return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)); }

// Written and read back without the C library's locale-dependent printf and strtod.
std::string doubleText(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    char buf[32];
    if (d == std::trunc(d) && std::fabs(d) < 1e15) {
        if (d == 0) return "0";
        const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 0);
        return std::string(buf, r.ptr);
    }
    std::to_chars_result r{};
    for (int precision = 15; precision <= 17; ++precision) {
        r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, precision);
        double back = 0;
        std::from_chars(buf, r.ptr, back);
        if (back == d) break;
    }
    return std::string(buf, r.ptr);
}

bool needsQuotes(const std::string& s) {
    if (s.empty()) return true;
    for (unsigned char c : s)
        if (!(std::isalnum(c) || c == '_' || c == '.' || c == '$' || c == '/' || c >= 0x80)) return true;
    return false;
}

void describe(const Value& v, std::string& out, int indent);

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

void describe(const Value& v, std::string& out, int indent) {
    const std::string pad(static_cast<std::size_t>(indent) * 4, ' ');
    const std::string inner(static_cast<std::size_t>(indent + 1) * 4, ' ');
    if (const auto* a = v.asArray()) {
        if (a->empty()) { out += "(\n" + pad + ")"; return; }
        out += "(\n";
        for (std::size_t i = 0; i < a->size(); ++i) {
            out += inner;
            describeNested((*a)[i], out, indent + 1);
            out += i + 1 < a->size() ? ",\n" : "\n";
        }
        out += pad + ")";
    } else if (const auto* d = v.asDictionary()) {
        out += "{\n";
        for (const auto& [k, val] : *d) {
            out += inner;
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
            if (i && i % 4 == 0) out += ' ';
            out += hex[data->bytes()[i] >> 4];
            out += hex[data->bytes()[i] & 15];
        }
        out += '>';
    } else {
        out += v.description();
    }
}

// White space, an optional sign and zeros, then Y, y, T, t or a digit 1-9 ("YES", "true", "+0001").
bool textBool(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && s[i] == '0') ++i;
    if (i == s.size()) return false;
    const char c = s[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}
}  // namespace

// ---- Dictionary ----

Dictionary::Dictionary(std::initializer_list<Entry> entries) {
    for (const auto& e : entries) set(e.first, e.second);
}

Dictionary::Dictionary(const Dictionary& other) : entries_(other.entries_) {
    if (other.index_) reindex();
}

Dictionary& Dictionary::operator=(const Dictionary& other) {
    if (this != &other) {
        entries_ = other.entries_;
        reindex();
    }
    return *this;
}

Dictionary::~Dictionary() = default;

std::size_t Dictionary::indexOf(std::string_view key) const {
    if (index_) {
        auto it = index_->find(std::string(key));
        return it == index_->end() ? kNpos : it->second;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].first == key) return i;
    return kNpos;
}

void Dictionary::reindex() {
    index_.reset();
    if (entries_.size() <= kIndexThreshold) return;
    index_ = std::make_unique<std::unordered_map<std::string, std::size_t>>();
    index_->reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) index_->emplace(entries_[i].first, i);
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

void Dictionary::set(std::string key, Value value) {
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    entries_.emplace_back(std::move(key), std::move(value));
    if (index_)
        index_->emplace(entries_.back().first, entries_.size() - 1);
    else if (entries_.size() > kIndexThreshold)
        reindex();
}

Value& Dictionary::operator[](const std::string& key) {
    if (Value* existing = find(key)) return *existing;
    set(key, Value());
    return entries_.back().second;
}

bool Dictionary::remove(std::string_view key) {
    auto i = indexOf(key);
    if (i == kNpos) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    if (index_) reindex();
    return true;
}

void Dictionary::clear() {
    entries_.clear();
    index_.reset();
}

std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
}

bool Dictionary::operator==(const Dictionary& other) const {
    if (size() != other.size()) return false;
    for (const auto& [k, v] : entries_) {
        const Value* o = other.find(k);
        if (!o || !(*o == v)) return false;
    }
    return true;
}

// ---- Value ----

Value::Value(std::shared_ptr<Object> o) {
    if (o) v_ = std::move(o);
}

const Value& Value::null() {
    static const Value kNull;
    return kNull;
}

std::optional<bool> Value::asBool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    return std::nullopt;
}

std::optional<std::int64_t> Value::asInteger() const {
    if (auto* i = std::get_if<std::int64_t>(&v_)) return *i;
    return std::nullopt;
}

std::optional<double> Value::asDouble() const {
    if (auto* d = std::get_if<double>(&v_)) return *d;
    return std::nullopt;
}

std::optional<Date> Value::asDate() const {
    if (auto* d = std::get_if<Date>(&v_)) return *d;
    return std::nullopt;
}

std::shared_ptr<Object> Value::asObject() const {
    if (auto* o = std::get_if<std::shared_ptr<Object>>(&v_)) return *o;
    return nullptr;
}

std::int64_t Value::integerValue() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
        case Type::Integer: return std::get<std::int64_t>(v_);
        case Type::Double: {
            double d = std::get<double>(v_);
            if (std::isnan(d)) return 0;
            if (d >= 9.2233720368547758e18) return INT64_MAX;
            if (d <= -9.2233720368547758e18) return INT64_MIN;
            return static_cast<std::int64_t>(d);
        }
        case Type::Decimal: return std::get<Decimal>(v_).toInt64();
        case Type::String: return detail::leadingInteger(std::get<std::string>(v_));
        default: return 0;
    }
}

bool Value::boolValue() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_);
        case Type::Integer: return std::get<std::int64_t>(v_) != 0;
        case Type::Double: return std::get<double>(v_) != 0;
        case Type::Decimal: return !std::get<Decimal>(v_).isZero() && !std::get<Decimal>(v_).isNaN();
        case Type::String: return textBool(std::get<std::string>(v_));
        default: return false;
    }
}

double Value::doubleValue() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
        case Type::Integer: return static_cast<double>(std::get<std::int64_t>(v_));
        case Type::Double: return std::get<double>(v_);
        case Type::Decimal: return std::get<Decimal>(v_).toDouble();
        case Type::String: return detail::leadingDouble(std::get<std::string>(v_));
        case Type::Date: return std::get<Date>(v_).timeIntervalSince1970();
        default: return 0;
    }
}

Decimal Value::decimalValue() const {
    switch (type()) {
        case Type::Bool: return Decimal::fromInt64(std::get<bool>(v_) ? 1 : 0);
        case Type::Integer: return Decimal::fromInt64(std::get<std::int64_t>(v_));
        case Type::Double: return Decimal::fromString(doubleText(std::get<double>(v_)));
        case Type::Decimal: return std::get<Decimal>(v_);
        case Type::String: return Decimal::fromString(std::get<std::string>(v_));
        default: return Decimal();
    }
}

std::string Value::stringValue() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_) ? "1" : "0";
        case Type::Integer: return std::to_string(std::get<std::int64_t>(v_));
        case Type::Double: return doubleText(std::get<double>(v_));
        case Type::Decimal: return std::get<Decimal>(v_).toString();
        case Type::String: return std::get<std::string>(v_);
        default: return {};
    }
}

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
            char buf[400];
            const auto r = std::to_chars(buf, buf + sizeof buf, std::get<Date>(v_).timeIntervalSince1970(),
                                         std::chars_format::fixed, 3);
            return std::string(buf, r.ptr);
        }
        case Type::Object: {
            const auto& o = std::get<std::shared_ptr<Object>>(v_);
            return o->description();
        }
        default: {
            std::string out;
            describe(*this, out, 0);
            return out;
        }
    }
}

bool Value::operator==(const Value& other) const {
    // Numbers compare by value across integer, double and decimal; booleans stay apart.
    const bool numeric = isInteger() || isDouble() || isDecimal();
    const bool otherNumeric = other.isInteger() || other.isDouble() || other.isDecimal();
    // Across types they compare as decimals (a double by its shortest text), so that equality stays
    // transitive and agrees with hash(); through doubles, 2^53 + 1 would equal 2^53.
    if (numeric && otherNumeric && type() != other.type()) {
        const Decimal a = decimalValue();
        const Decimal b = other.decimalValue();
        // A double past the decimal's range (1e200, infinity) turns into NaN too: only NaN equals NaN.
        auto isNaN = [](const Value& v) {
            if (v.isDouble()) return std::isnan(std::get<double>(v.v_));
            return v.isDecimal() && std::get<Decimal>(v.v_).isNaN();
        };
        if (a.isNaN() || b.isNaN()) return isNaN(*this) && isNaN(other);
        return a == b;
    }
    if (type() != other.type()) return false;
    if (isObject()) {
        const auto& a = std::get<std::shared_ptr<Object>>(v_);
        const auto& b = std::get<std::shared_ptr<Object>>(other.v_);
        return a == b || a->isEqual(*b);
    }
    return v_ == other.v_;
}

std::size_t Value::hash() const {
    switch (type()) {
        case Type::Null: return 0;
        case Type::Bool: return std::get<bool>(v_) ? 1 : 2;
        case Type::Integer: return Decimal::fromInt64(std::get<std::int64_t>(v_)).hash();
        case Type::Double: return decimalValue().hash();  // as equality compares it with other numbers
        case Type::Decimal: return std::get<Decimal>(v_).hash();
        case Type::String: return std::hash<std::string>()(std::get<std::string>(v_));
        case Type::Data: return std::hash<std::string_view>()(std::get<Data>(v_).view());
        case Type::Date: return std::hash<double>()(std::get<Date>(v_).timeIntervalSince1970());
        case Type::Array: {
            std::size_t h = 3;
            for (const auto& e : std::get<Array>(v_)) h = combine(h, e.hash());
            return h;
        }
        case Type::Dictionary: {
            std::size_t h = 5;  // order-insensitive, like equality
            for (const auto& [k, v] : std::get<Dictionary>(v_)) h += combine(std::hash<std::string>()(k), v.hash());
            return h;
        }
        case Type::Object: return std::get<std::shared_ptr<Object>>(v_)->hash();
    }
    return 0;
}

}  // namespace base
