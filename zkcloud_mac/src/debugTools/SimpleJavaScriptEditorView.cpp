#include "debugTools/SimpleJavaScriptEditorView.h"

#include <vector>

#include "base/Strings.h"
#include "base/UserDefaults.h"

namespace {

constexpr std::string_view kIndent = "    ";
constexpr std::string_view kCommentMark = "//";

std::vector<std::string> splitLines(std::string_view text) {
    const auto pieces = base::split(text, '\n');
    return {pieces.begin(), pieces.end()};
}

}  // namespace

std::shared_ptr<SimpleJavaScriptEditorView> SimpleJavaScriptEditorView::make(ui::Rect frame) {
    return std::make_shared<SimpleJavaScriptEditorView>(frame);
}

std::string SimpleJavaScriptEditorView::userDefaultKeyForSave() const {
    std::lock_guard lock(keyLock_);
    return userDefaultKeyForSave_;
}

void SimpleJavaScriptEditorView::setUserDefaultKeyForSave(std::string key) {
    std::lock_guard lock(keyLock_);
    userDefaultKeyForSave_ = std::move(key);
}

void SimpleJavaScriptEditorView::keyDown(const ui::Event& event) {
    if (event.type == ui::EventType::KeyDown && (event.modifierFlags & ui::kEventModifierFlagCommand)) {
        if (auto delegate = delegate_.lock(); delegate && delegate->keyDownFromEditor(event)) return;
        handleKeyboardCommand(event);
    }
    ui::TextView::keyDown(event);
}

void SimpleJavaScriptEditorView::handleKeyboardCommand(const ui::Event& event) {
    switch (event.keyCode) {
        case kKeyCodeLeftBracket: shiftScriptText(true); break;
        case kKeyCodeRightBracket: shiftScriptText(false); break;
        case kKeyCodeSlash: commentScriptText(); break;
        default: break;
    }
}

base::TextRange SimpleJavaScriptEditorView::lineRangeForRange(std::string_view text, base::TextRange range) {
    const std::size_t total = base::utf16Length(text);
    const std::size_t first = std::min(range.location, total);
    const std::size_t last = std::min(range.location + range.length, total);
    const auto startOffset = base::utf16IndexToOffset(text, first).value_or(0);
    // The line of the range's last character (of its start when empty) runs to and over its line break.
    const auto lastOffset = base::utf16IndexToOffset(text, last).value_or(text.size());
    const auto endOffset = range.length > 0 && lastOffset > startOffset ? lastOffset - 1 : startOffset;
    auto lineStart = text.rfind('\n', startOffset == 0 ? std::string_view::npos : startOffset - 1);
    lineStart = startOffset == 0 || lineStart == std::string_view::npos ? 0 : lineStart + 1;
    auto lineEnd = text.find('\n', endOffset);
    lineEnd = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
    const auto location = base::offsetToUtf16Index(text, lineStart);
    return {location, base::offsetToUtf16Index(text, lineEnd) - location};
}

std::string SimpleJavaScriptEditorView::getScriptText() {
    saveContents();
    const auto text = string();
    const auto lines = lineRangeForRange(text, selectedRange());
    setSelectedRange(lines);
    if (lines.length == 0) return std::string(kBogusScript);
    return std::string(base::substringUtf16(text, lines));
}

template <typename Change>
void SimpleJavaScriptEditorView::changeSelectedLines(Change change) {
    const auto text = string();
    const auto range = lineRangeForRange(text, selectedRange());
    setSelectedRange(range);
    if (range.length == 0) return;
    auto lines = splitLines(base::substringUtf16(text, range));
    const bool endsWithBreak = lines.size() > 1 && lines.back().empty();
    if (endsWithBreak) lines.pop_back();
    change(lines);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) joined += '\n';
        joined += lines[i];
    }
    if (endsWithBreak) joined += '\n';
    const auto start = base::utf16IndexToOffset(text, range.location).value_or(0);
    const auto end = base::utf16IndexToOffset(text, range.location + range.length).value_or(text.size());
    const auto replaced = text.substr(0, start) + joined + text.substr(end);
    setString(replaced);
    setSelectedRange(lineRangeForRange(replaced, {range.location, base::utf16Length(joined)}));
    saveContents();
}

void SimpleJavaScriptEditorView::shiftScriptText(bool outdent) {
    changeSelectedLines([outdent](std::vector<std::string>& lines) {
        for (auto& line : lines) {
            if (!outdent)
                line.insert(0, kIndent);
            else if (line.size() > 3 && line.starts_with(kIndent))
                line.erase(0, kIndent.size());
        }
    });
}

void SimpleJavaScriptEditorView::commentScriptText() {
    changeSelectedLines([](std::vector<std::string>& lines) {
        bool allCommented = true;
        for (const auto& line : lines)
            if (line.size() < 2 || !line.starts_with(kCommentMark)) allCommented = false;
        for (auto& line : lines) {
            if (!allCommented)
                line.insert(0, kCommentMark);
            else if (line.size() >= 2)
                line.erase(0, kCommentMark.size());
        }
    });
}

void SimpleJavaScriptEditorView::restoreContentsWithDefaultString(const std::string& defaultText) {
    const auto saved = base::UserDefaults::standard().stringForKey(userDefaultKeyForSave());
    setString(saved && !saved->empty() ? *saved : defaultText);
}

void SimpleJavaScriptEditorView::saveContents() {
    base::UserDefaults::standard().setObject(base::Value(string()), userDefaultKeyForSave());
}
