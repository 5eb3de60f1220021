#pragma once

#include <string_view>

#include "web/ScriptObject.h"

namespace web::detail {

// The small script interpreter of the headless engine: statements separated by ";", each a member path
// ("zkw.embeddedController", "document.title", "a[0]"), "typeof" of one, a call with literal or path
// arguments, or an assignment of such a value to a member path. A statement it does not understand (a
// function literal, an operator) evaluates to undefined without raising. The result is the last
// statement's value.
ScriptResult interpret(ScriptObject& global, std::string_view script);

}  // namespace web::detail
