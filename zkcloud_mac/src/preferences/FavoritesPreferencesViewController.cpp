/*
 * Runs the preferences pane that lists the front company's favourites and lets the user rename,
 * remove and reorder them. updateFavoritesUI picks the store of the front company and holds it
 * weakly; companyWillCloseOrSwitch lets it go, after which favoritesList gives null and the table
 * has no rows. An edit changes the store's list in place, reloads the table and ends in
 * saveItemsAction, which writes to disk and posts the change notification that this pane observes
 * too. Create the pane with make, and let loadView run before calling methods that use the table.
 */
#include "preferences/FavoritesPreferencesViewController.h"

#include "base/Archiver.h"
#include "base/DispatchQueue.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/Thread.h"
#include "base/Unarchiver.h"
#include "config/ZKPAppConfig.h"
#include "favorites/ZKNFavorites.h"
#include "preferences/FavPrefsTableCellView.h"
#include "reusable/ZKNTableView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/ScrollView.h"
#include "ui/SegmentedControl.h"
#include "ui/TextField.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "utilities/String+Helpers.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPNotificationHelper.h"

std::shared_ptr<FavoritesPreferencesViewController> FavoritesPreferencesViewController::make() {
    auto pane = std::make_shared<FavoritesPreferencesViewController>();
    // The constructor does not do this, so a pane made without this factory would have no handlers
    // for its controls' actions.
    pane->registerActions();
    return pane;
}

FavoritesPreferencesViewController::FavoritesPreferencesViewController()
    : ZKNViewController(std::string("FavoritesPreferencesView"), nullptr) {}

// The observers hold the pane weakly, so a block already queued on the main thread finds nothing
// to lock and does nothing.
FavoritesPreferencesViewController::~FavoritesPreferencesViewController() { observations_.clear(); }

void FavoritesPreferencesViewController::registerActions() {
    ZK_DCHECK_MAIN_THREAD();
    // The strings are the only link to the controls: each must match the one given to setAction or
    // to a menu item, as "removeItemsAction:" does.
    setActionHandler("removeButtonAction:", [this](ui::UserInterfaceItem* sender) { removeButtonAction(sender); });
    setActionHandler("removeItemsAction:", [this](ui::UserInterfaceItem*) { removeItemsAction(); });
    setActionHandler("renameItemAction:", [this](ui::UserInterfaceItem*) { renameItemAction(); });
    setActionHandler("selectedItem:", [this](ui::UserInterfaceItem*) { selectedItem(); });
    setActionHandler("saveItemsAction:", [this](ui::UserInterfaceItem*) { saveItemsAction(); });
    // The add and remove control: segment 1 removes.
    setActionHandler("addRemoveAction:", [this](ui::UserInterfaceItem*) {
        // Segment 0, the "+", is disabled in loadView and has no branch here.
        if (addRemoveControl_ && addRemoveControl_->selectedSegment() == 1) removeItemsAction();
    });
}

void FavoritesPreferencesViewController::observe(std::string_view name, void (FavoritesPreferencesViewController::*handler)()) {
    ZK_DCHECK_MAIN_THREAD();
    // The pane keeps the observation in observations_, so capturing a shared pointer would let it
    // keep itself alive.
    std::weak_ptr<FavoritesPreferencesViewController> weak = self();
    observations_.push_back(
        base::NotificationCenter::defaultCenter().addObserver(name, nullptr, [weak, handler](const base::Notification&) {
            if (base::Thread::isMainThread()) {
                if (auto me = weak.lock()) ((*me).*handler)();
                return;
            }
            // Posted from a worker: the pane's views are the main thread's.
            base::DispatchQueue::main()->async([weak, handler] {
                // Locked again when the block runs, since the pane may have gone between the post
                // and this moment.
                if (auto me = weak.lock()) ((*me).*handler)();
            });
        }));
}

