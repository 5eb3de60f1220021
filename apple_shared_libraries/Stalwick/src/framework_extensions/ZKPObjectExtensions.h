#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Object.h"
#include "base/Value.h"

namespace base {
class Class;
}

// ---- Class operations of every object class

// The class name.
std::string getModelEntityName(const base::Class& cls);
// Every registered class that conforms to the protocol, in registration order.
std::vector<const base::Class*> classesConformingToProtocol(std::string_view protocol);

// ---- Instance operations

// Pretty-printed JSON text of a JSON value tree; absent for anything else.
[[nodiscard]] std::optional<std::string> getJSONString(const base::Value& value);
// The named operation's result when the object answers it; null otherwise.
base::Value performIfPossibleSelector(base::Object& object, std::string_view selector);
base::Value performIfPossibleSelector(base::Object& object, std::string_view selector, const base::Value& argument);
// The boolean result of the named operation; false, with a logged warning, when the object does not
// answer it.
bool boolValueFromSelector(base::Object& object, std::string_view selector);
