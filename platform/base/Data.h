/*
 * Owns a contiguous run of bytes and copies in whatever is passed by pointer or text. Content
 * passes through unchanged, with no encoding check and no terminator, so zero bytes count towards
 * the length.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// A byte buffer. Kept distinct from text so that a Value can tell the two apart.
class Data {
public:
    Data() = default;
    explicit Data(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    Data(const void* bytes, std::size_t length)
        : bytes_(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + length) {}
    static Data fromString(std::string_view text) { return Data(text.data(), text.size()); }

    const std::uint8_t* bytes() const { return bytes_.data(); }
    std::uint8_t* mutableBytes() { return bytes_.data(); }
    std::size_t length() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    const std::vector<std::uint8_t>& vector() const { return bytes_; }
    std::vector<std::uint8_t>& vector() { return bytes_; }
    // Borrows the buffer without copying: an append may reallocate it, and destroying this object
    // frees it, so the view must not be kept past either. toString makes an independent copy.
    std::string_view view() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }
    std::string toString() const { return std::string(view()); }

    void append(const void* bytes, std::size_t length) {
        auto p = static_cast<const std::uint8_t*>(bytes);
        bytes_.insert(bytes_.end(), p, p + length);
    }
    void append(const Data& other) { append(other.bytes(), other.length()); }
    void append(std::string_view text) { append(text.data(), text.size()); }

    // Equal means the same length and the same bytes.
    bool operator==(const Data&) const = default;

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace base
