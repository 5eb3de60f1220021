#include "base/HTMLUtil.h"

#include <array>
#include <utility>

namespace base {

std::string HTMLUtil::unescapeString(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, char>, 6> kEntities{
        {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#x27;", '\''}, {"&#x2F;", '/'}}};
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [entity, character] : kEntities) {
                if (text.substr(i, entity.size()) == entity) {
                    result.push_back(character);
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) result.push_back(text[i++]);
    }
    return result;
}

base::Value HTMLUtil::unescapeStringValues(const base::Value& value) {
    if (const auto* text = value.asString()) return base::Value(unescapeString(*text));
    if (const auto* array = value.asArray()) {
        base::Array copy;
        copy.reserve(array->size());
        for (const auto& element : *array) copy.push_back(unescapeStringValues(element));
        return base::Value(std::move(copy));
    }
    if (const auto* dictionary = value.asDictionary()) {
        base::Dictionary copy;
        for (const auto& [key, element] : *dictionary) copy.set(key, unescapeStringValues(element));
        return base::Value(std::move(copy));
    }
    return value;
}

}  // namespace base
