#pragma once

#include <optional>

#include "web/DOMRange.h"

namespace web {

class WebView;

// Edits and selections of a web view's pages. Main thread.
class EditingDelegate {
public:
    virtual ~EditingDelegate() = default;
    // False keeps the current selection.
    virtual bool shouldChangeSelectedDOMRange(WebView&, const std::optional<DOMRange>& /*current*/, const std::optional<DOMRange>& /*proposed*/,
                                              SelectionAffinity, bool /*stillSelecting*/) {
        return true;
    }
};

}  // namespace web
