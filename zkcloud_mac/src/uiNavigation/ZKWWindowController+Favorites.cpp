// The company window's favourites: the star, the save and list popovers, saving and opening favourites.
#include <algorithm>
#include <cmath>
#include <limits>

#include "base/DispatchQueue.h"
#include "base/NotificationCenter.h"
#include "base/Thread.h"
#include "config/ZKPAppConfig.h"
#include "favorites/ZKNFavorites.h"
#include "favorites/ZKNFavoritesController.h"
#include "reusable/ZKNTableView.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/Popover.h"
#include "ui/Screen.h"
#include "ui/SegmentedControl.h"
#include "ui/TextField.h"
#include "ui/TextMeasurer.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "uiNavigation/FavToolbarMenuTableCellView.h"
#include "uiNavigation/OpenZKWNavigationCommand.h"
#include "uiNavigation/ZKCloudAppDelegate.h"
#include "uiNavigation/ZKWWindowController.h"
#include "utilities/String+Helpers.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "web/WebView.h"
#include "zkw/ZKWWebViewController.h"

namespace {

constexpr double kListWidth = 216;
constexpr double kListRowHeight = 26;
// Beyond this many rows the list stops growing: 22 rows of 26 plus 40 for heading and button give
// 612, the fixed height in setFavPopoverSize.
constexpr std::size_t kListMostRows = 22;
// Caps how far a long title can widen the popover, by way of the column's maxWidth.
constexpr double kListColumnMaxWidth = 400;

// Line breaks become one space and tabs two, so the title fits one menu line.
std::string singleLineTitle(const std::string& text) {
    // Works character by character: "A\nB\tC" becomes "A B  C", and a "\r\n" pair gives two
    // spaces.
    std::string out;
    for (char c : text) {
        if (c == '\n' || c == '\r') out += ' ';
        else if (c == '\t') out += "  ";
        else out += c;
    }
    return out;
}

}  // namespace

// Fills the two popovers and wires their controls. The segmented control, the edit button and both
// popover objects must exist already, as they are used here without a check.
void ZKWWindowController::buildFavoritesPopovers() {
    auto target = std::static_pointer_cast<ui::WindowDelegate>(self());
    // A momentary segment does not stay selected after a click, so the star's highlight is set by
    // hand when the save popover opens and cleared when it closes.
    favoritesItems_->setTrackingMode(ui::SegmentTracking::Momentary);
    favoritesItems_->setFrame({0, 0, 60, 24});
    // makeNewFavoriteAction tells the segments apart by these tags: segment 0 is the star, segment
    // 1 the list.
    favoritesItems_->setTag(kFavoritesStarSegmentTag, 0);
    favoritesItems_->setTag(kFavoritesListSegmentTag, 1);
    favoritesItems_->setWidth(30, 0);
    favoritesItems_->setWidth(30, 1);
    favoritesItems_->setAction("makeNewFavoriteAction:");
    favoritesItems_->setTarget(target);

    // The list popover: heading, table, the empty view and the edit button.
    favoritesMenuPopoverView_ = ui::View::make({0, 0, kListWidth, 80});
    favoritesMenuHeaderText_ = ui::TextField::label("", {8, 56, 200, 18});
    favoritesTableView_ = ZKNTableView::make({0, 30, kListWidth, 0});
    favoritesTableView_->setRowHeight(kListRowHeight);
    favoritesTableView_->addTableColumn({std::string(kFavToolbarMenuColumnIdentifier), "", kListWidth, kListColumnMaxWidth});
    // The identifier names both the column and this factory. viewForTableColumn asks for a cell by
    // the column's identifier, so the two must stay the same or no cell is found.
    favoritesTableView_->registerViewFactory(std::string(kFavToolbarMenuColumnIdentifier), [] {
        auto cell = FavToolbarMenuTableCellView::make({0, 0, kListWidth, kListRowHeight});
        cell->setIdentifier(std::string(kFavToolbarMenuColumnIdentifier));
        return cell;
    });
    favoritesTableView_->setAction("selectFavoriteAction:");
    favoritesTableView_->setTarget(target);
    // Lies in the same popover as the table; setFavPopoverSize and updateFavoritesUI show it only
    // while there are no favourites.
    emptyFavTableView_ = ui::View::make({0, 0, kListWidth, 50});
    favoritesMenuEmptyText_ = ui::TextField::label("", {8, 8, 200, 34});
    emptyFavTableView_->addSubview(favoritesMenuEmptyText_);
    openFavoritesPreferencesButton_->setFrame({150, 4, 58, 22});
    openFavoritesPreferencesButton_->setAction("openEditFavorites:");
    openFavoritesPreferencesButton_->setTarget(target);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             favoritesMenuHeaderText_, favoritesTableView_, emptyFavTableView_, openFavoritesPreferencesButton_})
        favoritesMenuPopoverView_->addSubview(view);
    favoritesMenuPopover_->setContentView(favoritesMenuPopoverView_);
    favoritesMenuPopover_->setBehavior(ui::PopoverBehavior::Transient);

    // The save popover: label, name field, save and cancel.
    addFavPopoverView_ = ui::View::make({0, 0, 260, 70});
    favoriteSaveAsEditLabel_ = ui::TextField::label("", {8, 44, 244, 18});
    favoriteNameEntry_ = ui::TextField::make("", {8, 20, 244, 22});
    // Makes controlTextDidChange run on typing, which keeps the Save button in step with the name.
    favoriteNameEntry_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self()));
    saveFavButton_ = ui::Button::make(localized("FAVNEW.SAVE.BUTTON", "Save"), {190, 0, 62, 20});
    saveFavButton_->setAction("saveNewFavorite:");
    saveFavButton_->setTarget(target);
    cancelFavButton_ = ui::Button::make(localized("FAVNEW.CANCEL.BUTTON", "Cancel"), {120, 0, 62, 20});
    cancelFavButton_->setAction("cancelNewFavorite:");
    cancelFavButton_->setTarget(target);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{favoriteSaveAsEditLabel_, favoriteNameEntry_,
                                                                            saveFavButton_, cancelFavButton_})
        addFavPopoverView_->addSubview(view);
    addFavPopover_->setContentView(addFavPopoverView_);
    addFavPopover_->setBehavior(ui::PopoverBehavior::Transient);
}

