#pragma once

#include <memory>

#include "ui/Color.h"
#include "ui/View.h"

// A view filled with one colour (white unless set) that swallows mouse-downs, so that clicks on the
// window's background reach nothing behind it. Not opaque. Main thread only.
class BackgroundView : public ui::View {
public:
    static std::shared_ptr<BackgroundView> make(ui::Rect frame = {});
    explicit BackgroundView(ui::Rect frame = {}) : ui::View(frame) {}

    const ui::Color& color() const { return color_; }
    void setColor(const ui::Color& color) {
        color_ = color;
        setNeedsDisplay();
    }
    bool isOpaque() const { return false; }

    void drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) override;
    void mouseDown(const ui::Event& event) override;

private:
    ui::Color color_ = ui::Color::white();
};
