#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/Object.h"
#include "base/Value.h"
#include "ui/TableView.h"

namespace ui {
class Button;
}
class FavoritesPreferencesViewController;
class ZKNFavorites;

// What a row's tracking area keeps of its pane: a weak reference, as the pane owns the rows.
class FavPrefsPaneReference : public base::Object {
public:
    explicit FavPrefsPaneReference(const std::shared_ptr<FavoritesPreferencesViewController>& pane) : pane_(pane) {}
    std::string className() const override { return "FavPrefsPaneReference"; }
    std::shared_ptr<FavoritesPreferencesViewController> pane() const { return pane_.lock(); }

private:
    std::weak_ptr<FavoritesPreferencesViewController> pane_;
};

// A row of the favourites pane: icon, title and a remove button that shows while the pointer is over the
// row (not while a row is being dragged). Main thread only.
class FavPrefsTableCellView : public ui::TableCellView {
public:
    // A cell with its image view, text field and hidden remove button.
    static std::shared_ptr<FavPrefsTableCellView> make(ui::Rect frame = {});
    using ui::TableCellView::TableCellView;

    const std::shared_ptr<ui::Button>& removeButton() const { return removeButton_; }
    void setRemoveButton(std::shared_ptr<ui::Button> button) { removeButton_ = std::move(button); }
    const std::shared_ptr<ZKNFavorites>& fav() const { return fav_; }
    void setFav(std::shared_ptr<ZKNFavorites> favorite) { fav_ = std::move(favorite); }
    const std::optional<std::uint64_t>& trackingArea() const { return trackingArea_; }

    // Replaces the tracking area by one over the bounds: enter and exit, in the active application and
    // during drags. userInfo's "controller" (a FavPrefsPaneReference) is the pane asked about drags.
    void setupTrackingArea(const base::Dictionary& userInfo);
    void mouseEntered(const ui::Event& event) override;
    void mouseExited(const ui::Event& event) override;
    void setBackgroundStyle(ui::BackgroundStyle style) override;

private:
    std::shared_ptr<ui::Button> removeButton_;
    std::shared_ptr<ZKNFavorites> fav_;
    std::optional<std::uint64_t> trackingArea_;
    base::Dictionary userInfo_;
};