// Connects the action names to methods. Each name must match, colon included, the text given to
// setAction in buildFavoritesPopovers and updateFavoritesUI.
void ZKWWindowController::registerFavoritesActions() {
    auto& actions = static_cast<ZKWWindowControllerInterface&>(*this);
    actions.setActionHandler("makeNewFavoriteAction:", [this](ui::UserInterfaceItem* sender) { makeNewFavoriteAction(sender); });
    actions.setActionHandler("saveNewFavorite:", [this](ui::UserInterfaceItem*) { saveNewFavorite(); });
    actions.setActionHandler("cancelNewFavorite:", [this](ui::UserInterfaceItem*) { cancelNewFavorite(); });
    actions.setActionHandler("selectFavoriteAction:", [this](ui::UserInterfaceItem*) { selectFavoriteAction(); });
    actions.setActionHandler("openEditFavorites:", [this](ui::UserInterfaceItem*) { openEditFavorites(); });
}

std::shared_ptr<ui::ToolbarItem> ZKWWindowController::favoritesToolbarItem() const {
    return toolbarItem(kZKNToolbarFavoritesItem);
}

// A missing store, a list not yet created and an empty list all count as 0, so callers need not
// tell them apart.
std::size_t ZKWWindowController::favoritesCount() const {
    auto store = favoritesController();
    return store && store->favoritesList() ? store->favoritesList()->size() : 0;
}

// Looks at the key window, which may belong to another company window or to none of them; the
// answer is null if any step is missing.
std::shared_ptr<web::WebView> ZKWWindowController::getFrontWindowWebView() {
    auto key = ui::Application::shared().keyWindow();
    auto company = key ? std::dynamic_pointer_cast<ZKWWindowControllerInterface>(key->delegate()) : nullptr;
    auto container = company ? company->zkwWebViewController() : nullptr;
    return container ? container->webView() : nullptr;
}

// ---- Star and list

void ZKWWindowController::updateFavoritesItems() {
    auto store = favoritesController();
    if (!store || !favoritesItems_) return;
    // The lookup is made only when there is a favourite and a page URL; otherwise the star is
    // shown as off.
    const bool on = favoritesCount() > 0 && currentFavoritesURL_ && store->findURLinFavorites(currentFavoritesURL_);
    favoritesItems_->setImage(on ? store->favoritesOnImage() : store->favoritesOffImage(), 0);
}

