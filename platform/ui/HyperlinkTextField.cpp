/*
 * Builds a read-only, borderless text field and finds its links by scanning the runs of its
 * attributed text. The list is computed anew on each call, so it follows changes to the text, and
 * both clicking and describing rely on it.
 */
#include "ui/HyperlinkTextField.h"

#include <algorithm>

#include "ui/Application.h"

namespace ui {

std::shared_ptr<HyperlinkTextField> HyperlinkTextField::make(AttributedString text, Rect frame) {
    auto field = std::make_shared<HyperlinkTextField>(frame);
    field->setEditable(false);
    field->setBordered(false);
    field->setAttributedStringValue(std::move(text));
    return field;
}

std::vector<std::string> HyperlinkTextField::links() const {
    std::vector<std::string> out;
    if (const auto& text = attributedStringValue())
        for (const auto& run : text->runs())
            if (run.attributes.link && std::find(out.begin(), out.end(), *run.attributes.link) == out.end())
                out.push_back(*run.attributes.link);
    return out;
}

bool HyperlinkTextField::clickLink(const std::string& url) {
    auto all = links();
    if (!isEnabled() || std::find(all.begin(), all.end(), url) == all.end()) return false;
    // Keeps the field alive through the call, even if the delegate drops the last other reference
    // to it.
    auto self = shared_from_this();
    if (auto d = linkDelegate()) d->hyperlinkTextFieldDidClickLink(*this, url);
    else (void)Application::shared().openURL(url);  // what the opener answers is its own affair
    return true;
}

std::string HyperlinkTextField::describe() const {
    std::string out = "Link text \"" + stringValue() + "\"";
    for (const auto& link : links()) out += " <" + link + ">";
    return out;
}

}  // namespace ui
