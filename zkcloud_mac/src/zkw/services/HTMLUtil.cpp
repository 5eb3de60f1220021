#include "zkw/services/HTMLUtil.h"

#include <array>
#include <utility>

namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(from, start)) != std::string::npos; start = found + from.size()) {
        out.append(text, start, found - start);
        out.append(to);
    }
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

}  // namespace

std::string HTMLUtil::unescapeString(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kEntities{{
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#x27;", "'"}, {"&#x2F;", "/"}}};
    std::string result(text);
    if (result.find('&') == std::string::npos) return result;
    for (const auto& [from, to] : kEntities) replaceAll(result, from, to);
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