// Serves two kinds of sender. The segmented control picks star or list by its tag; any other
// sender, such as a menu item, means the star and needs a web page in the key window.
void ZKWWindowController::makeNewFavoriteAction(ui::UserInterfaceItem* sender) {
    if (!sender || !favoritesItems_ || !addFavPopover_ || !favoritesMenuPopover_) return;
    if (auto* control = dynamic_cast<ui::SegmentedControl*>(sender)) {
        const std::int64_t selected = control->selectedSegment();
        // No selected segment gives -1, which is turned into tag -1 rather than used as an index.
        const std::int64_t tag = selected >= 0 ? control->tagForSegment(static_cast<std::size_t>(selected)) : -1;
        if (tag == kFavoritesListSegmentTag) {
            // The two popovers are not shown together: the save popover is cancelled first, which
            // also drops its pending favourite.
            if (addFavPopover_->isShown()) cancelNewFavorite();
            if (favoritesMenuPopover_->isShown()) {
                favoritesTableView_->deselectAll();
                favoritesMenuPopover_->close();
            } else {
                ui::Rect at = control->frame();
                // Moves the anchor from the middle of the control to the middle of the list
                // segment. With a frame from 0 to 60 and 30-point segments, the rectangle becomes
                // 15 to 75, centred on 45.
                at.x += control->widthForSegment(0) / 2;
                favoritesMenuPopover_->showRelativeToRect(at, std::static_pointer_cast<ui::View>(control->shared_from_this()),
                                                          ui::RectEdge::MaxY);
                // Sized at each opening, because the height limit depends on where the window
                // stands now.
                setFavPopoverSize();
            }
            return;
        }
        if (tag != kFavoritesStarSegmentTag) return;
    } else if (!getFrontWindowWebView()) {
        return;
    }
    toggleSaveFavoritePopover();
}

// The form without a sender goes straight to the star's popover, under the same checks as a sender
// that is not the segmented control.
void ZKWWindowController::makeNewFavoriteAction() {
    if (!favoritesItems_ || !addFavPopover_ || !favoritesMenuPopover_ || !getFrontWindowWebView()) return;
    toggleSaveFavoritePopover();
}

// Opens the save popover, or cancels it if it is already open. Callers must have checked the
// control and both popovers, which are used here unguarded.
void ZKWWindowController::toggleSaveFavoritePopover() {
    if (favoritesMenuPopover_->isShown()) {
        favoritesTableView_->deselectAll();
        favoritesMenuPopover_->close();
    }
    if (addFavPopover_->isShown()) {
        cancelNewFavorite();
        return;
    }
    // Without a page URL there is nothing to save, so the popover stays closed.
    if (!currentFavoritesURL_ || currentFavoritesURL_->empty()) return;
    auto store = favoritesController();
    // A page already in the list is edited through the stored object itself, so the popover offers
    // a rename; an unknown page gets a new object that joins the list only on saving.
    currentNewFav_ = store ? store->findURLinFavorites(currentFavoritesURL_) : nullptr;
    if (currentNewFav_) {
        favoriteSaveAsEditLabel_->setStringValue(localized("FAVNEW.RENAME.LABEL", "Rename"));
        editingExistingFav_ = true;
        favoriteNameEntry_->setStringValue(currentNewFav_->title().value_or(""));
    } else {
        favoriteSaveAsEditLabel_->setStringValue(localized("FAVNEW.SAVE.LABEL", "Save As"));
        currentNewFav_ = std::make_shared<ZKNFavorites>();
        editingExistingFav_ = false;
        favoriteNameEntry_->setStringValue(shortTitleString());
    }
    ui::Rect at = favoritesItems_->frame();
    // Shifts the anchor left by the star's width: a frame from 0 to 60 becomes -30 to 30, centred
    // on the control's left end.
    at.x -= favoritesItems_->widthForSegment(0);
    addFavPopover_->showRelativeToRect(at, favoritesItems_, ui::RectEdge::MaxY);
    // Sets the starting state for the name just filled in; later changes come through
    // controlTextDidChange.
    saveFavButton_->setEnabled(!favoriteNameEntry_->stringValue().empty());
    favoritesItems_->setSelected(true, 0);
}

void ZKWWindowController::controlTextDidChange(ui::TextField& field) {
    // The window may be the delegate of other fields too, so only the name field counts.
    if (&field != favoriteNameEntry_.get()) return;
    saveFavButton_->setEnabled(!field.stringValue().empty());
}

