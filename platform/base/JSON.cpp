#include "base/JSON.h"
#include "base/Strings.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <algorithm>
#include <optional>
#include <vector>
#include <system_error>

namespace base {
namespace {

// The on-demand front end is compiled for the baseline CPU, but its parser takes stage 1 (structure and
// UTF-8 checks) and string unescaping from simdjson's run-time selected kernel (haswell on AVX2 machines);
// what is left here is scalar work either way.
namespace od = simdjson::ondemand;

// Containers nest at most this deep: the reader recurses once per level, and the on-demand parser does
// not stop a deeper document itself (a long run of "[" would overflow the stack).
constexpr int kMaximumDepth = 512;
// Counting a container's members first (to size it once) walks its whole subtree, so it is done only
// near the top: counting at every level would cost depth × size on deeply nested input.
constexpr int kCountedDepth = 8;

// Each thread keeps its parser and input buffer for the next document (no fresh pages per read), up to
// documents of this size; larger ones get their own, released after the read.
constexpr std::size_t kRetainedCapacity = 16 << 20;

Error readError(std::string message, std::optional<std::size_t> offset) {
    Dictionary info;
    info.set(std::string(kLocalizedDescriptionKey),
             std::string("The data couldn\u2019t be read because it isn\u2019t in the correct format."));
    info.set(std::string(kJSONErrorMessageKey), std::move(message));
    if (offset) info.set(std::string(kJSONErrorOffsetKey), static_cast<std::int64_t>(*offset));
    return Error(std::string(kJSONErrorDomain), JSON::kReadCorruptError, std::move(info));
}

Error writeError(std::string message) {
    Dictionary info;
    info.set(std::string(kLocalizedDescriptionKey), std::move(message));
    return Error(std::string(kJSONErrorDomain), JSON::kWriteInvalidError, std::move(info));
}


class Reader {
public:
    Reader(const char* base, JSON::Options options) : base_(base), options_(options) {}

    // The failure's message; the offset is looked up by the caller.
    std::string message;

    simdjson::error_code value(od::value v, Value& out, int depth) {
        od::json_type type;
        if (auto e = v.type().get(type)) return e;
        if ((type == od::json_type::object || type == od::json_type::array) && depth >= kMaximumDepth)
            return tooDeep(v.raw_json_token().data());
        switch (type) {
            case od::json_type::object: {
                od::object object;
                if (auto e = v.get_object().get(object)) return e;
                return this->object(object, out, depth + 1);
            }
            case od::json_type::array: {
                od::array array;
                if (auto e = v.get_array().get(array)) return e;
                return this->array(array, out, depth + 1);
            }
            case od::json_type::string: {
                std::string_view s;
                if (auto e = v.get_string().get(s)) return e;
                out = Value(s);
                return simdjson::SUCCESS;
            }
            case od::json_type::number:
                return number(v.raw_json_token(), out);
            case od::json_type::boolean: {
                bool b;
                if (auto e = v.get_bool().get(b)) return e;
                out = Value(b);
                return simdjson::SUCCESS;
            }
            case od::json_type::null: {
                bool isNull = false;
                if (auto e = v.is_null().get(isNull)) return e;
                if (!isNull) return simdjson::N_ATOM_ERROR;
                out = Value();
                return simdjson::SUCCESS;
            }
        }
        return simdjson::TAPE_ERROR;
    }

    // A top-level scalar (a fragment) is answered by kFragment; the caller reads it inside brackets.
    static constexpr simdjson::error_code kFragment = simdjson::SCALAR_DOCUMENT_AS_VALUE;

