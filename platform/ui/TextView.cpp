/*
 * Edits and draws a text view. insertText rebuilds the attributed text run by run around the
 * selection, swaps it in, leaves a caret after the new text and asks for a redraw, which drawRect
 * serves from the same storage.
 */
#include "base/SequenceChecker.h"
#include "ui/TextView.h"

#include <algorithm>

namespace ui {

bool TextView::insertText(const AttributedString& text) {
    ZK_DCHECK_MAIN_THREAD();
    if (!editable_) return false;
    // Split the runs at the selection and put the new runs in its place.
    std::size_t start = selection_.location, end = selection_.location + selection_.length;
    AttributedString out;
    std::size_t at = 0;  // UTF-16 position of the current run
    bool inserted = false;
    auto insertNew = [&] {
        for (const auto& run : text.runs()) out.append(run.text, run.attributes);
        inserted = true;
    };
    for (const auto& run : text_.runs()) {
        std::size_t len = base::utf16Length(run.text);
        std::size_t runEnd = at + len;
        // Clamping makes both offsets local to the run. For "hello" at 0 with selection {1, 3}
        // they are 1 and 4, so "h" and "o" stay around the new text.
        std::size_t keepTo = std::clamp(start, at, runEnd) - at;
        std::size_t keepFrom = std::clamp(end, at, runEnd) - at;
        if (keepTo > 0) out.append(std::string(base::substringUtf16(run.text, 0, keepTo)), run.attributes);
        if (!inserted && start <= runEnd) insertNew();
        if (keepFrom < len) out.append(std::string(base::substringUtf16(run.text, keepFrom, len - keepFrom)), run.attributes);
        at = runEnd;
    }
    // An empty text has no runs, so the loop never gets to insert.
    if (!inserted) insertNew();
    text_ = std::move(out);
    selection_ = {start + base::utf16Length(text.string()), 0};
    setNeedsDisplay();
    return true;
}

void TextView::drawRect(GraphicsContext& context, const Rect& dirtyRect) {
    ZK_DCHECK_MAIN_THREAD();
    if (background_) context.fillRect(dirtyRect, *background_);
    if (!text_.empty()) context.drawText(text_, bounds());
}

}  // namespace ui