// Stores the pending favourite, then closes the popover and clears the pending state. The closing
// part runs even when there was nothing to store.
void ZKWWindowController::saveNewFavorite() {
    auto store = favoritesController();
    if (currentNewFav_ && store) {
        // The list is optional and is created with the first favourite. The reference taken next
        // points into the store, so changes to it are what saveFavoritesDataToDisk writes.
        if (!store->favoritesList()) store->favoritesList() = ZKNFavoritesController::List();
        auto& list = *store->favoritesList();
        currentNewFav_->setTitle(singleLineTitle(favoriteNameEntry_ ? favoriteNameEntry_->stringValue() : std::string()));
        // Taken before the append, so a new favourite's position equals its index: with three in
        // the list it gets 3, and the event below reports a count of 4.
        currentNewFav_->setMenuPosition(static_cast<std::int64_t>(list.size()));
        // A renamed favourite is already in the list; appending it would show it twice.
        if (!editingExistingFav_) {
            list.push_back(currentNewFav_);
            trackEvent("Toolbar", "SaveNewFavorite",
                       base::Dictionary{{"favoritesCount", base::Value(static_cast<std::int64_t>(list.size()))}});
        }
        // Written before the notification is posted, so observers that read the file find the new
        // state.
        store->saveFavoritesDataToDisk();
        base::NotificationCenter::defaultCenter().post(kFavoritesChangedNotification,
                                                       std::static_pointer_cast<ui::WindowDelegate>(self()));
    }
    if (addFavPopover_) addFavPopover_->close();
    if (favoritesItems_) favoritesItems_->setSelected(false, 0);
    currentNewFav_.reset();
}

// Leaves a stored favourite as it was, since the typed name is copied into it only by
// saveNewFavorite.
void ZKWWindowController::cancelNewFavorite() {
    if (addFavPopover_) addFavPopover_->close();
    if (favoritesItems_) favoritesItems_->setSelected(false, 0);
    currentNewFav_.reset();
}

void ZKWWindowController::selectFavoriteAction() {
    if (!favoritesTableView_) return;
    const std::int64_t row = favoritesTableView_->clickedRow();
    auto store = favoritesController();
    // A click outside the rows gives -1. The upper bound is checked against the current list,
    // which may have become shorter since the table was last loaded.
    if (row != -1 && store && store->favoritesList() && row < static_cast<std::int64_t>(store->favoritesList()->size())) {
        auto favorite = (*store->favoritesList())[static_cast<std::size_t>(row)];
        // Requires a full URL beginning with "http", which covers "https" too; a missing URL is
        // read as empty and opens nothing.
        if (favorite && favorite->fullURL().value_or("").starts_with("http")) {
            auto command = std::make_shared<OpenZKWNavigationCommand>();
            command->setZkwSmartLink(favorite->shortURL());
            command->setZkwDeepLink(std::nullopt);
            command->beginNavigation();
            std::optional<base::Dictionary> segments;
            // The event carries the short URL only when there is one; otherwise it is sent without
            // segments.
            if (favorite->shortURL()) segments = base::Dictionary{{"feature", base::Value(*favorite->shortURL())}};
            if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent("Toolbar", "SelectFavorite", segments);
        }
    }
    // Runs for each click, whether or not it opened a page, so no row is still selected when the
    // list is shown again.
    favoritesTableView_->deselectAll();
    if (favoritesMenuPopover_) favoritesMenuPopover_->close();
}

void ZKWWindowController::openEditFavorites() {
    if (auto delegate = std::dynamic_pointer_cast<ZKCloudAppDelegate>(ui::Application::shared().delegate()))
        delegate->openFavoritesPreferences();
}

void ZKWWindowController::updateFavoritesUI() {
    if (!base::Thread::isMainThread()) {  // announced from a session's worker: the controls are the main thread's
        // Held weakly, so a window closed before the block runs is not kept alive or touched.
        std::weak_ptr<ZKWWindowController> weak = self();
        base::DispatchQueue::main()->async([weak] {
            if (auto me = weak.lock()) me->updateFavoritesUI();
        });
        return;
    }
    if (!favoritesItems_) return;
    const std::size_t count = favoritesCount();
    favoritesItems_->setHidden(false);
    // The empty view and the edit button are opposites: one shows with no favourites, the other
    // with at least one.
    emptyFavTableView_->setHidden(count > 0);
    openFavoritesPreferencesButton_->setHidden(count == 0);
    favoritesTableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self()));
    favoritesTableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self()));
    favoritesTableView_->reloadData();
    favoritesMenuHeaderText_->setStringValue(localized("FAVMENU.HEADING.LABEL", "Favorites"));
    favoritesMenuEmptyText_->setStringValue(localized("FAVMENU.BODY.EMPTY", "Click the star to add this page to your Favorites."));
    favoritesItems_->setAction("makeNewFavoriteAction:");
    updateFavoritesItems();
    setFavPopoverSize();
}

std::int64_t ZKWWindowController::numberOfRowsInTableView(ui::TableView&) {
    return static_cast<std::int64_t>(favoritesCount());
}

