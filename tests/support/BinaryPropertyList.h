/*
 * Assembles binary property list bytes from objects the test adds one at a time. Each adding
 * method encodes its object, stores it and returns its index, which arrays and dictionaries then
 * take as a reference, so children are normally added before their containers. build joins the
 * stored objects with the header, offset table and trailer and leaves them unchanged, so it can be
 * called again after more are added.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Data.h"

namespace zktest {

// Builds a binary property list object by object (four-byte offsets, two-byte references), so that a
// test can make shapes a writer would not: one object referred to from many places.
class BinaryPropertyList {
public:
    using Ref = std::uint16_t;

    Ref string(std::string_view ascii) { return add(marker(0x5, ascii.size()) + std::string(ascii)); }
    // The marker's low digit is the power of two of the length: 0x12 announces 2^2 = 4 bytes.
    Ref integer(std::uint32_t v) { return add("\x12" + big(v, 4)); }
    Ref uid(std::uint16_t v) { return add("\x81" + big(v, 2)); }
    Ref array(const std::vector<Ref>& items) {
        std::string o = marker(0xA, items.size());
        for (Ref r : items) o += big(r, 2);
        return add(o);
    }
    Ref dictionary(const std::vector<std::pair<Ref, Ref>>& entries) {
        std::string o = marker(0xD, entries.size());
        // The format wants all key references first and then all value references, not alternating
        // pairs.
        for (const auto& e : entries) o += big(e.first, 2);
        for (const auto& e : entries) o += big(e.second, 2);
        return add(o);
    }

    base::Data build(Ref top) const {
        std::string out = "bplist00";
        std::string offsets;
        for (const auto& o : objects_) {
            // The offset is taken before the object is appended, so the first one is 8, just past
            // the header.
            offsets += big(out.size(), 4);
            out += o;
        }
        const std::size_t table = out.size();
        out += offsets;
        // Six zero bytes, two size bytes and three eight-byte numbers make up the 32 bytes a
        // reader expects at the end.
        std::string trailer(6, '\0');
        trailer += '\x04';  // offset size
        trailer += '\x02';  // reference size
        trailer += big(objects_.size(), 8) + big(top, 8) + big(table, 8);
        return base::Data::fromString(out + trailer);
    }

private:
    static std::string big(std::uint64_t v, int bytes) {
        std::string s;
        for (int i = bytes - 1; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    }
    static std::string marker(std::uint8_t type, std::size_t count) {
        // Counts up to 14 fit in the low four bits; 15 there says an integer object with the count
        // follows. An array of 20 starts AF 12 00 00 00 14.
        if (count < 15) return std::string(1, static_cast<char>(type << 4 | count));
        return std::string(1, static_cast<char>(type << 4 | 0xF)) + "\x12" + big(count, 4);
    }
    Ref add(std::string object) {
        objects_.push_back(std::move(object));
        return static_cast<Ref>(objects_.size() - 1);
    }
    std::vector<std::string> objects_;
};

}  // namespace zktest
