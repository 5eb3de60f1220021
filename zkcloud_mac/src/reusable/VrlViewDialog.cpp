/*
 * Builds a two-button dialog in code and lays it over a client view, inside the window that view
 * belongs to. showDialogInView stores the callback, builds the controls and nests them as cover,
 * container and dialog. A click comes back through performAction and buttonAction to finish, which
 * takes the cover down and hands over the return code. The cover is the root of what is shown, so
 * removing it takes the rest along; terminate does only that and leaves the callback stored.
 */
#include "reusable/VrlViewDialog.h"

#include "base/SequenceChecker.h"
#include "reusable/VrlButtonCell.h"
#include "reusable/VrlViewCoverView.h"
#include "ui/Button.h"
#include "ui/Layer.h"
#include "ui/TextField.h"
#include "ui/Window.h"
#include "utilities/ZKPUtilities.h"

namespace {
const ui::Size kDialogSize{380, 140};
}

void VrlViewDialog::loadNib() {
    ZK_DCHECK_MAIN_THREAD();
    view_ = ui::View::make({0, 0, kDialogSize.width, kDialogSize.height});
    auto title = ui::TextField::label("", {20, 70, 340, 50});
    view_->addSubview(title);
    // The member is a weak reference, as are those for the buttons, so each control must be in
    // view_ before its local pointer goes away.
    titleField_ = title;
    auto makeButton = [&](std::int64_t tag, ui::Rect frame) {
        auto button = ui::Button::make({}, frame);
        auto cell = std::make_shared<VrlButtonCell>();
        cell->awakeFromNib();
        button->setCell(cell);
        button->setTag(tag);
        button->setAction(std::string(kButtonAction));
        // shared_from_this needs the dialog to be owned by a shared_ptr, as make() provides;
        // otherwise it throws std::bad_weak_ptr.
        button->setTarget(shared_from_this());
        view_->addSubview(button);
        return button;
    };
    primaryButton_ = makeButton(0, {250, 20, 110, 32});
    secondaryButton_ = makeButton(1, {130, 20, 110, 32});
}

void VrlViewDialog::showDialogInView(const std::shared_ptr<ui::View>& clientView,
                                     std::function<void(std::uint64_t)> callback) {
    ZK_DCHECK_MAIN_THREAD();
    clientView_ = clientView;
    returnBlock_ = std::move(callback);
    auto window = clientView ? clientView->window() : nullptr;
    auto host = window ? window->contentView() : nullptr;

    // Must come before the styling below, which reads the title and button references that this
    // call fills.
    loadNib();

    coverView_ = std::make_shared<VrlViewCoverView>(host ? host->bounds() : ui::Rect{});
    if (host) {
        host->addSubview(coverView_);
        (void)window->makeFirstResponder(coverView_);  // the cover always accepts
    }

    auto title = titleField();
    title->setStringValue(messageText_);
    title->setFont(ui::Font::named("HelveticaNeue-Light", 18));
    title->setTextColor(ZKPUtilities::colorFromHEX(0x404040));

    auto primary = primaryButton();
    if (auto cell = std::dynamic_pointer_cast<VrlButtonCell>(primary->cell()))
        cell->setImagePrefix(std::string(kVrlLightBackgroundImagePrefix));
    primary->setTitle(primaryButtonTitle_);
    secondaryButton()->setTitle(secondaryButtonTitle_);

    ui::Rect area{};
    if (clientView) {
        // The container takes the client view's rectangle in window coordinates. A 600 by 400
        // client at (50, 30) gives {50, 30, 600, 400}, and the dialog then sits at ((600 - 380) /
        // 2, (400 - 140) / 2) = (110, 130) inside it.
        ui::Point origin = clientView->convertPointToWindow({clientView->bounds().x, clientView->bounds().y});
        area = {origin.x, origin.y, clientView->bounds().width, clientView->bounds().height};
    }
    auto container = ui::View::make(area);
    const ui::Rect& dialog = view_->frame();
    view_->setFrameOrigin({(area.width - dialog.width) / 2, (area.height - dialog.height) / 2});
    view_->setWantsLayer(true);
    view_->layer()->setBackgroundColor(ZKPUtilities::colorFromHEX(0xFFFFFF));

    coverView_->addSubview(container);
    container->addSubview(view_);
}

void VrlViewDialog::buttonAction(const ui::UserInterfaceItem* sender) {
    ZK_DCHECK_MAIN_THREAD();
    static constexpr std::uint64_t kCodes[] = {kVrlFirstButtonReturn, kVrlSecondButtonReturn, kVrlThirdButtonReturn};
    // A missing sender counts as tag -1, which falls outside the table and so ends with 0, like a
    // cancel. Tag 1 gives 1001.
    std::int64_t tag = sender ? sender->tag() : -1;
    finish(tag >= 0 && tag < 3 ? kCodes[tag] : 0);
}

void VrlViewDialog::cancelDialog() { finish(0); }

void VrlViewDialog::terminate() {
    ZK_DCHECK_MAIN_THREAD();
    if (coverView_) coverView_->removeFromSuperview();
}

void VrlViewDialog::finish(std::uint64_t code) {
    ZK_DCHECK_MAIN_THREAD();
    // The cover is gone and returnBlock_ is empty before the callback runs, so a callback that
    // shows this dialog again does not have its new cover or callback wiped afterwards.
    terminate();
    // The callback runs once; a second ending finds it gone.
    if (auto callback = std::exchange(returnBlock_, nullptr)) callback(code);
}

void VrlViewDialog::performAction(std::string_view action, ui::UserInterfaceItem* sender) {
    ZK_DCHECK_MAIN_THREAD();
    if (action == kButtonAction) buttonAction(sender);
}
