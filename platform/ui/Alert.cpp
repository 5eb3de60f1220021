/*
 * Shows an alert and turns the person's choice into a response code. runModal and
 * beginSheetModalForWindow both go through present, which either leaves the answer to the
 * desktop's dialog or gets an index from User and queues a click. Both ways end in pressButton,
 * which stores the response, takes the alert off the screen state and runs the completion.
 * runModal waits for that response by turning the main run loop; a sheet returns at once.
 */
#include "ui/Alert.h"

#include <algorithm>
#include <string_view>

#include "base/Error.h"
#include "base/RunLoop.h"
#include "base/Thread.h"
#include "ui/Application.h"
#include "ui/ApplicationPrivate.h"
#include "ui/Backend.h"
#include "ui/User.h"
#include "ui/Window.h"

namespace ui {
namespace {

const char* styleName(AlertStyle style) {
    switch (style) {
        case AlertStyle::Warning: return "warning";
        case AlertStyle::Informational: return "informational";
        case AlertStyle::Critical: return "critical";
    }
    // Reached only by a value outside the enumeration, for instance one cast from an integer.
    return "warning";
}

// Presses the button once no other application-modal alert is in front of the alert: an alert that
// another one covers (a modal alert nested on top, or any modal alert over a sheet) waits for it.
void clickWhenInFront(std::weak_ptr<Alert> weak, std::size_t index, std::string_view mode) {
    base::RunLoop::main().perform(
        [weak, index, mode] {
            // Held weakly, so a queued click does not keep an alert alive; if it is gone by then,
            // nothing is pressed.
            auto alert = weak.lock();
            if (!alert) return;
            const auto& modal = Application::shared().state().modal;
            // With modal alerts A and then B open, the list is [A, B]: A's click is queued again
            // each turn until B is erased and A is last. A sheet is not in the list, so one modal
            // alert is enough to make it wait. An alert no longer shown goes on to pressButton,
            // which ignores it.
            if (alert->isShown() && !modal.empty() && modal.back() != alert) {
                clickWhenInFront(weak, index, mode);
                return;
            }
            alert->pressButton(index);
        },
        mode);
}

}  // namespace

std::shared_ptr<Alert> Alert::make() { return std::shared_ptr<Alert>(new Alert); }

std::size_t Alert::addButton(std::string title) {
    Button button{std::move(title), {}};
    // Position wins over title: a first button called "Cancel" gets Return, not Escape.
    if (buttons_.empty()) button.keyEquivalent = "\r";
    else if (button.title == "Cancel") button.keyEquivalent = "\x1b";
    buttons_.push_back(std::move(button));
    return buttons_.size() - 1;
}

void Alert::setKeyEquivalent(std::size_t index, std::string key) {
    if (index >= buttons_.size()) throw base::InternalInconsistency("Index out of bounds!");
    buttons_[index].keyEquivalent = std::move(key);
}

void Alert::setAccessoryTextField(std::string text) { accessoryText_ = std::move(text); }

void Alert::setAccessoryText(std::string text) {
    // Without a field the text is dropped; setAccessoryTextField has to come first.
    if (accessoryText_) accessoryText_ = std::move(text);
}

std::optional<std::size_t> Alert::indexOfButton(const std::string& title) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].title == title) return i;
    return std::nullopt;
}

void Alert::present(bool asSheet) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (shown_) throw base::InternalInconsistency("The alert is already shown.");
    if (buttons_.empty()) addButton("OK");
    shown_ = true;
    // Clears the answer of an earlier showing, which would otherwise end runModal's loop before
    // this one is answered.
    response_.reset();
    auto self = shared_from_this();
    std::size_t index = 0;
    // Answers still pending in User are used first; the desktop's dialog is chosen only when there
    // are none.
    if (User::shared().pendingAnswers() == 0 && Backend::current().personAnswers()) {
        // The person answers in the desktop's dialog, which presses the button.
        auto window = sheetWindow();
        User::shared().recordShown(*this, asSheet, window ? window->title() : std::string());
        return;
    }
    try {
        auto window = sheetWindow();
        index = User::shared().answerAlert(*this, asSheet, window ? window->title() : std::string());
    } catch (...) {
        // Undoes what the callers set up before present, so that the alert can be shown again and
        // its completion does not run for a showing that failed.
        shown_ = false;
        std::erase(Application::shared().state().modal, self);
        if (auto window = sheetWindow()) window->setAttachedSheet(nullptr);
        completion_ = nullptr;
        throw;
    }
    // The person answers at the loop's next turn, as a click would arrive.
    clickWhenInFront(self, index, asSheet ? base::kCommonRunLoopModes : base::kModalPanelRunLoopMode);
}

std::int64_t Alert::runModal() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    base::assertMainThread("Alert");
    auto self = shared_from_this();
    // Must come before present, because a queued click looks at the last entry of this list to see
    // whether the alert is in front.
    Application::shared().state().modal.push_back(self);
    present(false);
    base::RunLoop& loop = base::RunLoop::main();
    // The source stays registered in the modal panel mode for as long as this local lives, which
    // covers the whole wait.
    auto keepAlive = loop.addSource({std::string(base::kModalPanelRunLoopMode)});
    while (!response_) loop.runMode(base::kModalPanelRunLoopMode, base::Date::distantFuture());
    return *response_;
}

void Alert::beginSheetModalForWindow(const std::shared_ptr<Window>& window,
                                     std::function<void(std::int64_t)> completion) {
    base::assertMainThread("Alert");
    if (!window) throw base::InternalInconsistency("A sheet needs a window.");
    sheetWindow_ = window;
    window->setAttachedSheet(shared_from_this());
    completion_ = std::move(completion);
    present(true);
}

void Alert::pressButton(std::size_t index) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (!shown_) return;
    if (index >= buttons_.size()) throw base::InternalInconsistency("Index out of bounds!");
    // Erasing the alert from the modal list may drop its last other owner; self keeps it alive to
    // the end of the method.
    auto self = shared_from_this();
    // Cleared before anything else is told, so a second press of the same showing returns at the
    // check above.
    shown_ = false;
    response_ = kAlertFirstButtonReturn + static_cast<std::int64_t>(index);
    User::shared().recordPressed(*this, index);
    std::erase(Application::shared().state().modal, self);
    // Detaches only if the window still shows this alert; a sheet attached since then stays.
    if (auto window = sheetWindow(); window && window->attachedSheet() == self) window->setAttachedSheet(nullptr);
    // The completion is moved out before it runs, so it runs once and may show this alert again
    // with a new completion. Button index 1 reaches it as 1001.
    if (auto completion = std::exchange(completion_, nullptr)) completion(*response_);
}

std::string Alert::describe() const {
    std::string out = std::string("Alert [") + styleName(style_) + "] \"" + messageText_ + "\"";
    if (!informativeText_.empty()) out += " \"" + informativeText_ + "\"";
    if (accessoryText_) out += " [field: \"" + *accessoryText_ + "\"]";
    out += " buttons:";
    for (const auto& b : buttons_) out += " [" + b.title + "]";
    return out;
}

}  // namespace ui
