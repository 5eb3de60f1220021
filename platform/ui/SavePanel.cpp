#include "ui/SavePanel.h"

#include <utility>

#include "base/Error.h"
#include "base/RunLoop.h"
#include "base/Ascii.h"
#include "ui/Application.h"
#include "ui/Backend.h"
#include "ui/User.h"

namespace ui {

std::shared_ptr<SavePanel> SavePanel::make() {
    auto panel = std::make_shared<SavePanel>();
    panel->registerWithApplication();
    return panel;
}

SavePanel::SavePanel() : Window({}, {0, 0, 480, 320}, kWindowStyleTitled) {}

std::optional<std::string> SavePanel::URL() const {
    if (chosen_.empty()) return std::nullopt;
    return chosen_.front();
}

bool SavePanel::allowsType(const std::string& path) const {
    if (allowedTypes_.empty()) return true;
    auto slash = path.rfind('/');
    auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string extension = path.substr(dot + 1);
    for (const auto& type : allowedTypes_)
        if (base::asciiEqualsIgnoringCase(type, extension)) return true;
    return false;
}

std::optional<std::string> SavePanel::refusal(const std::vector<std::string>& paths) const {
    if (paths.size() != 1) return "a save panel takes one path";
    if (paths.front().empty() || paths.front().front() != '/') return "\"" + paths.front() + "\" is not an absolute path";
    if (!allowsType(paths.front())) return "\"" + paths.front() + "\" is not of an allowed type";
    return std::nullopt;
}

std::optional<std::string> SavePanel::defaultChoice() const {
    if (name_.empty() || directory_.empty()) return std::nullopt;
    return directory_.back() == '/' ? directory_ + name_ : directory_ + "/" + name_;
}

void SavePanel::beginSheetModalForWindow(const std::shared_ptr<Window>& window,
                                         std::function<void(std::int64_t)> completion) {
    ZK_DCHECK_MAIN_THREAD();
    if (!window) throw base::InternalInconsistency("A sheet needs a window.");
    if (isVisible() || sheetParent()) throw base::InternalInconsistency("The panel is already shown.");
    chosen_.clear();
    completion_ = std::move(completion);
    auto self = std::static_pointer_cast<SavePanel>(shared_from_this());
    std::weak_ptr<SavePanel> weak = self;
    window->beginSheet(self, [weak](std::int64_t code) {
        auto panel = weak.lock();
        if (!panel) return;
        if (auto done = std::exchange(panel->completion_, nullptr)) done(code);
    });
    answerWhenInFront(true);
}

std::int64_t SavePanel::runModal() {
    ZK_DCHECK_MAIN_THREAD();
    if (isVisible() || sheetParent()) throw base::InternalInconsistency("The panel is already shown.");
    chosen_.clear();
    auto self = shared_from_this();
    answerWhenInFront(false);
    std::int64_t code = Application::shared().runModalForWindow(self);
    orderOut();
    return code;
}

void SavePanel::answerWhenInFront(bool asSheet) {
    auto self = std::static_pointer_cast<SavePanel>(shared_from_this());
    std::weak_ptr<SavePanel> weak = self;
    auto parent = sheetParent();
    if (asSheet && (!parent || parent->attachedSheetWindow() != self)) {
        // Another sheet is shown on the window first.
        if (!parent) return;
        base::RunLoop::main().perform([weak] {
            if (auto panel = weak.lock(); panel && panel->sheetParent()) panel->answerWhenInFront(true);
        });
        return;
    }
    if (User::shared().pendingAnswers() == 0 && Backend::current().personAnswers()) {
        // The person answers in the desktop's file chooser (answer).
        User::shared().recordShown(*this, parent ? parent->title() : std::string());
        awaitsPerson_ = true;
        return;
    }
    User::PanelChoice choice;
    try {
        choice = User::shared().answerPanel(*this, parent ? parent->title() : std::string());
    } catch (...) {
        if (parent) {
            completion_ = nullptr;
            parent->endSheet(self, kModalResponseCancel);
        }
        throw;
    }
    base::RunLoop::main().perform(
        [weak, choice = std::move(choice), asSheet] {
            auto panel = weak.lock();
            if (!panel) return;
            panel->chosen_ = choice.response == kModalResponseOK ? choice.paths : std::vector<std::string>{};
            panel->finish(choice.response, asSheet);
        },
        asSheet ? base::kCommonRunLoopModes : base::kModalPanelRunLoopMode);
}

void SavePanel::answer(std::int64_t response, std::vector<std::string> paths) {
    ZK_DCHECK_MAIN_THREAD();
    if (!awaitsPerson_) return;
    awaitsPerson_ = false;
    if (response == kModalResponseOK && refusal(paths)) response = kModalResponseCancel;
    chosen_ = response == kModalResponseOK ? std::move(paths) : std::vector<std::string>{};
    finish(response, sheetParent() != nullptr);
}

void SavePanel::finish(std::int64_t response, bool asSheet) {
    auto self = shared_from_this();
    if (!asSheet) {
        Application::shared().stopModalWithCode(response);
        return;
    }
    if (auto parent = sheetParent()) parent->endSheet(self, response);
}

std::string SavePanel::describe() const {
    std::string out = kind() + " \"" + message_ + "\"";
    if (!name_.empty()) out += " name \"" + name_ + "\"";
    if (!directory_.empty()) out += " in \"" + directory_ + "\"";
    for (std::size_t i = 0; i < allowedTypes_.size(); ++i) out += (i == 0 ? " types: " : ", ") + allowedTypes_[i];
    out += " buttons: [" + prompt_ + "] [Cancel]";
    return out;
}

}  // namespace ui
