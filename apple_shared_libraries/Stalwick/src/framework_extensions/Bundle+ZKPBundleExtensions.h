#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Bundle.h"

// The bundle's path of the resource named with its extension ("Config.json", "demo/US/demo.sqlite");
// absent when the bundle has no such file.
[[nodiscard]] std::optional<std::string> zkpGetResourceFullPath(const base::Bundle& bundle, std::string_view name);