void FavoritesPreferencesViewController::loadView() {
    ZK_DCHECK_MAIN_THREAD();
    auto target = std::static_pointer_cast<ui::ActionTarget>(std::static_pointer_cast<ui::ViewController>(self()));
    auto view = ui::View::make({0, 0, 600, 400});
    tableView_ = ZKNTableView::make({0, 0, 280, 340});
    tableView_->setRowHeight(40);
    tableView_->addTableColumn({std::string(kFavPrefsColumnIdentifier), "", 280});
    // The identifier ties three places together: the column, this factory and viewForTableColumn,
    // which asks for a cell by the column's identifier.
    tableView_->registerViewFactory(std::string(kFavPrefsColumnIdentifier), [] {
        auto cell = FavPrefsTableCellView::make({0, 0, 280, 40});
        cell->setIdentifier(std::string(kFavPrefsColumnIdentifier));
        return cell;
    });
    tableView_->setAction("selectedItem:");
    tableView_->setTarget(target);
    tableScrollView_ = ui::ScrollView::make({20, 40, 280, 340});
    tableScrollView_->setDocumentView(tableView_);
    // Has the same frame as the scroll view, which stays in place; showEmptyView switches between
    // list and message by hiding or showing this view alone.
    emptyTableView_ = ui::View::make({20, 40, 280, 340});
    emptyTableText_ = ui::TextField::label("", {10, 140, 260, 60});
    emptyTableView_->addSubview(emptyTableText_);
    addRemoveControl_ = ui::SegmentedControl::make({"+", "-"}, {20, 10, 60, 24});
    // Momentary segments act as push buttons and do not stay selected after the click.
    addRemoveControl_->setTrackingMode(ui::SegmentTracking::Momentary);
    // The second argument is the segment, so this disables "+"; updateEditFields switches segment
    // 1 on and off.
    addRemoveControl_->setEnabled(false, 0);
    addRemoveControl_->setAction("addRemoveAction:");
    addRemoveControl_->setTarget(target);
    nameLabel_ = ui::TextField::label("", {320, 350, 260, 18});
    nameField_ = ui::TextField::make("", {320, 324, 260, 22});
    nameField_->setAction("renameItemAction:");
    nameField_->setTarget(target);
    urlLabel_ = ui::TextField::label("", {320, 296, 260, 18});
    urlField_ = ui::TextField::label("", {320, 270, 260, 22});
    descriptionField_ = ui::TextField::label("", {320, 200, 260, 60});
    for (const auto& sub : std::initializer_list<std::shared_ptr<ui::View>>{
             tableScrollView_, emptyTableView_, addRemoveControl_, nameLabel_, nameField_, urlLabel_, urlField_, descriptionField_})
        view->addSubview(sub);
    favPrefsContextMenu_ = ui::Menu::make("Favorites");
    removeMenuItem_ = ui::MenuItem::make("", "removeItemsAction:");
    removeMenuItem_->setTarget(target);
    selectMenuItem_ = ui::MenuItem::make("", "selectedItem:");
    selectMenuItem_->setTarget(target);
    favPrefsContextMenu_->addItem(removeMenuItem_);
    favPrefsContextMenu_->addItem(selectMenuItem_);
    // Has to come before updateFavoritesUI, which asks view() for its window.
    setView(view);
    awakeFromNib();

    observe(ZKPN_COMPANY_WILL_CLOSE, &FavoritesPreferencesViewController::companyWillCloseOrSwitch);
    observe(ZKPN_COMPANY_WILL_SWITCH, &FavoritesPreferencesViewController::companyWillCloseOrSwitch);
    observe(kCompanyOpenedNotification, &FavoritesPreferencesViewController::updateFavoritesUI);
    observe(kFavoritesChangedNotification, &FavoritesPreferencesViewController::updateFavoritesUI);
    // Fills the pane at once, since a company opened before the observers were added sends them
    // nothing.
    updateFavoritesUI();
    nameLabel_->setStringValue(localized("FAVPREFS.NAME.LABEL", "Name"));
    urlLabel_->setStringValue(localized("FAVPREFS.URL.LABEL.WEB_URL", "Web URL"));
    emptyTableText_->setStringValue(localized(
        "FAVPREFS.URL.LABEL.NOFAVS", "No Favorites have been saved yet. Once you begin adding Favorites, they will appear here."));
    removeMenuItem_->setTitle(localized("FAVPREFS.MENU.REMOVE", "Remove this item"));
    selectMenuItem_->setTitle(localized("FAVPREFS.MENU.SELECT", "Select this page"));
    // Row 0 is what restoreCurrentSelection falls back to until a selection has been remembered.
    currentSelectionIndex_ = 0;
    dragInProgress_ = false;
}

void FavoritesPreferencesViewController::awakeFromNib() {
    ZK_DCHECK_MAIN_THREAD();
    // Uses the same type that writeRowsWithIndexes declares and acceptDrop reads; without this
    // registration the table would not be a target for its own rows.
    tableView_->registerForDraggedTypes({std::string(kFavoritesTableViewDragAndDropDataType)});
}

// ---- The list

