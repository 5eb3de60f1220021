#include "utilities/MutableAttributedString+StyledString.h"

#include <functional>

namespace {

void changeEveryRun(ui::AttributedString& text, const std::function<void(ui::TextAttributes&)>& change) {
    ui::AttributedString changed;
    for (const auto& run : text.runs()) {
        ui::TextAttributes attributes = run.attributes;
        change(attributes);
        changed.append(run.text, std::move(attributes));
    }
    text = std::move(changed);
}

}  // namespace

void kerning(ui::AttributedString& text, double value) {
    changeEveryRun(text, [&](ui::TextAttributes& attributes) { attributes.kerning = value; });
}

void underline(ui::AttributedString& text) {
    changeEveryRun(text, [](ui::TextAttributes& attributes) { attributes.underline = true; });
}
