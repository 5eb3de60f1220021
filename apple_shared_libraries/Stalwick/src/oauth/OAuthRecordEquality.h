#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/Object.h"

// Equality and hash rules shared by the companies records: an absent text or list never equals anything,
// hashes fold fields as result = 31 * result + hash(field) from 1, an absent field hashing to 0.
namespace oauthrecords {

inline bool sameClass(const base::Object& a, const base::Object& b) { return typeid(a) == typeid(b); }

inline bool equalText(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return a && b && *a == *b;
}

template <class T>
bool equalObjects(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    return a && b && (a == b || a->isEqual(*b));
}

template <class T>
bool equalLists(const std::vector<std::shared_ptr<T>>& a, const std::vector<std::shared_ptr<T>>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!equalObjects(a[i], b[i])) return false;
    return true;
}

template <class T>
bool equalLists(const std::optional<std::vector<std::shared_ptr<T>>>& a,
                const std::optional<std::vector<std::shared_ptr<T>>>& b) {
    return a && b && equalLists(*a, *b);
}

inline std::size_t fold(std::size_t result, std::size_t field) { return 31 * result + field; }

inline std::size_t hashText(const std::optional<std::string>& text) {
    return text ? std::hash<std::string>()(*text) : 0;
}

template <class T>
std::size_t hashList(const std::vector<std::shared_ptr<T>>& list) {
    std::size_t result = 1;
    for (const auto& item : list) result = fold(result, item ? item->hash() : 0);
    return result;
}

template <class T>
std::size_t hashList(const std::optional<std::vector<std::shared_ptr<T>>>& list) {
    return list ? hashList(*list) : 0;
}

}  // namespace oauthrecords