std::shared_ptr<ZKNFavoritesController> FavoritesPreferencesViewController::frontStore() const {
    ZK_DCHECK_MAIN_THREAD();
    auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    // Null when no company is in front or when its favourites controller is of another type. This
    // looks up the store anew on each call, whereas store_ remembers the one whose rows are on
    // show.
    return front ? std::dynamic_pointer_cast<ZKNFavoritesController>(front->favoritesController()) : nullptr;
}

ZKNFavoritesController::List* FavoritesPreferencesViewController::favoritesList() const {
    ZK_DCHECK_MAIN_THREAD();
    auto store = store_.lock();
    if (!store || !store->favoritesList()) return nullptr;
    // Points into the store, and the local shared pointer ends here, so the result is good only
    // while the store has another owner and its list stays in place. Fetch it again after anything
    // that saves or posts, as removeButtonAction and acceptDrop do.
    return &*store->favoritesList();
}

void FavoritesPreferencesViewController::showEmptyView(bool show) {
    ZK_DCHECK_MAIN_THREAD();
    if (emptyTableView_) emptyTableView_->setHidden(!show);
}

void FavoritesPreferencesViewController::updateFavoritesUI() {
    ZK_DCHECK_MAIN_THREAD();
    // Nothing to fill before loadView has made the table.
    if (!tableView_) return;
    auto store = frontStore();
    if (store) {
        // A store without a list gets an empty one, so favoritesList does not return null for it
        // and the dereference further down is valid.
        if (!store->favoritesList()) store->favoritesList() = ZKNFavoritesController::List();
        store_ = store;
        tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self()));
        tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self()));
        tableView_->reloadData();
        showEmptyView(store->favoritesList()->empty());
    } else {
        // Released before the reload, so the data source reports no rows. Data source and delegate
        // can stay set, as they cope with a missing list.
        store_.reset();
        tableView_->reloadData();
        showEmptyView(true);
    }
    // A refresh also ends the drag state; left at true it would keep the remove buttons hidden
    // under the pointer.
    dragInProgress_ = false;
    if (auto window = view()->window()) (void)window->makeFirstResponder(tableView_);  // a refusal keeps the old one
    // Comes last because it reads the selected row, which the reload may have changed.
    updateEditFields();
}

void FavoritesPreferencesViewController::companyWillCloseOrSwitch() {
    ZK_DCHECK_MAIN_THREAD();
    // Let go even when no view is loaded. updateFavoritesUI would not do here, since the company
    // that is about to leave may still be the front one and would be picked again.
    store_.reset();
    if (!tableView_) return;
    tableView_->reloadData();
    showEmptyView(true);
    updateEditFields();
}

void FavoritesPreferencesViewController::favoritesTabSelected() {
    ZK_DCHECK_MAIN_THREAD();
    // Checks the table first, so view() is not asked for before loadView has run.
    if (auto window = tableView_ ? view()->window() : nullptr) (void)window->makeFirstResponder(tableView_);  // as above
}

void FavoritesPreferencesViewController::updateEditFields() {
    ZK_DCHECK_MAIN_THREAD();
    if (!nameField_) return;
    auto* list = favoritesList();
    const std::int64_t row = tableView_->selectedRow();
    // The selection can be -1, or lie past the end after the list has shrunk: with 3 favourites,
    // rows 0 to 2 pass and row 3 does not.
    const bool inside = list && !list->empty() && row >= 0 && row < static_cast<std::int64_t>(list->size());
    if (inside) {
        const auto& favorite = (*list)[static_cast<std::size_t>(row)];
        nameField_->setStringValue(favorite->title().value_or(""));
        urlField_->setStringValue(favorite->fullURL().value_or(""));
    } else {
        nameField_->setStringValue("");
        urlField_->setStringValue("");
    }
    // Removing and renaming need a selected favourite, so both controls follow the same condition.
    addRemoveControl_->setEnabled(inside, 1);
    nameField_->setEnabled(inside);
}

void FavoritesPreferencesViewController::rememberCurrentSelection() {
    ZK_DCHECK_MAIN_THREAD();
    // With no selection the earlier index stays, so a later restore still has a row to go to.
    if (tableView_->selectedRow() >= 0) currentSelectionIndex_ = tableView_->selectedRow();
}

