/*
 * Builds a list cell with an icon and a title, and recolours the title when the row's background
 * style changes.
 */
#include "uiNavigation/FavToolbarMenuTableCellView.h"

#include "ui/ImageView.h"
#include "ui/TextField.h"

std::shared_ptr<FavToolbarMenuTableCellView> FavToolbarMenuTableCellView::make(ui::Rect frame) {
    auto cell = std::make_shared<FavToolbarMenuTableCellView>(frame);
    // The icon ends at 20 and the title starts at 22; in a 200-wide cell it ends at 196.
    auto text = ui::TextField::label("", {22, 4, frame.width - 26, 18});
    auto image = ui::ImageView::make("", {4, 5, 16, 16});
    cell->addSubview(image);
    cell->addSubview(text);
    cell->setTextField(text);
    cell->setImageView(image);
    return cell;
}

void FavToolbarMenuTableCellView::setBackgroundStyle(ui::BackgroundStyle style) {
    ui::TableCellView::setBackgroundStyle(style);
    if (auto text = textField())
        text->setTextColor(style == ui::BackgroundStyle::Emphasized ? ui::Color::white() : ui::Color::black());
}
