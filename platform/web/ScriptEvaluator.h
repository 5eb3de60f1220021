#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "net/URL.h"

namespace web {

// What page-facing code needs of a web view: script evaluation in the main frame and the main frame's URL.
// Both are called on the main thread only.
class ScriptEvaluator {
public:
    virtual ~ScriptEvaluator();

    // Evaluates `script` in the main frame and answers its last expression as text: a string as it is, a
    // number or boolean as its text, the empty string for anything else or when the script fails. Synchronous.
    virtual std::string evaluateScript(std::string_view script) = 0;
    // The URL of the main frame's current request; absent when the frame has none.
    virtual std::optional<net::URL> mainFrameURL() const = 0;
};

}  // namespace web