void FavoritesPreferencesViewController::restoreCurrentSelection() {
    ZK_DCHECK_MAIN_THREAD();
    auto* list = favoritesList();
    if (!list || list->empty()) return;
    // An index that no longer fits becomes 0 rather than the last row: removing row 2 of 3 leaves
    // 2 rows, so row 0 is selected. Removing row 1 of 3 keeps index 1, now the former third
    // favourite.
    if (currentSelectionIndex_ < 0 || currentSelectionIndex_ >= static_cast<std::int64_t>(list->size())) currentSelectionIndex_ = 0;
    tableView_->selectRowIndexes({currentSelectionIndex_}, false);
}

std::int64_t FavoritesPreferencesViewController::targetRow() const {
    ZK_DCHECK_MAIN_THREAD();
    // A clicked row wins over the selection, so an action from a click reaches the row under the
    // pointer. The result is -1 when there is neither, which callers must check.
    return tableView_->clickedRow() >= 0 ? tableView_->clickedRow() : tableView_->selectedRow();
}

// ---- Actions

void FavoritesPreferencesViewController::finishRemoval() {
    ZK_DCHECK_MAIN_THREAD();
    // The caller has already erased the favourite from the list. The selected row is read before
    // the reload, which may clear it, and put back afterwards.
    rememberCurrentSelection();
    tableView_->reloadData();
    restoreCurrentSelection();
    auto* list = favoritesList();
    // The removal can only empty the list, so the message is shown here but does not need hiding.
    if (!list || list->empty()) showEmptyView(true);
    saveItemsAction();
    updateEditFields();
}

void FavoritesPreferencesViewController::removeButtonAction(ui::UserInterfaceItem* sender) {
    ZK_DCHECK_MAIN_THREAD();
    auto* list = favoritesList();
    auto* button = dynamic_cast<ui::View*>(sender);
    if (!list || !button) return;
    std::shared_ptr<ZKNFavorites> favorite;
    // Climbs from the button to the enclosing cell and takes the favourite stored there.
    // Identifying it by object rather than by row number stays right when the rows have moved
    // since the cell was filled.
    for (auto view = button->superview(); view && !favorite; view = view->superview())
        if (auto* cell = dynamic_cast<FavPrefsTableCellView*>(view.get())) favorite = cell->fav();
    auto it = std::find(list->begin(), list->end(), favorite);
    // A cell without a favourite, or one whose favourite has already left the list, ends here;
    // erasing the end iterator would be undefined.
    if (!favorite || it == list->end()) return;
    list->erase(it);
    finishRemoval();
    // Fetched again because finishRemoval saves and posts, which can change the store. The event
    // reports what is left: removing one of 3 sends 2.
    auto* left = favoritesList();
    trackEvent("Toolbar", "RemoveFavorite",
               base::Dictionary{{"favoritesCount", base::Value(static_cast<std::int64_t>(left ? left->size() : 0))}});
}

void FavoritesPreferencesViewController::removeItemsAction() {
    ZK_DCHECK_MAIN_THREAD();
    auto* list = favoritesList();
    const std::int64_t row = targetRow();
    // Also covers the -1 of targetRow. Unlike the row's own button, this path sends no analytics
    // event.
    if (!list || row < 0 || row >= static_cast<std::int64_t>(list->size())) return;
    list->erase(list->begin() + row);
    finishRemoval();
}

void FavoritesPreferencesViewController::renameItemAction() {
    ZK_DCHECK_MAIN_THREAD();
    auto* list = favoritesList();
    const std::int64_t row = targetRow();
    if (!list || row < 0 || row >= static_cast<std::int64_t>(list->size())) return;
    (*list)[static_cast<std::size_t>(row)]->setTitle(nameField_->stringValue());
    // The row is noted before the reload and selected again at the end, so the renamed favourite
    // does not lose its selection.
    rememberCurrentSelection();
    tableView_->reloadData();
    saveItemsAction();
    updateEditFields();
    restoreCurrentSelection();
    trackEvent("Toolbar", "RenameFavorite");
}

void FavoritesPreferencesViewController::selectedItem() {
    ZK_DCHECK_MAIN_THREAD();
    auto* list = favoritesList();
    // Uses the clicked row alone; a click outside the rows gives -1 and changes nothing.
    const std::int64_t row = tableView_->clickedRow();
    if (!list || row < 0 || row >= static_cast<std::int64_t>(list->size())) return;
    updateEditFields();
    const auto& favorite = (*list)[static_cast<std::size_t>(row)];
    // updateEditFields has just filled the fields from the selected row. These lines overwrite
    // them with the clicked one, which can be a different row.
    nameField_->setStringValue(favorite->title().value_or(""));
    urlField_->setStringValue(favorite->fullURL().value_or(""));
}

