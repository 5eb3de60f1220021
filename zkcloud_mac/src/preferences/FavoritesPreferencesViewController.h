/*
 * Declares a table-backed preferences pane that is its own data source and delegate, so row
 * counts, cell views, selection changes and drag and drop all arrive at one object. No copy of the
 * list is kept here: favoritesList() hands out a pointer into the store, and the pane's own state
 * is the current favourite, a selection index and a drag flag. The preferences window creates it
 * with make(), puts its view in a tab, and calls favoritesTabSelected() and saveNameIfOpen() as
 * tabs change and the window closes.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ObserverToken.h"
#include "base/Value.h"
#include "favorites/ZKNFavoritesController.h"
#include "ui/TableView.h"
#include "uiNavigation/ZKNViewController.h"

namespace base {
struct Notification;
}
namespace ui {
// Forward declarations are enough because the outlets are held by shared_ptr. Code that calls into
// an outlet returned by an accessor must include that type's own ui header.
class Menu;
class MenuItem;
class ScrollView;
class SegmentedControl;
class TextField;
class View;
}
class ZKNFavorites;
class ZKNTableView;

// The pasteboard type of dragged favourites rows: a keyed archive of the rows' indexes.
inline constexpr std::string_view kFavoritesTableViewDragAndDropDataType = "FavoritesTableViewDragAndDropDataType";
inline constexpr std::string_view kFavPrefsColumnIdentifier = "FavPrefsCell";

// The Favorites tab of the preferences: the front company's favourites, renamed, removed and reordered in
// the store's own list, which is written and announced after every change. Main thread only.
class FavoritesPreferencesViewController : public ZKNViewController,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate,
                                           public std::enable_shared_from_this<FavoritesPreferencesViewController> {
public:
    // Instances must be owned by a shared_ptr, since self() depends on it. The constructor stays
    // public because std::make_shared needs to reach it, but an object made directly on the stack
    // could not call self().
    static std::shared_ptr<FavoritesPreferencesViewController> make();
    FavoritesPreferencesViewController();
    ~FavoritesPreferencesViewController() override;
    std::string className() const override { return "FavoritesPreferencesViewController"; }

    // ---- Actions
    void removeButtonAction(ui::UserInterfaceItem* sender);
    void removeItemsAction();
    void renameItemAction();
    void selectedItem();
    void saveItemsAction();

    void updateFavoritesUI();
    void companyWillCloseOrSwitch();
    // Called by PreferencesWindowController::didSelectTabViewItem each time it is told that this
    // pane's tab was selected.
    void favoritesTabSelected();
    // Called from the window's windowWillClose before it decides whether to terminate the
    // application, so a name still being edited is dealt with while the process is certain to be
    // running.
    void saveNameIfOpen();
    void updateEditFields();
    void rememberCurrentSelection();
    void restoreCurrentSelection();
    std::string getTrackingFeature() const;
    // The segments are optional: std::nullopt means no segments at all, which differs from an
    // empty dictionary. The two-argument overload below passes std::nullopt.
    void trackEvent(const std::string& category, const std::string& action, const std::optional<base::Dictionary>& segments);
    void trackEvent(const std::string& category, const std::string& action) { trackEvent(category, action, std::nullopt); }

    // ---- Table
    std::int64_t numberOfRowsInTableView(ui::TableView& table) override;
    std::shared_ptr<ui::View> viewForTableColumn(ui::TableView& table, const ui::TableColumn* column,
                                                 std::int64_t row) override;
    void tableViewSelectionDidChange(ui::TableView& table) override;
    bool writeRowsWithIndexes(ui::TableView& table, const ui::IndexSet& rows, ui::Pasteboard& pasteboard) override;
    void draggingSessionWillBegin(ui::TableView& table, const ui::IndexSet& rows) override;
    void draggingSessionEnded(ui::TableView& table, std::uint64_t operation) override;
    // Both row and dropOperation are non-const references, so validation can move the proposed
    // drop to another place. acceptDrop takes the same two by value and can only act on what it is
    // given.
    std::uint64_t validateDrop(ui::TableView& table, const ui::DraggingInfo& info, std::int64_t& row,
                               ui::TableViewDropOperation& dropOperation) override;
    bool acceptDrop(ui::TableView& table, const ui::DraggingInfo& info, std::int64_t row,
                    ui::TableViewDropOperation dropOperation) override;

    // ---- State and outlets
    // The front company store's own list; none without one.
    ZKNFavoritesController::List* favoritesList() const;
    // This and the outlet accessors below return references to members, valid only while the
    // controller lives. Copy the shared_ptr to keep the object longer.
    const std::shared_ptr<ZKNFavorites>& currentFav() const { return currentFav_; }
    std::int64_t currentSelectionIndex() const { return currentSelectionIndex_; }
    bool dragInProgress() const { return dragInProgress_; }
    // The outlets start out null and are filled when the pane is built, so code that may run
    // before loadView() has to check them.
    const std::shared_ptr<ui::SegmentedControl>& addRemoveControl() const { return addRemoveControl_; }
    const std::shared_ptr<ui::TextField>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::TextField>& nameField() const { return nameField_; }
    const std::shared_ptr<ui::TextField>& urlLabel() const { return urlLabel_; }
    const std::shared_ptr<ui::TextField>& urlField() const { return urlField_; }
    const std::shared_ptr<ui::TextField>& descriptionField() const { return descriptionField_; }
    const std::shared_ptr<ui::ScrollView>& tableScrollView() const { return tableScrollView_; }
    const std::shared_ptr<ZKNTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::View>& emptyTableView() const { return emptyTableView_; }
    const std::shared_ptr<ui::TextField>& emptyTableText() const { return emptyTableText_; }
    const std::shared_ptr<ui::Menu>& favPrefsContextMenu() const { return favPrefsContextMenu_; }
    const std::shared_ptr<ui::MenuItem>& removeMenuItem() const { return removeMenuItem_; }
    const std::shared_ptr<ui::MenuItem>& selectMenuItem() const { return selectMenuItem_; }

protected:
    // Builds the pane (what "FavoritesPreferencesView" holds), observes the company and favourites
    // notifications and shows the list.
    void loadView() override;

private:
    // Throws std::bad_weak_ptr when no shared_ptr owns the object, so it cannot be used in the
    // constructor or the destructor.
    std::shared_ptr<FavoritesPreferencesViewController> self() { return shared_from_this(); }
    void registerActions();
    void awakeFromNib();
    // The handler is a member function without parameters, so it never sees the notification
    // itself and has to read what it needs from the current state.
    void observe(std::string_view name, void (FavoritesPreferencesViewController::*handler)());
    // The clicked row, else the selected one; -1 for none.
    std::int64_t targetRow() const;
    // After a removal: selection, reload, empty view, save and fields.
    void finishRemoval();
    void showEmptyView(bool show);
    std::shared_ptr<ZKNFavoritesController> frontStore() const;

    // Weak, so the pane does not keep a company's store alive. Lock it for each use and expect
    // null once the store is gone.
    std::weak_ptr<ZKNFavoritesController> store_;
    // Shared, so the favourite stays valid here even after it has been taken out of the store's
    // list.
    std::shared_ptr<ZKNFavorites> currentFav_;
    // Starts at 0, which is a real row index. It does not mean "none", unlike the -1 that
    // targetRow() returns.
    std::int64_t currentSelectionIndex_ = 0;
    bool dragInProgress_ = false;

    std::shared_ptr<ui::SegmentedControl> addRemoveControl_;
    std::shared_ptr<ui::TextField> nameLabel_;
    std::shared_ptr<ui::TextField> nameField_;
    std::shared_ptr<ui::TextField> urlLabel_;
    std::shared_ptr<ui::TextField> urlField_;
    std::shared_ptr<ui::TextField> descriptionField_;
    std::shared_ptr<ui::ScrollView> tableScrollView_;
    std::shared_ptr<ZKNTableView> tableView_;
    std::shared_ptr<ui::View> emptyTableView_;
    std::shared_ptr<ui::TextField> emptyTableText_;
    std::shared_ptr<ui::Menu> favPrefsContextMenu_;
    std::shared_ptr<ui::MenuItem> removeMenuItem_;
    std::shared_ptr<ui::MenuItem> selectMenuItem_;
    // Declared last and therefore destroyed first, before the outlets and the current favourite
    // that the handlers may use. Keep it at the end when adding members.
    std::vector<base::ObserverToken> observations_;
};
