/*
 * Checks that a graphics context saves and restores its transform and path, that a view's drawing
 * does not disturb its subviews, and what an image in three parts turns into. The context records
 * drawing as text lines with the transform already applied. If it is given a painter, it passes
 * the drawing on to it as well.
 */
#include "ui/GraphicsContext.h"

#include <gtest/gtest.h>

#include <numbers>

#include "base/Clock.h"
#include "ui/View.h"

namespace {

// A view that turns the context in drawRect and leaves a path behind.
class TurningView : public ui::View {
public:
    using View::View;
    void drawRect(ui::GraphicsContext& context, const ui::Rect&) override {
        // A quarter turn is not a translation, so if it leaked out of this view the checks after
        // display() would notice.
        context.rotate(std::numbers::pi / 2);
        context.addPath(ui::BezierPath::withRect({0, 0, 1, 1}));
    }
};

TEST(GraphicsContextTest, SaveAndRestoreTheTransformAndPath) {
    ui::GraphicsContext context;
    context.translate(3, 4);
    context.saveGState();
    context.rotate(std::numbers::pi);
    context.addPath(ui::BezierPath::withRect({0, 0, 2, 2}));
    // The half turn takes the 2 by 2 square to -2..0 on both axes, and the translation by 3 and 4
    // then puts it at 1..3 and 2..4.
    EXPECT_EQ(ui::formatRect(context.currentPath().bounds()), "{1, 2, 2, 2}");  // turned half a circle
    context.restoreGState();
    EXPECT_EQ(context.currentTransform(), (ui::AffineTransform{1, 0, 0, 1, 3, 4}));
    EXPECT_TRUE(context.currentPath().isEmpty());
    context.restoreGState();  // unbalanced: nothing changes
    EXPECT_EQ(context.offset(), (ui::Point{3, 4}));
}

// What one view's drawRect does to the context does not move its subviews or what is drawn after it.
TEST(GraphicsContextTest, DrawRectKeepsItsTransformToItself) {
    base::Clock::VirtualScope clock;
    auto root = std::make_shared<TurningView>(ui::Rect{0, 0, 100, 100});
    auto child = ui::View::make({10, 20, 5, 5});
    root->addSubview(child);
    class Filled : public ui::View {
    public:
        using View::View;
        void drawRect(ui::GraphicsContext& context, const ui::Rect& r) override { context.fillRect(r, ui::Color::white()); }
    };
    auto filled = std::make_shared<Filled>(ui::Rect{0, 0, 5, 5});
    child->addSubview(filled);
    ui::GraphicsContext context;
    root->display(context);
    // Only the innermost view fills anything; the root's turn and path leave no line.
    ASSERT_EQ(context.lines().size(), 1u);
    // The filled view sits at its parent's origin, so its rectangle lands at the parent's offset
    // of 10 and 20.
    EXPECT_EQ(context.lines()[0], "fill {10, 20, 5, 5} #FFFFFFFF");
    EXPECT_TRUE(context.currentTransform().isTranslation());
    EXPECT_EQ(context.offset(), (ui::Point{0, 0}));
    EXPECT_TRUE(context.currentPath().isEmpty());
}

}  // namespace

namespace {

TEST(GraphicsContextThreePartTest, RecordsOneLineAndPaintsCapsAndMiddle) {
    // Keeps the image calls only; the fill, stroke and text overrides do nothing.
    struct Images : ui::GraphicsContext::Painter {
        void fillRect(const ui::Rect&, const ui::Color&) override {}
        void strokeRect(const ui::Rect&, const ui::Color&, double) override {}
        void fillPath(const ui::BezierPath&, ui::Point, const ui::Color&) override {}
        void strokePath(const ui::BezierPath&, ui::Point, const ui::Color&) override {}
        void drawImage(const std::string& name, const ui::Rect& rect, double) override {
            drawn.push_back(name + " " + ui::formatRect(rect));
        }
        void drawText(const ui::AttributedString&, const ui::Rect&) override {}
        std::vector<std::string> drawn;
    } painter;
    ui::GraphicsContext context(&painter);
    context.translate(5, 0);
    context.drawThreePartImage({0, 0, 100, 20}, "l", "m", "r", false, 1, true);
    EXPECT_EQ(context.lines(), std::vector<std::string>{"three-part \"l\" \"m\" \"r\" {5, 0, 100, 20} opacity 1 flipped"});
    // Each cap is 20 wide, so the middle gets 100 - 20 - 20 = 60. With the translation by 5 the
    // parts start at 5, 5 + 20 = 25 and 25 + 60 = 85.
    EXPECT_EQ(painter.drawn, (std::vector<std::string>{"l {5, 0, 20, 20}", "m {25, 0, 60, 20}", "r {85, 0, 20, 20}"}));
}

}  // namespace