// Row numbers are list indexes, the same mapping selectFavoriteAction uses for the clicked row. A
// row outside the list gets no view.
std::shared_ptr<ui::View> ZKWWindowController::viewForTableColumn(ui::TableView& table, const ui::TableColumn* column,
                                                                  std::int64_t row) {
    auto store = favoritesController();
    if (!column || !store || !store->favoritesList() || row < 0 || row >= static_cast<std::int64_t>(favoritesCount()))
        return nullptr;
    const auto& favorite = (*store->favoritesList())[static_cast<std::size_t>(row)];
    auto cell = std::dynamic_pointer_cast<ui::TableCellView>(table.makeViewWithIdentifier(column->identifier));
    if (!cell) return nullptr;
    if (auto text = cell->textField()) text->setStringValue(favorite->title().value_or(""));
    if (auto image = cell->imageView()) {
        image->setImageName(ZKNFavorites::getIconNameForFav(*favorite));
        image->setFrameSize({16, 16});
    }
    return cell;
}

// Fits the popover to its content: height from the number of rows, width from the longest title,
// both limited.
void ZKWWindowController::setFavPopoverSize() {
    if (!favoritesMenuPopover_) return;
    const std::size_t n = favoritesCount();
    double height = 80;
    if (n > 0) {
        emptyFavTableView_->setHidden(true);
        openFavoritesPreferencesButton_->setHidden(false);
        // Three favourites give 26 * 3 + 40 = 118; with 23 or more the height stays at 612.
        height = n <= kListMostRows ? kListRowHeight * static_cast<double>(n) + 40 : 612;
    } else {
        emptyFavTableView_->setHidden(false);
        openFavoritesPreferencesButton_->setHidden(true);
    }
    // Never past the top of the main screen.
    ui::Rect onScreen{0, 0, kListWidth, height};
    // Adds the toolbar item's and the window's origins to estimate where the popover stands on the
    // screen; a missing item or window adds nothing.
    if (auto item = favoritesToolbarItem(); item && item->view()) {
        onScreen.x += item->view()->frame().x;
        onScreen.y += item->view()->frame().y;
    }
    if (auto shown = window()) {
        onScreen.x += shown->frame().x;
        onScreen.y += shown->frame().y;
    }
    const ui::Rect screen = ui::Screen::mainFrame();
    const double top = std::floor(screen.y + screen.height);
    // Screen coordinates grow upwards. With a top of 900 and an origin at 500, a height of 612
    // would reach 1112, so it is cut to 400.
    if (onScreen.y + height > top) height = top - onScreen.y;

    double width = kListWidth;
    const double columnMax = favoritesTableView_->tableColumns().empty() ? kListWidth
                                                                          : favoritesTableView_->tableColumns().front().maxWidth;
    if (auto store = favoritesController(); store && store->favoritesList()) {
        const ui::Font font = ui::Font::named("Helvetica Neue", 14);
        for (const auto& favorite : *store->favoritesList()) {
            // Measured with unlimited width so that a long title is not wrapped and its full
            // length counts.
            const ui::Rect measured = ui::TextMeasurer::boundingRect(favorite->title().value_or(""), font,
                                                                     {std::numeric_limits<double>::max(), 24});
            // Adds 54 points to the text and stays between 216 and the column's maximum: a title
            // of 100 keeps 216, one of 200 gives 254, one of 500 is capped at 400.
            width = std::max(width, std::min(columnMax, measured.width + 54));
        }
    }
    favoritesMenuPopover_->setContentSize({width, height});
}

// Closes whichever popover is open, then clears the menu and the page URL. Cancelling the save
// popover also drops a favourite that was not saved.
void ZKWWindowController::closeFavorites() {
    if (favoritesMenuPopover_ && favoritesMenuPopover_->isShown()) {
        favoritesTableView_->deselectAll();
        favoritesMenuPopover_->close();
    }
    if (addFavPopover_ && addFavPopover_->isShown()) cancelNewFavorite();
    cleanupFavorites();
}

// The favourites menu belongs to the application delegate, not to this window. Its first two items
// are kept; the rest go from the end, so with five items, indexes 4, 3 and 2 are removed.
void ZKWWindowController::cleanupFavorites() {
    if (auto delegate = std::dynamic_pointer_cast<ZKCloudAppDelegate>(ui::Application::shared().delegate())) {
        auto item = delegate->favoritesMenuItem();
        if (auto menu = item ? item->submenu() : nullptr)
            while (menu->numberOfItems() > 2) menu->removeItemAtIndex(menu->numberOfItems() - 1);
    }
    // With the URL emptied, toggleSaveFavoritePopover opens nothing until a new page URL is set.
    currentFavoritesURL_ = std::string();
}
