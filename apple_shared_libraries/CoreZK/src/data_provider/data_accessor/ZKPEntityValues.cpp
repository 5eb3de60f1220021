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

base::Value serviceDate(const base::Dictionary& entity, std::string_view keyPath) {
    const base::Value text = at(entity, keyPath);
    const auto* day = text.asString();
    const auto date = day ? parseV3DataServicesTxnDate(*day, keyPath) : std::nullopt;
    return date ? base::Value(*date) : base::Value();
}

base::Value dateTime(const base::Dictionary& entity, std::string_view keyPath) {
    const base::Value text = at(entity, keyPath);
    const auto* moment = text.asString();
    const auto date = moment ? parseRFC3339DateTime(*moment, keyPath) : std::nullopt;
    return date ? base::Value(*date) : base::Value();
}

base::Value lastFour(const base::Dictionary& entity, std::string_view keyPath) {
    const base::Value value = at(entity, keyPath);
    const auto* text = value.asString();
    if (!text) return value;
    return base::Value(text->size() > 4 ? text->substr(text->size() - 4) : *text);
}

}  // namespace ZKPEntityValues
