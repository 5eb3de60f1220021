#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/NotFound.h"

namespace base {

// A path of indexes into nested collections: position 0 is the outer index (a table's section), position
// 1 the next (a row), and so on. Reading a position the path does not have answers kNotFound.
class IndexPath {
public:
    IndexPath() = default;
    IndexPath(std::initializer_list<std::uint64_t> indexes);
    explicit IndexPath(const std::vector<std::uint64_t>& indexes);
    static IndexPath indexPathWithIndex(std::uint64_t index) { return IndexPath{index}; }
    // The two-position path (section, row).
    static IndexPath indexPathForRowInSection(std::uint64_t row, std::uint64_t section) { return IndexPath{section, row}; }

    std::size_t length() const { return length_; }
    std::uint64_t indexAtPosition(std::size_t position) const {
        if (position >= length_) return kNotFound;
        return position < kInline ? inline_[position] : rest_[position - kInline];
    }
    std::uint64_t section() const { return indexAtPosition(0); }
    std::uint64_t row() const { return indexAtPosition(1); }
    IndexPath indexPathByAddingIndex(std::uint64_t index) const;

    bool operator==(const IndexPath& other) const;
    // Position by position; a path that is a prefix of another sorts first.
    std::strong_ordering operator<=>(const IndexPath& other) const;
    std::size_t hash() const;
    // "{length = 2, path = 0 - 1}"
    std::string description() const;

private:
    static constexpr std::size_t kInline = 2;
    void append(std::uint64_t index);

    std::uint64_t inline_[kInline] = {0, 0};
    std::vector<std::uint64_t> rest_;
    std::size_t length_ = 0;
};

}  // namespace base

template <>
struct std::hash<base::IndexPath> {
    std::size_t operator()(const base::IndexPath& p) const { return p.hash(); }
};