void FavoritesPreferencesViewController::saveItemsAction() {
    ZK_DCHECK_MAIN_THREAD();
    auto store = frontStore();
    // Without a front company nothing is written and no notification is sent.
    if (!store) return;
    store->saveFavoritesDataToDisk();
    // Follows the save, so an observer is told after the write has been attempted. The pane's own
    // observer answers with updateFavoritesUI, so callers must expect a reload and a change of
    // focus.
    ZKPNotificationHelper::post(kFavoritesChangedNotification, std::static_pointer_cast<ZKNViewController>(self()));
}

void FavoritesPreferencesViewController::saveNameIfOpen() {
    ZK_DCHECK_MAIN_THREAD();
    auto window = nameField_ ? nameField_->window() : nullptr;
    // A name still being typed is committed only while the field has the focus, so calling this at
    // other times does not rename anything.
    if (window && window->firstResponder() == std::static_pointer_cast<ui::Responder>(nameField_)) renameItemAction();
}

// ---- Analytics

std::string FavoritesPreferencesViewController::getTrackingFeature() const {
    ZK_DCHECK_MAIN_THREAD();
    auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    auto window = front ? front->frontZKWWindowController() : nullptr;
    // Empty when there is no front company or no front window; trackEvent sends the "feature"
    // entry all the same.
    return window ? window->getTrackingFeature() : std::string();
}

void FavoritesPreferencesViewController::trackEvent(const std::string& category, const std::string& action,
                                                    const std::optional<base::Dictionary>& segments) {
    ZK_DCHECK_MAIN_THREAD();
    // Works on a copy, and "feature" replaces an entry of that name passed by the caller.
    base::Dictionary withFeature = segments.value_or(base::Dictionary());
    withFeature.set("feature", base::Value(getTrackingFeature()));
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent(category, action, withFeature);
}

// ---- Table

std::int64_t FavoritesPreferencesViewController::numberOfRowsInTableView(ui::TableView&) {
    ZK_DCHECK_MAIN_THREAD();
    auto* list = favoritesList();
    // Zero rows without a store is what lets a plain reload clear the table.
    return list ? static_cast<std::int64_t>(list->size()) : 0;
}

std::shared_ptr<ui::View> FavoritesPreferencesViewController::viewForTableColumn(ui::TableView& table,
                                                                                const ui::TableColumn* column,
                                                                                std::int64_t row) {
    ZK_DCHECK_MAIN_THREAD();
    auto* list = favoritesList();
    // The table may ask for a row that the list no longer has, so the range is checked before
    // indexing.
    if (!column || !list || row < 0 || row >= static_cast<std::int64_t>(list->size())) return nullptr;
    auto cell = std::dynamic_pointer_cast<FavPrefsTableCellView>(table.makeViewWithIdentifier(column->identifier));
    if (!cell) return nullptr;
    const auto& favorite = (*list)[static_cast<std::size_t>(row)];
    // Cells are reused, so the area is set up once per cell and not once per row.
    if (!cell->trackingArea())
        cell->setupTrackingArea(base::Dictionary{{"controller", base::Value(std::make_shared<FavPrefsPaneReference>(self()))}});
    if (auto remove = cell->removeButton()) {
        // A reused cell may have been left with its button showing, so it is hidden until the
        // pointer enters.
        remove->setHidden(true);
        remove->setAction("removeButtonAction:");
        // The pane is not in its view's responder chain here, so the button names it.
        remove->setTarget(std::static_pointer_cast<ui::ActionTarget>(std::static_pointer_cast<ui::ViewController>(self())));
    }
    if (auto text = cell->textField()) text->setStringValue(favorite->title().value_or(""));
    // This is what removeButtonAction looks up, so it has to be set again each time a cell is
    // given another row.
    cell->setFav(favorite);
    if (auto image = cell->imageView()) {
        image->setImageName(ZKNFavorites::getIconNameForFav(*favorite));
        image->setFrameSize({32, 32});
    }
    return cell;
}

void FavoritesPreferencesViewController::tableViewSelectionDidChange(ui::TableView& table) {
    ZK_DCHECK_MAIN_THREAD();
    // Ignores a selection change in any other table.
    if (&table == tableView_.get()) updateEditFields();
}

