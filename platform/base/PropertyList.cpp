#include "base/PropertyList.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "base/Files.h"

namespace base {
namespace {

constexpr int kMaximumDepth = 512;
constexpr std::string_view kUIDKey = "CF$UID";

struct PlistFree {
    void operator()(void* node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

Error makeError(std::int64_t code, std::string message) {
    Dictionary info;
    info.set(std::string(kLocalizedDescriptionKey), std::move(message));
    return Error(std::string(kPropertyListErrorDomain), code, std::move(info));
}

Error corrupt(std::string message) { return makeError(PropertyList::kReadCorruptError, std::move(message)); }
Error invalid(std::string message) { return makeError(PropertyList::kWriteInvalidError, std::move(message)); }

// The library keeps integers as 64 bits plus a width; only its writer tells a large unsigned value from a
// negative one, so ask it (rare: only values with the top bit set).
bool isUnsignedBeyondInt64(plist_t node) {
    PlistPtr copy(plist_copy(node));
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(copy.get(), &xml, &length);
    if (!xml) return false;
    bool negative = std::string_view(xml, length).find("<integer>-") != std::string_view::npos;
    plist_to_xml_free(xml);
    return !negative;
}

std::expected<Value, Error> toValue(plist_t node, int depth) {
    if (depth > kMaximumDepth) return std::unexpected(corrupt("The property list is nested too deeply."));
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return Value(b != 0);
        }
        case PLIST_UINT: {
            std::uint64_t u = 0;
            plist_get_uint_val(node, &u);
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) &&
                isUnsignedBeyondInt64(node))
                return Value(Decimal::fromString(std::to_string(u)));
            return Value(static_cast<std::int64_t>(u));
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return Value(d);
        }
        case PLIST_STRING: {
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return Value(std::string(text ? text : "", text ? length : 0));
        }
        case PLIST_DATA: {
            std::uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            return Value(bytes ? Data(bytes, length) : Data());
        }
        case PLIST_DATE: {
            std::int32_t seconds = 0, microseconds = 0;
            plist_get_date_val(node, &seconds, &microseconds);
            return Value(Date::fromTimeIntervalSinceReferenceDate(seconds + microseconds / 1e6));
        }
        case PLIST_UID: {
            std::uint64_t uid = 0;
            plist_get_uid_val(node, &uid);
            Dictionary d;
            d.set(std::string(kUIDKey), Value(static_cast<std::int64_t>(uid)));
            return Value(std::move(d));
        }
        case PLIST_ARRAY: {
            std::uint32_t count = plist_array_get_size(node);
            Array array;
            array.reserve(count);
            for (std::uint32_t i = 0; i < count; ++i) {
                plist_t item = plist_array_get_item(node, i);
                if (!item) return std::unexpected(corrupt("The property list has a missing array element."));
                auto value = toValue(item, depth + 1);
                if (!value) return value;
                array.push_back(std::move(*value));
            }
            return Value(std::move(array));
        }
        case PLIST_DICT: {
            Dictionary dictionary;
            plist_dict_iter iter = nullptr;
            plist_dict_new_iter(node, &iter);
            std::unique_ptr<void, decltype(&std::free)> iterGuard(iter, &std::free);
            for (;;) {
                char* key = nullptr;
                plist_t item = nullptr;
                plist_dict_next_item(node, iter, &key, &item);
                std::unique_ptr<char, decltype(&std::free)> keyGuard(key, &std::free);
                if (!item) break;
                if (!key) return std::unexpected(corrupt("The property list has a dictionary entry without key."));
                auto value = toValue(item, depth + 1);
                if (!value) return value;
                dictionary.set(std::string(key), std::move(*value));
            }
            return Value(std::move(dictionary));
        }
        case PLIST_KEY:
        case PLIST_NONE:
        default:
            return std::unexpected(corrupt("The property list holds an element of unknown type."));
    }
}

bool hasNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

