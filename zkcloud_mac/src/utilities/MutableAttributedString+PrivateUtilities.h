#pragma once

#include <string_view>

#include "base/Value.h"

// The pieces of a format text with positional placeholders ("%1$@"): for each placeholder in order a
// dictionary {"String": the text before it, "Index": its number}, then {"String": the rest, "Index":
// INT64_MAX}.
base::Array deconstructFormatStringForLocalization(std::string_view format);
