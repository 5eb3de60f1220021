/*
 * Stores header fields as an ordered list of pairs and looks names up by a linear scan without
 * regard to case. append() keeps occurrences apart, set() folds them into one, and add() extends
 * the first. Readers choose between value(), which joins occurrences, and values(), which keeps
 * them separate; Set-Cookie needs the latter, since a cookie's date may itself contain a comma.
 */
#include "net/HTTPHeaders.h"

#include <algorithm>

#include "base/Ascii.h"

namespace net {

HTTPHeaders::HTTPHeaders(std::initializer_list<Field> fields) {
    // Going through set() means a repeated name keeps its first position and takes the last value.
    for (const auto& f : fields) set(f.first, f.second);
}

bool HTTPHeaders::equalNames(std::string_view a, std::string_view b) {
    // Names mostly come spelled alike: the plain comparison first.
    return a.size() == b.size() && (a == b || std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return base::toAsciiLower(x) == base::toAsciiLower(y);
           }));
}

std::optional<std::string> HTTPHeaders::value(std::string_view name) const {
    std::optional<std::string> out;
    for (const auto& [n, v] : fields_) {
        if (!equalNames(n, name)) continue;
        // Two occurrences "a" and "b" give "a, b". An empty value still counts as present, unlike
        // a missing name, which gives nullopt.
        if (out) *out += ", " + v; else out = v;
    }
    return out;
}

std::vector<std::string> HTTPHeaders::values(std::string_view name) const {
    std::vector<std::string> out;
    for (const auto& [n, v] : fields_)
        if (equalNames(n, name)) out.push_back(v);
    return out;
}

bool HTTPHeaders::contains(std::string_view name) const {
    return std::any_of(fields_.begin(), fields_.end(), [&](const Field& f) { return equalNames(f.first, name); });
}

void HTTPHeaders::set(std::string_view name, std::string value) {
    auto it = std::find_if(fields_.begin(), fields_.end(), [&](const Field& f) { return equalNames(f.first, name); });
    if (it == fields_.end()) {
        fields_.emplace_back(std::string(name), std::move(value));
        return;
    }
    it->second = std::move(value);
    // The first match keeps its place and spelling; later matches behind it are erased.
    auto first = it - fields_.begin();
    fields_.erase(std::remove_if(fields_.begin() + first + 1, fields_.end(),
                                 [&](const Field& f) { return equalNames(f.first, name); }),
                  fields_.end());
}

void HTTPHeaders::add(std::string_view name, std::string value) {
    auto it = std::find_if(fields_.begin(), fields_.end(), [&](const Field& f) { return equalNames(f.first, name); });
    if (it == fields_.end()) fields_.emplace_back(std::string(name), std::move(value));
    else it->second += ", " + value;
}

void HTTPHeaders::append(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }

bool HTTPHeaders::remove(std::string_view name) {
    auto before = fields_.size();
    std::erase_if(fields_, [&](const Field& f) { return equalNames(f.first, name); });
    return fields_.size() != before;
}

base::Dictionary HTTPHeaders::dictionary() const {
    base::Dictionary out;
    for (const auto& [n, v] : fields_) {
        bool seen = false;
        // Names are compared without case here, because the dictionary's own keys may differ in
        // spelling from a later occurrence.
        for (const auto& [k, _] : out)
            if (equalNames(k, n)) { seen = true; break; }
        if (!seen) out.set(n, *value(n));
    }
    return out;
}

HTTPHeaders HTTPHeaders::fromDictionary(const base::Dictionary& dictionary) {
    HTTPHeaders out;
    // Keys that differ only in case end up as one field, with the last value.
    for (const auto& [k, v] : dictionary) out.set(k, v.stringValue());
    return out;
}

}  // namespace net