    simdjson::error_code document(od::document& doc, Value& out) {
        od::json_type type;
        if (auto e = doc.type().get(type)) return e;
        simdjson::error_code e = simdjson::SUCCESS;
        if (type == od::json_type::object) {
            od::object object;
            if ((e = doc.get_object().get(object))) return e;
            e = this->object(object, out, 1);
        } else if (type == od::json_type::array) {
            od::array array;
            if ((e = doc.get_array().get(array))) return e;
            e = this->array(array, out, 1);
        } else {
            if (!options_.allowFragments) {
                message = "The top-level value is no object or array, and fragments are not allowed.";
                offset = 0;
                return simdjson::INCORRECT_TYPE;
            }
            return kFragment;
        }
        if (e) return e;
        // Past the root value the document must be at its end.
        const char* rest = nullptr;
        if (doc.current_location().get(rest) == simdjson::SUCCESS) {
            message = "Unexpected text after the end of the document.";
            offset = static_cast<std::size_t>(rest - base_);
            return simdjson::TRAILING_CONTENT;
        }
        return simdjson::SUCCESS;
    }

private:
    simdjson::error_code tooDeep(const char* at) {
        message = "The document is nested too deeply.";
        offset = static_cast<std::size_t>(at - base_);
        return simdjson::DEPTH_ERROR;
    }

    simdjson::error_code object(od::object& object, Value& out, int depth) {
        Dictionary dictionary;
        if (depth <= kCountedDepth) {
            std::size_t count = 0;
            if (auto e = object.count_fields().get(count)) return e;
            dictionary.reserve(count);
        }
        for (auto field : object) {
            std::string_view key;
            if (auto e = field.unescaped_key().get(key)) return e;
            std::string keyText(key);
            od::value v;
            if (auto e = field.value().get(v)) return e;
            Value item;
            if (auto e = value(v, item, depth)) return e;
            dictionary.set(std::move(keyText), std::move(item));
        }
        out = Value(std::move(dictionary));
        return simdjson::SUCCESS;
    }

    simdjson::error_code array(od::array& array, Value& out, int depth) {
        Array items;
        if (depth <= kCountedDepth) {
            std::size_t count = 0;
            if (auto e = array.count_elements().get(count)) return e;
            items.reserve(count);
        }
        for (auto element : array) {
            od::value v;
            if (auto e = element.get(v)) return e;
            items.emplace_back();
            if (auto e = value(v, items.back(), depth)) return e;
        }
        out = Value(std::move(items));
        return simdjson::SUCCESS;
    }

