#pragma once

#include <optional>
#include <string>

#include "net/URL.h"
#include "ui/AttributedString.h"
#include "ui/Color.h"
#include "ui/Font.h"

// The text as a link to the URL over its whole length, in the colour and font, underlined when asked.
ui::AttributedString hyperlinkFromString(const std::string& text, const net::URL& url, const ui::Font& font,
                                         const ui::Color& color, bool underline);
// Blue and underlined.
ui::AttributedString hyperlinkFromString(const std::string& text, const net::URL& url, const ui::Font& font);
// The same look without a link; the default font when none is given.
ui::AttributedString lookLikeLinkFromString(const std::string& text, const std::optional<ui::Font>& font,
                                            const ui::Color& color, bool underline);
ui::AttributedString lookLikeLinkFromString(const std::string& text, const std::optional<ui::Font>& font);
