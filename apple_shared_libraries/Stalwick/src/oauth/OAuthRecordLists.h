#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"
#include "base/Value.h"

// Optional lists of records as property values (an array of objects, absent as null) and as description text.
namespace oauthrecords {

template <class T>
base::Value listValue(const std::optional<std::vector<std::shared_ptr<T>>>& list) {
    if (!list) return {};
    base::Array items;
    for (const auto& item : *list) items.emplace_back(std::static_pointer_cast<base::Object>(item));
    return base::Value(std::move(items));
}

template <class T>
bool readList(const base::Value& value, std::optional<std::vector<std::shared_ptr<T>>>& out) {
    if (value.isNull()) {
        out.reset();
        return true;
    }
    const base::Array* items = value.asArray();
    if (!items) return false;
    std::vector<std::shared_ptr<T>> list;
    for (const auto& item : *items) {
        auto typed = item.asObjectOf<T>();
        if (!typed) return false;
        list.push_back(std::move(typed));
    }
    out = std::move(list);
    return true;
}

template <class T>
std::string describeList(const std::optional<std::vector<std::shared_ptr<T>>>& list) {
    if (!list) return "(null)";
    std::string text;
    for (const auto& item : *list) {
        if (!text.empty()) text += ", ";
        text += item ? item->description() : "(null)";
    }
    return "(" + text + ")";
}


}  // namespace oauthrecords
