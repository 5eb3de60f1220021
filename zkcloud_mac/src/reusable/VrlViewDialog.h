#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "ui/ActionTarget.h"

namespace ui {
class Button;
class TextField;
class View;
}  // namespace ui

class VrlViewCoverView;

// Alert-style return codes of the dialog's buttons (by tag 0, 1, 2).
inline constexpr std::uint64_t kVrlFirstButtonReturn = 1000;
inline constexpr std::uint64_t kVrlSecondButtonReturn = 1001;
inline constexpr std::uint64_t kVrlThirdButtonReturn = 1002;

// A dialog drawn inside a window: a cover over the window's content that stops clicks, holding a white
// dialog view centred over a client view, with a title and two buttons. The callback gets the button's
// return code, or 0 for a cancel or an unknown button, once. Main thread only.
class VrlViewDialog : public base::Object, public ui::ActionTarget, public std::enable_shared_from_this<VrlViewDialog> {
public:
    static constexpr std::string_view kButtonAction = "buttonAction:";

    static std::shared_ptr<VrlViewDialog> make() { return std::make_shared<VrlViewDialog>(); }
    std::string className() const override { return "VrlViewDialog"; }

    const std::shared_ptr<ui::View>& view() const { return view_; }
    std::shared_ptr<ui::TextField> titleField() const { return titleField_.lock(); }
    std::shared_ptr<ui::Button> primaryButton() const { return primaryButton_.lock(); }
    std::shared_ptr<ui::Button> secondaryButton() const { return secondaryButton_.lock(); }
    const std::string& messageText() const { return messageText_; }
    void setMessageText(std::string text) { messageText_ = std::move(text); }
    const std::string& primaryButtonTitle() const { return primaryButtonTitle_; }
    void setPrimaryButtonTitle(std::string title) { primaryButtonTitle_ = std::move(title); }
    const std::string& secondaryButtonTitle() const { return secondaryButtonTitle_; }
    void setSecondaryButtonTitle(std::string title) { secondaryButtonTitle_ = std::move(title); }
    std::shared_ptr<ui::View> clientView() const { return clientView_.lock(); }
    const std::shared_ptr<VrlViewCoverView>& coverView() const { return coverView_; }

    // Shows the dialog over clientView, in its window.
    void showDialogInView(const std::shared_ptr<ui::View>& clientView, std::function<void(std::uint64_t)> callback);
    // The action of both buttons: ends with the code of the sender's tag.
    void buttonAction(const ui::UserInterfaceItem* sender);
    // Ends with 0.
    void cancelDialog();
    // Removes the dialog without calling back.
    void terminate();

    bool respondsToAction(std::string_view action) const override { return action == kButtonAction; }
    void performAction(std::string_view action, ui::UserInterfaceItem* sender) override;

private:
    // What the interface file "VrlViewDialog" holds: the dialog view, the title field and the two buttons.
    void loadNib();
    void finish(std::uint64_t code);

    std::shared_ptr<ui::View> view_;
    std::weak_ptr<ui::TextField> titleField_;
    std::weak_ptr<ui::Button> primaryButton_;
    std::weak_ptr<ui::Button> secondaryButton_;
    std::string messageText_;
    std::string primaryButtonTitle_;
    std::string secondaryButtonTitle_;
    std::weak_ptr<ui::View> clientView_;
    std::function<void(std::uint64_t)> returnBlock_;
    std::shared_ptr<VrlViewCoverView> coverView_;
};
