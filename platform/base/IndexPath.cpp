/*
 * Builds, compares, hashes and prints index paths. All indexes enter through append, which fills
 * the inline slots before the vector, and are read back through indexAtPosition, so the other
 * methods need not know where an index is stored.
 */
#include "base/IndexPath.h"

namespace base {

IndexPath::IndexPath(std::initializer_list<std::uint64_t> indexes) {
    for (auto i : indexes) append(i);
}

IndexPath::IndexPath(const std::vector<std::uint64_t>& indexes) {
    for (auto i : indexes) append(i);
}

void IndexPath::append(std::uint64_t index) {
    // With two inline slots, the third index goes to rest_[0]; indexAtPosition relies on this
    // split.
    if (length_ < kInline) inline_[length_] = index;
    else rest_.push_back(index);
    ++length_;
}

IndexPath IndexPath::indexPathByAddingIndex(std::uint64_t index) const {
    IndexPath p = *this;
    p.append(index);
    return p;
}

bool IndexPath::operator==(const IndexPath& other) const {
    if (length_ != other.length_) return false;
    for (std::size_t i = 0; i < length_; ++i)
        if (indexAtPosition(i) != other.indexAtPosition(i)) return false;
    return true;
}

// {1} sorts before {1, 0}: the shared position ties and the lengths decide.
std::strong_ordering IndexPath::operator<=>(const IndexPath& other) const {
    for (std::size_t i = 0; i < length_ && i < other.length_; ++i)
        if (auto c = indexAtPosition(i) <=> other.indexAtPosition(i); c != 0) return c;
    return length_ <=> other.length_;
}

std::size_t IndexPath::hash() const {
    std::size_t h = length_;
    // Multiplying before each xor makes order count, so {0, 1} and {1, 0} normally hash apart.
    for (std::size_t i = 0; i < length_; ++i) h = h * 1000003u ^ std::hash<std::uint64_t>()(indexAtPosition(i));
    return h;
}

std::string IndexPath::description() const {
    std::string out = "{length = " + std::to_string(length_) + ", path = ";
    for (std::size_t i = 0; i < length_; ++i) {
        if (i) out += " - ";
        out += std::to_string(indexAtPosition(i));
    }
    return out + "}";
}

}  // namespace base
