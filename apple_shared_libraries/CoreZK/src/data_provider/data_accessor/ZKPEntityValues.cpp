/*
 * Reads single values out of a service entity's dictionary and turns a missing or unfit one into a
 * null value, so a caller can use the result unchecked. Both date readers go through one template,
 * which finds the text and gives it to the parser they pass in.
 */
#include "data_provider/data_accessor/ZKPEntityValues.h"

#include <utility>

#include "framework_extensions/String+YVExtensions.h"
#include "json/ZKPJSONWrapper.h"

namespace ZKPEntityValues {

base::Value at(const base::Dictionary& entity, std::string_view keyPath) {
    auto found = jsonValueForKeyPath(entity, keyPath);
    return found && !found->isNull() ? std::move(*found) : base::Value();
}

base::Value calculated(const base::Dictionary& values, std::string_view key) {
    const auto* found = values.find(key);
    return found ? *found : base::Value();
}

namespace {
// The date `parse` reads from the text at the key path, read where the entity holds it when it can be.
template <class Parse>
base::Value dateFromText(const base::Dictionary& entity, std::string_view keyPath, Parse parse) {
    base::Value copied;
    const base::Value* value = nullptr;
    // A value that can't be read in place is copied by at(). `copied` is declared outside this
    // block because `value` points at it until the text is parsed.
    if (!jsonValueInPlace(entity, keyPath, value)) {
        copied = at(entity, keyPath);
        value = &copied;
    }
    const auto* text = value ? value->asString() : nullptr;
    const auto date = text ? parse(*text, keyPath) : std::nullopt;
    return date ? base::Value(*date) : base::Value();
}
}  // namespace

base::Value serviceDate(const base::Dictionary& entity, std::string_view keyPath) {
    return dateFromText(entity, keyPath, [](const std::string& day, std::string_view path) {
        return parseV3DataServicesTxnDate(day, path);
    });
}

base::Value dateTime(const base::Dictionary& entity, std::string_view keyPath) {
    return dateFromText(entity, keyPath, [](const std::string& moment, std::string_view path) {
        return parseRFC3339DateTime(moment, path);
    });
}

base::Value lastFour(const base::Dictionary& entity, std::string_view keyPath) {
    const base::Value value = at(entity, keyPath);
    const auto* text = value.asString();
    // A number or a null goes back unchanged here. Of text, "123456789" gives "6789" and "123"
    // stays "123".
    if (!text) return value;
    return base::Value(text->size() > 4 ? text->substr(text->size() - 4) : *text);
}

}  // namespace ZKPEntityValues
