#pragma once

#include <string_view>

// Whether the text holds any of the characters of the set (both UTF-8).
bool zkpContainsAnyCharacter(std::string_view text, std::string_view characters);
