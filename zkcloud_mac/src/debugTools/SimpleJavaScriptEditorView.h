#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "ui/Event.h"
#include "ui/TextView.h"

// Told of each key pressed with the Command key held, before the editor's own handling.
class SimpleJavaScriptEditorViewDelegate {
public:
    virtual ~SimpleJavaScriptEditorViewDelegate() = default;
    // True when the key was handled and is used up.
    virtual bool keyDownFromEditor(const ui::Event& event) = 0;
};

// A small script editor: Cmd-] indents and Cmd-[ outdents the selected lines by four spaces, Cmd-/
// toggles "//" comments; its text is kept in the user defaults under userDefaultKeyForSave. Main thread.
class SimpleJavaScriptEditorView : public ui::TextView {
public:
    static constexpr std::string_view kBogusScript = "bogus script";
    static constexpr std::uint16_t kKeyCodeLeftBracket = 33;
    static constexpr std::uint16_t kKeyCodeRightBracket = 30;
    static constexpr std::uint16_t kKeyCodeSlash = 44;

    using ui::TextView::TextView;
    static std::shared_ptr<SimpleJavaScriptEditorView> make(ui::Rect frame = {});

    std::shared_ptr<SimpleJavaScriptEditorViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<SimpleJavaScriptEditorViewDelegate>& delegate) { delegate_ = delegate; }  // weakly
    std::string userDefaultKeyForSave() const;
    void setUserDefaultKeyForSave(std::string key);

    void keyDown(const ui::Event& event) override;
    void handleKeyboardCommand(const ui::Event& event);
    // The script to run: the selection extended to whole lines, "bogus script" when that is empty. Saves
    // the contents first.
    std::string getScriptText();
    // Outdent (true) or indent (false) the selected lines.
    void shiftScriptText(bool outdent);
    void commentScriptText();
    void restoreContentsWithDefaultString(const std::string& defaultText);
    void saveContents();

    // The range of the whole lines that `range` touches (UTF-16 units), with their line breaks.
    static base::TextRange lineRangeForRange(std::string_view text, base::TextRange range);

private:
    template <typename Change>
    void changeSelectedLines(Change change);

    std::weak_ptr<SimpleJavaScriptEditorViewDelegate> delegate_;
    mutable std::mutex keyLock_;
    std::string userDefaultKeyForSave_;
};
