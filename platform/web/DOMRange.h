#pragma once

#include <cstdint>
#include <string>

namespace web {

// A stretch of a page's content: from an offset in one element (named by its id) to an offset in another.
struct DOMRange {
    std::string startElementId;
    std::int64_t startOffset = 0;
    std::string endElementId;
    std::int64_t endOffset = 0;

    bool operator==(const DOMRange&) const = default;
};

enum class SelectionAffinity { Upstream, Downstream };

}  // namespace web
