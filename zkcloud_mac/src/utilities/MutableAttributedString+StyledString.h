#pragma once

#include "ui/AttributedString.h"

// Adds the kerning value / a single underline over the whole string.
void kerning(ui::AttributedString& text, double value);
void underline(ui::AttributedString& text);
