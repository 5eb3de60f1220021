#pragma once

#include <optional>
#include <string>

#include "reusable/ColorView.h"
#include "ui/AttributedString.h"

// The companion's unviewed-count badge: a rounded blue rectangle with the count in white.
class BadgeView : public ColorView {
public:
    static constexpr double kCornerRadius = 2.0;
    static constexpr double kHorizontalPadding = 6.0;

    explicit BadgeView(ui::Rect frame = {});
    static std::shared_ptr<BadgeView> make(ui::Rect frame = {});
    std::string className() const override { return "BadgeView"; }

    void setupView();
    const std::string& string() const { return string_; }
    // A different text drops the styled one (the next use rebuilds it).
    void setString(std::string string);
    // The styled text, built on first use: centred, "Helvetica" 11 pt, white.
    const ui::AttributedString& attrString();
    void setAttrString(std::optional<ui::AttributedString> attrString) { attrString_ = std::move(attrString); }
    // What the text needs: its measured height, and its width plus 6 points.
    ui::Rect boundingRect();
    void drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) override;

private:
    std::string string_;
    std::optional<ui::AttributedString> attrString_;
};