bool FavoritesPreferencesViewController::writeRowsWithIndexes(ui::TableView& table, const ui::IndexSet& rows,
                                                              ui::Pasteboard& pasteboard) {
    ZK_DCHECK_MAIN_THREAD();
    const std::string type(kFavoritesTableViewDragAndDropDataType);
    (void)pasteboard.declareTypes({type}, std::static_pointer_cast<void>(self()));  // the change count is not needed
    // The row numbers travel as an archived array, the form acceptDrop unpacks; it takes arrays of
    // exactly one row.
    base::Array indexes;
    for (std::int64_t row : rows) indexes.push_back(base::Value(row));
    auto archive = base::Archiver::archivedData(base::Value(std::move(indexes)));
    // If archiving fails the drag still starts, but acceptDrop finds no data and refuses the drop.
    if (archive) (void)pasteboard.setData(*archive, type);  // declared just above
    // The pointer is over the row when a drag starts, so its remove button is likely showing and
    // is hidden by hand for the first dragged row.
    if (!rows.empty())
        if (auto cell = std::dynamic_pointer_cast<FavPrefsTableCellView>(table.viewAtColumn(0, *rows.begin(), false)))
            if (cell->removeButton()) cell->removeButton()->setHidden(true);
    return true;
}

// The cells read this flag through dragInProgress when the pointer enters them, so passing over
// rows during a drag shows no buttons.
void FavoritesPreferencesViewController::draggingSessionWillBegin(ui::TableView&, const ui::IndexSet&) { dragInProgress_ = true; }

void FavoritesPreferencesViewController::draggingSessionEnded(ui::TableView&, std::uint64_t) { dragInProgress_ = false; }

std::uint64_t FavoritesPreferencesViewController::validateDrop(ui::TableView&, const ui::DraggingInfo&, std::int64_t&,
                                                               ui::TableViewDropOperation& dropOperation) {
    ZK_DCHECK_MAIN_THREAD();
    // Accepts drops between rows and refuses drops onto a row.
    return dropOperation == ui::TableViewDropOperation::Above ? ui::kDragOperationEvery : ui::kDragOperationNone;
}

bool FavoritesPreferencesViewController::acceptDrop(ui::TableView&, const ui::DraggingInfo& info, std::int64_t row,
                                                    ui::TableViewDropOperation dropOperation) {
    ZK_DCHECK_MAIN_THREAD();
    // Cleared before the early returns, so a refused drop ends the drag state too.
    dragInProgress_ = false;
    auto* list = favoritesList();
    // With fewer than two favourites there is nothing to reorder.
    if (!list || list->size() < 2 || !info.pasteboard) return false;
    auto data = info.pasteboard->dataForType(kFavoritesTableViewDragAndDropDataType);
    if (!data) return false;
    auto archived = base::Unarchiver::unarchivedObject(*data);
    const base::Array* indexes = archived ? archived->asArray() : nullptr;
    if (!indexes || indexes->size() != 1) return false;
    const std::int64_t from = indexes->front().integerValue();
    std::int64_t to = row;
    // A drop onto a lower row means the place after it: from 0 onto row 2 gives 3.
    if (from < row && dropOperation == ui::TableViewDropOperation::On) to += 1;
    const auto count = static_cast<std::int64_t>(list->size());
    // The target is an insertion point, so it may equal count, meaning the end, while the source
    // must be an existing row. Outside these ranges the drop is taken but changes nothing.
    if (to < 0 || from < 0 || to > count || from >= count) return true;
    if (to != from) {
        auto moved = (*list)[static_cast<std::size_t>(from)];
        list->insert(list->begin() + to, moved);
        // The insertion comes first, so the old entry shifts by one when the target lies before
        // it. With A B C D, moving 0 to 3 gives A B C A D, and erasing 0 leaves B C A D. Moving 3
        // to 1 gives A D B C D, and erasing 4 leaves A D B C.
        list->erase(list->begin() + (to < from ? from + 1 : from));
        tableView_->reloadData();
        saveItemsAction();
        updateEditFields();
    }
    // Saving has posted a notification that may have changed the store, so the earlier pointer is
    // not used again.
    list = favoritesList();
    // Turns the insertion point into the final row: 0 to 3 ends at 2, because the erased entry lay
    // before it, while 3 to 1 ends at 1.
    const std::int64_t at = to > from ? to - 1 : (to < from ? to : from);
    if (list && at >= 0 && at < static_cast<std::int64_t>(list->size())) {
        tableView_->selectRowIndexes({at}, false);
        currentSelectionIndex_ = at;
    }
    // Also sent when the row was dropped back in its own place.
    trackEvent("Toolbar", "ReOrderFavorites");
    return true;
}