std::expected<PlistPtr, Error> toNode(const Value& value, int depth) {
    if (depth > kMaximumDepth) return std::unexpected(invalid("The value is nested too deeply."));
    switch (value.type()) {
        case Value::Type::Null:
            return std::unexpected(invalid("Null cannot be stored in a property list."));
        case Value::Type::Object:
            return std::unexpected(invalid("An object cannot be stored in a property list."));
        case Value::Type::Bool:
            return PlistPtr(plist_new_bool(*value.asBool() ? 1 : 0));
        case Value::Type::Integer:
            return PlistPtr(plist_new_uint(static_cast<std::uint64_t>(*value.asInteger())));
        case Value::Type::Double:
            return PlistPtr(plist_new_real(*value.asDouble()));
        case Value::Type::Decimal:
            return PlistPtr(plist_new_string(value.asDecimal()->toString().c_str()));
        case Value::Type::String: {
            const std::string& s = *value.asString();
            if (hasNul(s)) return std::unexpected(invalid("A string with a NUL character cannot be stored."));
            return PlistPtr(plist_new_string(s.c_str()));
        }
        case Value::Type::Data: {
            const Data& d = *value.asData();
            return PlistPtr(plist_new_data(reinterpret_cast<const char*>(d.bytes()), d.length()));
        }
        case Value::Type::Date: {
            // The library keeps dates as 32-bit seconds and microseconds since 2001-01-01.
            double since = value.asDate()->timeIntervalSinceReferenceDate();
            double seconds = std::floor(since);
            if (!std::isfinite(since) || seconds < std::numeric_limits<std::int32_t>::min() ||
                seconds > std::numeric_limits<std::int32_t>::max())
                return std::unexpected(invalid("The date is outside the range a property list can hold."));
            auto microseconds = static_cast<std::int32_t>(std::llround((since - seconds) * 1e6));
            auto whole = static_cast<std::int64_t>(seconds);
            if (microseconds >= 1000000) {
                microseconds -= 1000000;
                whole += 1;
                if (whole > std::numeric_limits<std::int32_t>::max())
                    return std::unexpected(invalid("The date is outside the range a property list can hold."));
            }
            return PlistPtr(plist_new_date(static_cast<std::int32_t>(whole), microseconds));
        }
        case Value::Type::Array: {
            PlistPtr array(plist_new_array());
            for (const Value& item : *value.asArray()) {
                auto node = toNode(item, depth + 1);
                if (!node) return node;
                plist_array_append_item(array.get(), node->release());
            }
            return array;
        }
        case Value::Type::Dictionary: {
            const Dictionary& d = *value.asDictionary();
            if (d.size() == 1 && d.begin()->first == kUIDKey && d.begin()->second.isInteger() &&
                *d.begin()->second.asInteger() >= 0)
                return PlistPtr(plist_new_uid(static_cast<std::uint64_t>(*d.begin()->second.asInteger())));
            PlistPtr dict(plist_new_dict());
            for (const auto& [key, item] : d) {
                if (hasNul(key)) return std::unexpected(invalid("A key with a NUL character cannot be stored."));
                auto node = toNode(item, depth + 1);
                if (!node) return node;
                plist_dict_set_item(dict.get(), key.c_str(), node->release());
            }
            return dict;
        }
    }
    return std::unexpected(invalid("The value cannot be stored in a property list."));
}

}  // namespace

std::expected<Value, Error> PropertyList::read(const Data& data) {
    if (data.empty()) return std::unexpected(corrupt("The property list is empty."));
    if (data.length() > std::numeric_limits<std::uint32_t>::max())
        return std::unexpected(corrupt("The property list is too large."));
    plist_t root = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(data.bytes()), static_cast<std::uint32_t>(data.length()),
                      &root);
    if (!root) return std::unexpected(corrupt("The data is not a valid property list."));
    PlistPtr guard(root);
    return toValue(root, 0);
}

std::expected<Data, Error> PropertyList::write(const Value& value, Format format) {
    auto root = toNode(value, 0);
    if (!root) return std::unexpected(root.error());
    char* bytes = nullptr;
    std::uint32_t length = 0;
    if (format == Format::XML) {
        plist_to_xml(root->get(), &bytes, &length);
    } else {
        plist_to_bin(root->get(), &bytes, &length);
    }
    if (!bytes || length == 0) {
        if (bytes) std::free(bytes);
        return std::unexpected(invalid("The property list could not be written."));
    }
    Data out(bytes, length);
    if (format == Format::XML) {
        plist_to_xml_free(bytes);
    } else {
        plist_to_bin_free(bytes);
    }
    return out;
}

std::expected<Value, Error> PropertyList::readFile(const std::string& path) {
    auto data = Files::readFile(path);
    if (!data) return std::unexpected(data.error());
    auto value = read(*data);
    if (!value) value.error().userInfo().set(std::string(kFilePathErrorKey), path);
    return value;
}

std::optional<Error> PropertyList::writeFile(const std::string& path, const Value& value, Format format) {
    auto data = write(value, format);
    if (!data) return data.error();
    return Files::writeAtomically(path, *data);
}

}  // namespace base
