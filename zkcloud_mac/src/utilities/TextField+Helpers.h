#pragma once

#include <string>

#include "ui/TextField.h"

// The field's text trimmed of white space and line breaks.
std::string stringFromTextField(const ui::TextField& field);
