/*
 * Maps between native selectors or keys and the names a page uses, and runs what the page reaches.
 * Lookup by script name gives back the native name, which invoke() or valueForKey() then takes.
 * The exclusion checks are repeated there, so knowing a native name is not enough to reach an
 * excluded entry. Entries are kept in definition order, and the first match wins.
 */
#include "web/ExportedObject.h"

namespace web {

ExportedObject::~ExportedObject() = default;

// Maps each character on its own, so the length stays the same: "set_value:for:" becomes
// "set$value_for_".
std::string ExportedObject::defaultScriptName(std::string_view selector) {
    std::string name;
    name.reserve(selector.size());
    for (char c : selector) {
        if (c == ':') name += '_';
        else if (c == '_') name += '$';
        else name += c;
    }
    return name;
}

std::string ExportedObject::scriptNameOfSelector(std::string_view selector) const {
    auto renamed = webScriptNameForSelector(selector);
    return renamed ? *renamed : defaultScriptName(selector);
}

std::string ExportedObject::scriptNameOfKey(std::string_view key) const {
    auto renamed = webScriptNameForKey(key);
    return renamed ? *renamed : std::string(key);
}

std::optional<std::string> ExportedObject::selectorForScriptName(std::string_view scriptName) const {
    for (const auto& [selector, operation] : operations_) {
        // Compares the name after renaming, so a renamed selector is no longer found under its
        // default name.
        if (!isSelectorExcludedFromWebScript(selector) && scriptNameOfSelector(selector) == scriptName) return selector;
    }
    return std::nullopt;
}

std::optional<std::string> ExportedObject::keyForScriptName(std::string_view scriptName) const {
    for (const auto& [key, getter] : keys_) {
        if (!isKeyExcludedFromWebScript(key) && scriptNameOfKey(key) == scriptName) return key;
    }
    return std::nullopt;
}

// Absent has three causes the caller can't tell apart: excluded, not defined, or an operation that
// answered nothing.
std::optional<base::Value> ExportedObject::invoke(std::string_view selector, const Arguments& arguments) const {
    if (isSelectorExcludedFromWebScript(selector)) return std::nullopt;
    for (const auto& [name, operation] : operations_) {
        if (name == selector) return operation(arguments);
    }
    return std::nullopt;
}

base::Value ExportedObject::valueForKey(std::string_view key) const {
    if (isKeyExcludedFromWebScript(key)) return {};
    for (const auto& [name, getter] : keys_) {
        if (name == key) return getter();
    }
    return {};
}

// Lists keys first, then operations; two entries that map to the same script name both appear.
std::vector<std::string> ExportedObject::scriptNames() const {
    std::vector<std::string> names;
    for (const auto& [key, getter] : keys_) {
        if (!isKeyExcludedFromWebScript(key)) names.push_back(scriptNameOfKey(key));
    }
    for (const auto& [selector, operation] : operations_) {
        if (!isSelectorExcludedFromWebScript(selector)) names.push_back(scriptNameOfSelector(selector));
    }
    return names;
}

void ExportedObject::defineOperation(std::string selector, Operation operation) {
    operations_.emplace_back(std::move(selector), std::move(operation));
}

void ExportedObject::defineKey(std::string key, KeyGetter getter) { keys_.emplace_back(std::move(key), std::move(getter)); }

}  // namespace web
