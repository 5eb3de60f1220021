#pragma once

#include "base/SequenceChecker.h"
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Window;

// Answers of an alert: 1000 for the first button, 1001 for the second, and so on.
inline constexpr std::int64_t kAlertFirstButtonReturn = 1000;
inline constexpr std::int64_t kAlertSecondButtonReturn = 1001;
inline constexpr std::int64_t kAlertThirdButtonReturn = 1002;

enum class AlertStyle { Warning = 0, Informational = 1, Critical = 2 };

// An alert: style, texts, buttons, an optional text field. The person at the screen (ui::User) answers
// it. Main thread only.
class Alert : public std::enable_shared_from_this<Alert> {
public:
    struct Button {
        std::string title;
        std::string keyEquivalent;  // "\r" for the first button, "\x1b" for one titled "Cancel"
    };

    static std::shared_ptr<Alert> make();

    AlertStyle style() const { return style_; }
    void setStyle(AlertStyle style) { style_ = style; }
    const std::string& messageText() const { return messageText_; }
    void setMessageText(std::string text) { messageText_ = std::move(text); }
    const std::string& informativeText() const { return informativeText_; }
    void setInformativeText(std::string text) { informativeText_ = std::move(text); }

    // Adds a button; answers its index.
    std::size_t addButton(std::string title);
    const std::vector<Button>& buttons() const { return buttons_; }
    void setKeyEquivalent(std::size_t index, std::string key);

    // A text field below the informative text, starting with text.
    void setAccessoryTextField(std::string text);
    bool hasAccessoryTextField() const { return accessoryText_.has_value(); }
    // The field's text (what the person typed); none without a field.
    const std::optional<std::string>& accessoryText() const { return accessoryText_; }
    void setAccessoryText(std::string text);

    // Shows the alert application-modal and runs the main run loop (modal panel mode) until it is answered.
    std::int64_t runModal();
    // Shows the alert as a sheet on window; completion gets the answer on the main thread.
    void beginSheetModalForWindow(const std::shared_ptr<Window>& window, std::function<void(std::int64_t)> completion);

    bool isShown() const { return shown_; }
    std::shared_ptr<Window> sheetWindow() const { return sheetWindow_.lock(); }
    // Presses the button at index (as the person does): the alert goes away and answers 1000 + index.
    void pressButton(std::size_t index);
    // The button index for a title; none when there is no such button.
    std::optional<std::size_t> indexOfButton(const std::string& title) const;

    // One line for the screen: "Alert [critical] "message" "informative" [field: "…"] buttons: [A] [B]".
    std::string describe() const;

private:
    base::SequenceChecker sequence_;  // main thread only
    Alert() = default;
    void present(bool asSheet);

    AlertStyle style_ = AlertStyle::Warning;
    std::string messageText_;
    std::string informativeText_;
    std::vector<Button> buttons_;
    std::optional<std::string> accessoryText_;
    bool shown_ = false;
    std::optional<std::int64_t> response_;
    std::weak_ptr<Window> sheetWindow_;
    std::function<void(std::int64_t)> completion_;
};

}  // namespace ui
