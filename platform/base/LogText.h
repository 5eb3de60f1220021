#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// Outside text made fit for one log line: at most `maxUtf16Units` UTF-16 units of it (never splitting a
// composed character), with "\" written "\\", line feed, carriage return and tab written "\n", "\r" and
// "\t", and every other control character (C0, DEL, C1) and the line and paragraph separators written
// "\uXXXX". Bytes that are not UTF-8 become U+FFFD.
std::string escapedForLog(std::string_view text, std::size_t maxUtf16Units);

}  // namespace base
