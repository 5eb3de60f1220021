#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "web/ScriptObject.h"
#include "web/ScriptValue.h"

// Page objects read without letting the page's exceptions through: an exception is tracked and logged,
// and the answer is empty.

// The truth of a page value; undefined (or none) is false and logged.
bool boolValue(const std::optional<web::ScriptValue>& value);
// The member; none when reading it raises.
std::optional<web::ScriptValue> getValueSafelyForKey(web::ScriptObject& object, std::string_view key);
bool getBoolSafelyForKey(web::ScriptObject& object, std::string_view key);
void removeWebScriptKeySafely(web::ScriptObject& object, std::string_view key);
// Elements 0 to length - 1; those read before an exception when one is raised.
std::vector<web::ScriptValue> arrayValue(web::ScriptObject& object);