    // Checks the number's grammar on its own text and keeps that text.
    simdjson::error_code number(std::string_view raw, Value& out) {
        while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\n' || raw.back() == '\r'))
            raw.remove_suffix(1);
        const char* p = raw.data();
        const char* end = p + raw.size();
        auto digits = [&] {
            const char* start = p;
            while (p < end && *p >= '0' && *p <= '9') ++p;
            return p - start;
        };
        if (p < end && *p == '-') ++p;
        const char* intStart = p;
        auto intDigits = digits();
        bool integral = true;
        bool valid = intDigits > 0 && !(intDigits > 1 && *intStart == '0');
        if (valid && p < end && *p == '.') {
            ++p;
            integral = false;
            valid = digits() > 0;
        }
        if (valid && p < end && (*p == 'e' || *p == 'E')) {
            ++p;
            integral = false;
            if (p < end && (*p == '+' || *p == '-')) ++p;
            valid = digits() > 0;
        }
        if (!valid || p != end) {
            message = "Invalid number \"" + std::string(raw.substr(0, 40)) + "\".";
            offset = static_cast<std::size_t>(raw.data() - base_);
            return simdjson::NUMBER_ERROR;
        }
        if (integral) {
            std::int64_t i = 0;
            auto [q, ec] = std::from_chars(raw.data(), end, i);
            if (ec == std::errc() && q == end) {
                out = Value(i);
                return simdjson::SUCCESS;
            }
        }
        if (options_.numbersAsDoubles) {
            double d = 0;
            auto [q, ec] = std::from_chars(raw.data(), end, d);
            if (ec != std::errc() || q != end || !std::isfinite(d)) {
                message = "Number \"" + std::string(raw.substr(0, 40)) + "\" is out of range.";
                offset = static_cast<std::size_t>(raw.data() - base_);
                return simdjson::NUMBER_OUT_OF_RANGE;
            }
            out = Value(d);
            return simdjson::SUCCESS;
        }
        Decimal decimal = Decimal::fromString(raw);
        if (decimal.isNaN()) {
            message = "Number \"" + std::string(raw.substr(0, 40)) + "\" cannot be held as a decimal.";
            offset = static_cast<std::size_t>(raw.data() - base_);
            return simdjson::NUMBER_OUT_OF_RANGE;
        }
        out = Value(std::move(decimal));
        return simdjson::SUCCESS;
    }

public:
    static constexpr std::size_t kUnknownOffset = static_cast<std::size_t>(-1);
    std::size_t offset = kUnknownOffset;

private:
    const char* base_;
    JSON::Options options_;
};

// ---- writing

void appendEscaped(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t run = 0;  // start of the stretch that needs no escape
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        const char* escape = nullptr;
        switch (c) {
            case '"': escape = "\\\""; break;
            case '\\': escape = "\\\\"; break;
            case '/': escape = "\\/"; break;
            case '\n': escape = "\\n"; break;
            case '\r': escape = "\\r"; break;
            case '\t': escape = "\\t"; break;
            case '\b': escape = "\\b"; break;
            case '\f': escape = "\\f"; break;
            default:
                if (c >= 0x20) continue;
        }
        out.append(s.data() + run, i - run);
        run = i + 1;
        if (escape) {
            out += escape;
        } else {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    out.append(s.data() + run, s.size() - run);
    out += '"';
}

class Writer {
public:
    explicit Writer(bool pretty) : pretty_(pretty) {}

    std::optional<Error> write(const Value& value, int depth) {
        switch (value.type()) {
            case Value::Type::Null:
                out += "null";
                return std::nullopt;
            case Value::Type::Bool:
                out += *value.asBool() ? "true" : "false";
                return std::nullopt;
            case Value::Type::Integer: {
                char buffer[24];
                auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, *value.asInteger());
                out.append(buffer, p);
                return std::nullopt;
            }
            case Value::Type::Double: {
                double d = *value.asDouble();
                if (!std::isfinite(d)) return writeError("A number that is not finite cannot be written as JSON.");
                char buffer[32];
                auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
                out.append(buffer, p);
                return std::nullopt;
            }
            case Value::Type::Decimal: {
                const Decimal& d = *value.asDecimal();
                if (d.isNaN()) return writeError("A decimal that is not a number cannot be written as JSON.");
                out += d.toString();
                return std::nullopt;
            }
            case Value::Type::String:
                return string(*value.asString());
            case Value::Type::Data:
                return writeError("Data cannot be written as JSON.");
            case Value::Type::Date:
                return writeError("A date cannot be written as JSON.");
            case Value::Type::Object:
                return writeError("An object cannot be written as JSON.");
            case Value::Type::Array: {
                const Array& array = *value.asArray();
                if (array.empty()) {
                    out += "[]";
                    return std::nullopt;
                }
                out += '[';
                bool first = true;
                for (const Value& item : array) {
                    if (!first) out += ',';
                    first = false;
                    newline(depth + 1);
                    if (auto e = write(item, depth + 1)) return e;
                }
                newline(depth);
                out += ']';
                return std::nullopt;
            }
            case Value::Type::Dictionary: {
                const Dictionary& dictionary = *value.asDictionary();
                if (dictionary.empty()) {
                    out += "{}";
                    return std::nullopt;
                }
                out += '{';
                bool first = true;
                for (const auto& [key, item] : dictionary) {
                    if (!first) out += ',';
                    first = false;
                    newline(depth + 1);
                    if (auto e = string(key)) return e;
                    out += pretty_ ? " : " : ":";
                    if (auto e = write(item, depth + 1)) return e;
                }
                newline(depth);
                out += '}';
                return std::nullopt;
            }
        }
        return writeError("The value cannot be written as JSON.");
    }

    std::string out;

private:
    std::optional<Error> string(std::string_view s) {
        if (!simdjson::validate_utf8(s.data(), s.size())) return writeError("Text that is not UTF-8 cannot be written as JSON.");
        appendEscaped(out, s);
        return std::nullopt;
    }

    void newline(int depth) {
        if (!pretty_) return;
        out += '\n';
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
    }

    bool pretty_;
};

}  // namespace

namespace {

struct Outcome {
    simdjson::error_code error = simdjson::SUCCESS;
    std::string message;
    std::optional<std::size_t> offset;
};

Outcome parse(std::string_view text, JSON::Options options, Value& result) {
    thread_local od::parser retainedParser;
    thread_local std::vector<char> retainedBuffer;
    std::optional<od::parser> oneOffParser;
    std::vector<char> oneOffBuffer;
    bool large = text.size() > kRetainedCapacity;
    if (large) oneOffParser.emplace();
    od::parser& parser = large ? *oneOffParser : retainedParser;
    std::vector<char>& buffer = large ? oneOffBuffer : retainedBuffer;
    // The parser reads a little past the end: copy into a buffer with that padding.
    if (buffer.size() < text.size() + simdjson::SIMDJSON_PADDING) buffer.resize(text.size() + simdjson::SIMDJSON_PADDING);
    std::copy(text.begin(), text.end(), buffer.begin());
    std::fill_n(buffer.begin() + static_cast<std::ptrdiff_t>(text.size()), simdjson::SIMDJSON_PADDING, '\0');
    simdjson::padded_string_view padded(buffer.data(), text.size(), buffer.size());

    Reader reader(padded.data(), options);
    Outcome outcome;
    od::document doc;
    outcome.error = parser.iterate(padded).get(doc);
    bool iterated = !outcome.error;
    if (!outcome.error) outcome.error = reader.document(doc, result);
    if (!outcome.error || outcome.error == Reader::kFragment) return outcome;

    if (reader.offset != Reader::kUnknownOffset) {
        outcome.offset = reader.offset;
    } else if (iterated && outcome.error != simdjson::UTF8_ERROR &&
               outcome.error != simdjson::INCOMPLETE_ARRAY_OR_OBJECT) {
        // (A root that does not close is found before anything is read: no place to tell.)
        const char* location = nullptr;
        if (doc.current_location().get(location) == simdjson::SUCCESS && location >= padded.data() &&
            location <= padded.data() + padded.size())
            outcome.offset = static_cast<std::size_t>(location - padded.data());
    }
    outcome.message = reader.message.empty() ? std::string(simdjson::error_message(outcome.error)) : reader.message;
    return outcome;
}

}  // namespace

std::expected<Value, Error> JSON::read(std::string_view utf8, Options options) {
    Value result;
    Outcome outcome = parse(utf8, options, result);
    if (outcome.error == Reader::kFragment) {
        // Read a top-level scalar as the element of a one-element array; offsets shift by the bracket.
        std::string wrapped;
        wrapped.reserve(utf8.size() + 2);
        wrapped += '[';
        wrapped += utf8;
        wrapped += ']';
        Value array;
        outcome = parse(wrapped, options, array);
        if (outcome.offset) outcome.offset = *outcome.offset > 0 ? *outcome.offset - 1 : 0;
        if (!outcome.error) {
            if (array.count() != 1) {
                outcome.error = simdjson::TRAILING_CONTENT;
                outcome.message = "Unexpected text after the end of the document.";
            } else {
                return std::move(array.asArray()->front());
            }
        }
    }
    if (!outcome.error) return result;
    if (outcome.error == simdjson::UTF8_ERROR) outcome.offset = firstInvalidUtf8Offset(utf8);
    return std::unexpected(readError(std::move(outcome.message), outcome.offset));
}

std::expected<std::string, Error> JSON::write(const Value& value, bool pretty) {
    Writer writer(pretty);
    if (auto error = writer.write(value, 0)) return std::unexpected(*error);
    return std::move(writer.out);
}

}  // namespace base
