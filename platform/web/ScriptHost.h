#pragma once

#include <memory>
#include <string_view>

#include "web/ScriptObject.h"

namespace web {

class Frame;

// Where a web view's scripts run: evaluation in a frame and the frame's window object, on which the
// delegates install their scripting objects. The engine behind a view is its script host; in the
// headless engine page models play the pages' own scripts.
class ScriptHost {
public:
    virtual ~ScriptHost();
    // Runs the script in the frame's window and answers at once (main thread). Undefined when the frame
    // has no document.
    [[nodiscard]] virtual ScriptResult evaluate(Frame& frame, std::string_view script) = 0;
    // The window object of the frame's current document; null before its first commit.
    virtual std::shared_ptr<ScriptObject> windowObject(Frame& frame) = 0;
};

}  // namespace web
