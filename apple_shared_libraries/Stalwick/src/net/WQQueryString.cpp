#include "net/WQQueryString.h"

#include "base/PercentEncoding.h"

namespace {

using Components = std::vector<std::pair<std::string, base::Value>>;

void appendComponents(Components& out, std::string_view key, const base::Value& value);

void appendDictionary(Components& out, std::string_view key, const base::Dictionary& dictionary) {
    for (const auto& [entryKey, entryValue] : dictionary) {
        if (key.empty())
            appendComponents(out, entryKey, entryValue);
        else
            appendComponents(out, std::string(key) + "[" + entryKey + "]", entryValue);
    }
}

void appendComponents(Components& out, std::string_view key, const base::Value& value) {
    if (const auto* dictionary = value.asDictionary()) {
        appendDictionary(out, key, *dictionary);
    } else if (const auto* array = value.asArray()) {
        const std::string arrayKey = std::string(key) + "[]";
        for (const auto& element : *array) appendComponents(out, arrayKey, element);
    } else {
        out.emplace_back(std::string(key), value);
    }
}

}  // namespace

std::string WQURLEncodedStringFromStringWithEncoding(std::string_view text) {
    static constexpr auto kAllowed = base::AllowedCharacters(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._");
    const auto unescaped = base::percentDecode(text);
    return base::percentEncode(unescaped ? std::string_view(*unescaped) : text, kAllowed);
}

std::vector<std::pair<std::string, base::Value>> WQQueryStringComponentsFromKeyAndValue(std::string_view key,
                                                                                        const base::Value& value) {
    Components out;
    appendComponents(out, key, value);
    return out;
}

std::string WQQueryStringFromParametersWithEncoding(const base::Dictionary& parameters) {
    Components components;
    appendDictionary(components, {}, parameters);
    std::string query;
    for (const auto& [key, value] : components) {
        if (!query.empty()) query += '&';
        query += key;
        query += '=';
        query += WQURLEncodedStringFromStringWithEncoding(value.stringValue());
    }
    return query;
}
