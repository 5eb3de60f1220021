#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Error.h"
#include "base/Value.h"

// Reading a V3 batch reply ({"BatchItemResponse": [item, ...], ...}). A large reply's items are read side
// by side on the global queue; the result is the one base::JSON::read gives for the whole text, and any
// text the split is not sure of (or that does not read) is read whole, so errors are the whole read's.
class ZKPV3BatchReply {
public:
    // Replies from this size on are read in pieces.
    static constexpr std::size_t kSplitBytes = std::size_t(1) << 20;

    static std::expected<base::Value, base::Error> read(std::string_view json);

    // The text with the items' array emptied ("[]"), and each item's text; nullopt when the text is not
    // an object whose member `key` (spelt without escapes, once) is an array of at least two items, nested
    // less than kMaxItemDepth deep, with nothing but whitespace around its parts.
    struct Split {
        std::string skeleton;
        std::vector<std::string_view> items;
    };
    static std::optional<Split> split(std::string_view json, std::string_view key);
    static constexpr int kMaxItemDepth = 500;

    // The split read, without the size threshold: nullopt when the split or a piece does not read.
    static std::optional<base::Value> readSplit(std::string_view json);
};
