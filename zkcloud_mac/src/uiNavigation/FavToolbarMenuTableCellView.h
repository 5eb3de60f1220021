#pragma once

#include <memory>

#include "ui/TableView.h"

// The cell of the company window's favourites list: its title turns white while its row is selected.
class FavToolbarMenuTableCellView : public ui::TableCellView {
public:
    static std::shared_ptr<FavToolbarMenuTableCellView> make(ui::Rect frame = {});
    using ui::TableCellView::TableCellView;

    void setBackgroundStyle(ui::BackgroundStyle style) override;
};
