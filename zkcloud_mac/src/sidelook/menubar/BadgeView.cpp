#include "sidelook/menubar/BadgeView.h"

#include "ui/TextMeasurer.h"
#include "utilities/Color+Helpers.h"

BadgeView::BadgeView(ui::Rect frame) : ColorView(frame) {}

std::shared_ptr<BadgeView> BadgeView::make(ui::Rect frame) {
    auto view = std::make_shared<BadgeView>(frame);
    view->setupView();
    return view;
}

void BadgeView::setupView() {
    setBackgroundColor(rgbColorWithRed(85, 136, 209));
    setCornerRadius(kCornerRadius);
}

void BadgeView::setString(std::string string) {
    if (string == string_) return;
    string_ = std::move(string);
    attrString_.reset();
}

const ui::AttributedString& BadgeView::attrString() {
    if (!attrString_) {
        ui::TextAttributes attributes;
        attributes.alignment = ui::TextAlignment::Center;
        attributes.font = ui::Font::named("Helvetica", 11);
        attributes.foreground = ui::Color::white();
        attrString_ = ui::AttributedString(string_, attributes);
    }
    return *attrString_;
}

ui::Rect BadgeView::boundingRect() {
    ui::Rect measured = ui::TextMeasurer::boundingRect(attrString(), {10000, bounds().height});
    return {measured.x, measured.y, measured.width + kHorizontalPadding, measured.height};
}

void BadgeView::drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) {
    ColorView::drawRect(context, dirtyRect);
    context.drawText(attrString(), bounds());
}
