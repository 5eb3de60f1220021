#include "utilities/AttributedString+Helpers.h"

namespace {
const ui::Color kLinkBlue{0, 0, 1, 1};
}  // namespace

ui::AttributedString hyperlinkFromString(const std::string& text, const net::URL& url, const ui::Font& font,
                                         const ui::Color& color, bool underline) {
    ui::TextAttributes attributes;
    attributes.link = url.absoluteString();
    attributes.foreground = color;
    attributes.underline = underline;
    attributes.font = font;
    return ui::AttributedString(text, attributes);
}

ui::AttributedString hyperlinkFromString(const std::string& text, const net::URL& url, const ui::Font& font) {
    return hyperlinkFromString(text, url, font, kLinkBlue, true);
}

ui::AttributedString lookLikeLinkFromString(const std::string& text, const std::optional<ui::Font>& font,
                                            const ui::Color& color, bool underline) {
    ui::TextAttributes attributes;
    attributes.foreground = color;
    attributes.underline = underline;
    if (font) attributes.font = *font;
    return ui::AttributedString(text, attributes);
}

ui::AttributedString lookLikeLinkFromString(const std::string& text, const std::optional<ui::Font>& font) {
    return lookLikeLinkFromString(text, font, kLinkBlue, true);
}
