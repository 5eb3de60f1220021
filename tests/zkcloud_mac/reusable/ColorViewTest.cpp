/*
 * Checks how a colour view paints itself, handles the mouse, forwards drags and survives
 * archiving. The drawing tests set properties, draw into a recording context and compare its text
 * lines, whose order is the painting order: background or image before border. Where the text is
 * too coarse to show rounded corners, a painter attached to the context keeps the full path. The
 * mouse tests run in a real window and superview, so that an event the view declines can be seen
 * arriving further up. The drag tests use a delegate whose answers differ by method form, so each
 * result tells which form was asked.
 */
#include "reusable/ColorView.h"

#include <gtest/gtest.h>

#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "ui/Application.h"
#include "ui/GraphicsContext.h"
#include "ui/Window.h"
#include "utilities/ZKNDrawing.h"

namespace {

// Keeps the paths that are filled and stroked.
class PathPainter : public ui::GraphicsContext::Painter {
public:
    // The context's own lines give just the bounds of a path, which are the same for square and
    // rounded corners. The painter is handed the path itself, so its points can be compared; the
    // other drawing calls are ignored here.
    void fillRect(const ui::Rect&, const ui::Color&) override {}
    void strokeRect(const ui::Rect&, const ui::Color&, double) override {}
    void fillPath(const ui::BezierPath& path, ui::Point, const ui::Color&) override { filled.push_back(path.describe()); }
    void strokePath(const ui::BezierPath& path, ui::Point, const ui::Color&) override {
        stroked.push_back(path.describe());
    }
    void drawImage(const std::string&, const ui::Rect&, double) override {}
    void drawText(const ui::AttributedString&, const ui::Rect&) override {}
    std::vector<std::string> filled, stroked;
};

// Passes the whole bounds as the dirty rectangle and uses a new context each time, so repeated
// calls on one view don't add up.
std::vector<std::string> drawn(ColorView& view) {
    ui::GraphicsContext context;
    view.drawRect(context, view.bounds());
    return context.lines();
}

// Width and height differ, so a swapped axis would show in the expected rectangles.
const ui::Rect kFrame{0, 0, 100, 50};

TEST(ColorViewTest, StartsWithTheFrameDefaults) {
    ColorView view(kFrame);
    EXPECT_EQ(view.backgroundColor(), ui::Color::white());
    EXPECT_EQ(view.borderColor(), ui::Color::black());
    EXPECT_EQ(view.focusRingColor(), (ui::Color{0, 0, 1, 1}));
    // Clicked and corner colour start absent rather than as some default colour, unlike the three
    // colours above.
    EXPECT_FALSE(view.clickedColor());
    EXPECT_FALSE(view.cornerColor());
    EXPECT_TRUE(view.enabled());
    EXPECT_FALSE(view.isBordered());
    EXPECT_EQ(view.cornerRadius(), 0);
    EXPECT_EQ(view.borderWidth(), 0);
    EXPECT_FALSE(view.isFlipped());
    view.setFlipped(true);
    view.setCanMoveWindow(true);
    EXPECT_TRUE(view.isFlipped());
    EXPECT_TRUE(view.mouseDownCanMoveWindow());
    EXPECT_EQ(view.className(), "ColorView");
}

// The line width is the border width, with 0 read as 1; the border runs half a line inside the bounds.
TEST(ColorViewTest, BorderIsInsetByHalfTheLineWidth) {
    // For width 4 the border moves in by 2 on each side: origin (2, 2), size 100 - 4 = 96 by 50 -
    // 4 = 46. The fill still covers the full bounds.
    struct Case {
        double borderWidth;
        const char* stroke;
    } cases[] = {
        {0, "stroke {0.5, 0.5, 99, 49} #000000FF width 1"},
        {4, "stroke {2, 2, 96, 46} #000000FF width 4"},
    };
    for (const auto& c : cases) {
        ColorView view(kFrame);
        view.setIsBordered(true);
        view.setBorderWidth(c.borderWidth);
        EXPECT_EQ(drawn(view), (std::vector<std::string>{"fill {0, 0, 100, 50} #FFFFFFFF", c.stroke})) << c.borderWidth;
    }
    ColorView plain(kFrame);
    plain.setBackgroundColor(std::nullopt);
    plain.setBorderColor(std::nullopt);
    EXPECT_TRUE(drawn(plain).empty()) << "no background, no border";
    // The border flag alone decides whether a border is drawn. Its colour was removed above, and
    // the stroke falls back to black and to width 1.
    plain.setIsBordered(true);
    EXPECT_EQ(drawn(plain), (std::vector<std::string>{"stroke {0.5, 0.5, 99, 49} #000000FF width 1"}))
        << "an absent border colour strokes black";
}

TEST(ColorViewTest, DashedBorderIsFourOnSixOff) {
    ColorView view(kFrame);
    view.setIsBordered(true);
    view.setIsBorderDashed(true);
    // Join and dash are settings of the context, so they have to come before the stroke they apply
    // to. The fill isn't affected by them.
    EXPECT_EQ(drawn(view), (std::vector<std::string>{"fill {0, 0, 100, 50} #FFFFFFFF", "line join bevel",
                                                     "line dash 4 6 phase 0",
                                                     "stroke {0.5, 0.5, 99, 49} #000000FF width 1"}));
}

// Rounded shapes take oval width and height of twice the corner radius.
TEST(ColorViewTest, RoundedFillAndBorderUseTwiceTheCornerRadius) {
    ColorView view(kFrame);
    view.setCornerRadius(5);
    view.setIsBordered(true);
    view.setBorderWidth(2);
    PathPainter painter;
    ui::GraphicsContext context(&painter);
    view.drawRect(context, view.bounds());
    // A border of 2 moves the path in by 1 on each side. With rounded corners the fill takes this
    // same inset path, whereas a square fill covers the full bounds.
    const ui::Rect inner{1, 1, 98, 48};
    EXPECT_EQ(context.lines(), (std::vector<std::string>{"fill path {1, 1, 98, 48} #FFFFFFFF",
                                                         "stroke path {1, 1, 98, 48} #000000FF width 2"}));
    ASSERT_EQ(painter.filled.size(), 1u);
    // The helper takes oval width and height, not a radius, so the corner radius of 5 is passed as
    // 10 and 10.
    EXPECT_EQ(painter.filled[0], CreateRoundedRectPath(inner, 10, 10).describe());
    ASSERT_EQ(painter.stroked.size(), 1u);
    EXPECT_EQ(painter.stroked[0], CreateRoundedRectPath(inner, 10, 10).describe());
}

// The corner colour fills the bounds; the fill takes the dirty rectangle with its top-left corner rounded.
TEST(ColorViewTest, SingleTopLeftCorner) {
    ColorView view(kFrame);
    view.setCornerTopLeft(true);
    view.setCornerColor(ui::Color{1, 0, 0, 1});
    view.setCornerRadius(10);
    PathPainter painter;
    ui::GraphicsContext context(&painter);
    // A dirty rectangle smaller than the bounds tells the two fills apart: the corner colour
    // covers 100 by 50, the background path just 40 by 20.
    view.drawRect(context, {0, 0, 40, 20});
    EXPECT_EQ(context.lines(),
              (std::vector<std::string>{"fill {0, 0, 100, 50} #FF0000FF", "fill path {0, 0, 40, 20} #FFFFFFFF"}));
    ASSERT_EQ(painter.filled.size(), 1u);
    // The view isn't flipped, so the top edge is y = 20. The curve runs from (10, 20) to (0, 10)
    // for radius 10; its control points lie 10 × 0.552285 from those ends, which gives 10 -
    // 5.52285 = 4.47715 and 10 + 5.52285 = 15.5228. The other three corners are plain line ends.
    EXPECT_EQ(painter.filled[0], "M 40 20 L 10 20 C 4.47715 20 0 15.5228 0 10 L 0 0 L 40 0 L 40 20 Z");
}

TEST(ColorViewTest, ImagesTiledOrScaled) {
    auto content = ui::View::make({0, 0, 300, 200});
    // The view sits off the origin of its superview so that the pattern phase below has something
    // to show.
    auto view = ColorView::make({10, 20, 100, 50});
    content->addSubview(view);
    view->setBackgroundColor(std::nullopt);
    view->setImage(ui::Image(4, 2));
    EXPECT_EQ(drawn(*view), (std::vector<std::string>{"image 4x2 {0, 0, 100, 50} opacity 1"}));
    view->setIsImageTiled(true);
    // The phase is the view's top-left corner in the superview: x = 10 and y = 20 + 50 = 70. It
    // ties the tiles to the view, so they start at its corner wherever it is placed.
    EXPECT_EQ(drawn(*view), (std::vector<std::string>{"pattern phase (10, 70)", "fill pattern image 4x2 {0, 0, 100, 50}"}));
    // A corner radius turns the tiled fill from a rectangle into a path; the phase stays the same.
    view->setCornerRadius(3);
    EXPECT_EQ(drawn(*view),
              (std::vector<std::string>{"pattern phase (10, 70)", "fill pattern image 4x2 path {0, 0, 100, 50}"}));
}

TEST(ColorViewTest, GradientAngles) {
    // Angle 0 needs the horizontal flag and a shape that isn't rounded on all corners. The third
    // case has the flag but a radius of 4, so it gets 90; in the fourth the single top-left corner
    // lets the flag count again.
    struct Case {
        double cornerRadius;
        bool cornerTopLeft;
        bool horizontal;
        const char* line;
    } cases[] = {
        {0, false, false, "gradient path {0, 0, 100, 50} angle 90 #000000FF@0 #FFFFFFFF@1"},
        {0, false, true, "gradient path {0, 0, 100, 50} angle 0 #000000FF@0 #FFFFFFFF@1"},
        {4, false, true, "gradient path {0, 0, 100, 50} angle 90 #000000FF@0 #FFFFFFFF@1"},  // rounded: always 90
        {4, true, true, "gradient path {0, 0, 100, 50} angle 0 #000000FF@0 #FFFFFFFF@1"},
    };
    for (const auto& c : cases) {
        ColorView view(kFrame);
        // Without the background the gradient is the sole line, and the check before
        // setHasGradient() can expect nothing at all.
        view.setBackgroundColor(std::nullopt);
        view.setGradient(ui::Gradient::withColors({ui::Color::black(), ui::Color::white()}));
        view.setCornerRadius(c.cornerRadius);
        view.setCornerTopLeft(c.cornerTopLeft);
        view.setGradientIsHoriz(c.horizontal);
        EXPECT_TRUE(drawn(view).empty()) << "hasGradient is off";
        view.setHasGradient(true);
        EXPECT_EQ(drawn(view), (std::vector<std::string>{c.line})) << c.cornerRadius << " " << c.horizontal;
    }
}

// Turning the ring on saves the border; a second "on" changes nothing, so "off" gives back the first.
TEST(ColorViewTest, FocusRingRestoresTheBorderItReplaced) {
    // Each border setting gets a value that differs from the ring's, so a setting that isn't saved
    // or restored shows up below.
    ColorView view(kFrame);
    view.setIsBordered(true);
    view.setBorderColor(ui::Color{0, 1, 0, 1});
    view.setBorderWidth(5);
    view.setIsBorderDashed(true);
    view.setCornerRadius(0);
    view.setBackgroundColor(std::nullopt);

    view.showFocusRing(true);
    // If this second call saved again, it would store the ring's own colour and width 3 as the
    // border to restore, and the green border of width 5 would be lost.
    view.showFocusRing(true);
    EXPECT_TRUE(view.isShowingFocusRing());
    EXPECT_TRUE(view.isBordered());
    EXPECT_EQ(view.borderColor(), ui::Color::rgb(127, 157, 216));
    EXPECT_EQ(view.borderWidth(), 3);
    EXPECT_FALSE(view.isBorderDashed());
    EXPECT_EQ(view.cornerRadius(), 2);
    // Width 3 moves the path in by 1.5, leaving 97 by 47. The ring's radius of 2 makes it a path
    // instead of a rectangle.
    EXPECT_EQ(drawn(view), (std::vector<std::string>{"stroke path {1.5, 1.5, 97, 47} #7F9DD8FF width 3"}));

    view.showFocusRing(false);
    EXPECT_FALSE(view.isShowingFocusRing());
    EXPECT_TRUE(view.isBordered());
    EXPECT_EQ(view.borderColor(), (ui::Color{0, 1, 0, 1}));
    EXPECT_EQ(view.borderWidth(), 5);
    EXPECT_TRUE(view.isBorderDashed());
    EXPECT_EQ(view.cornerRadius(), 0);
    // Turning the ring off when it isn't showing must not restore anything a second time.
    view.showFocusRing(false);
    EXPECT_EQ(view.borderWidth(), 5);
}

// Serves as the superview of the view under test and counts the mouse-ups that the view passes on
// instead of using.
class Recorder : public ui::View {
public:
    using ui::View::View;
    void mouseUp(const ui::Event&) override { ++mouseUps; }
    int mouseUps = 0;
};

// The content view fills the window from its origin, so window points equal content points. The
// view covers x 10 to 110 and y 10 to 60: (20, 20) hits it and (200, 100) misses.
class ColorViewMouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::reset();
        window = ui::Window::make("W", {0, 0, 300, 200});
        content = std::make_shared<Recorder>(ui::Rect{0, 0, 300, 200});
        window->setContentView(content);
        view = ColorView::make({10, 10, 100, 50});
        content->addSubview(view);
        target = std::make_shared<ui::ActionTarget>();
        // The handler is told who sent the action, and the sender must be the view itself. It
        // captures the fixture, which also owns the target, so it can't outlive what it uses.
        target->setActionHandler("clicked:", [this](ui::UserInterfaceItem* sender) {
            ++clicks;
            EXPECT_EQ(sender, view.get());
        });
        view->setTarget(target);
        view->setAction("clicked:");
    }
    void TearDown() override { ui::Application::reset(); }
    ui::Event up(ui::Point p) { return ui::Event::mouse(ui::EventType::LeftMouseUp, p, window); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Recorder> content;
    std::shared_ptr<ColorView> view;
    std::shared_ptr<ui::ActionTarget> target;
    int clicks = 0;
};

TEST_F(ColorViewMouseTest, ActionOnMouseUpInsideOnly) {
    window->sendEvent(up({20, 20}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(content->mouseUps, 0) << "the event goes no further";

    // Called on the view directly, because the window would send an event at this point to the
    // content view. That stands for a drag that began in the view and ended outside.
    view->mouseUp(up({200, 100}));  // released outside after pressing inside
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(content->mouseUps, 0) << "swallowed all the same";
}

// The superview's count is never reset, so each of the three ways to decline the event adds one:
// 1, 2, 3.
TEST_F(ColorViewMouseTest, NormalHandlingWhenDisabledOrWithoutTargetOrAction) {
    view->setEnabled(false);
    window->sendEvent(up({20, 20}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(content->mouseUps, 1);

    view->setEnabled(true);
    view->setAction("");
    window->sendEvent(up({20, 20}));
    EXPECT_EQ(content->mouseUps, 2);

    view->setAction("clicked:");
    // The fixture holds the only lasting owner of the target, so this destroys it. The action name
    // is still set, and the missing target alone sends the event on.
    target.reset();  // held weakly
    window->sendEvent(up({20, 20}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(content->mouseUps, 3);
}

TEST_F(ColorViewMouseTest, InterceptsSubviewMouseEvents) {
    // In content coordinates the inner view covers 15 to 35 both ways, so (20, 20) lies in it and
    // in the view around it.
    auto inner = ui::View::make({5, 5, 20, 20});
    view->addSubview(inner);
    EXPECT_EQ(content->hitTest({20, 20}), inner);
    view->setInterceptsSubviewMouseEvents(true);
    EXPECT_EQ(content->hitTest({20, 20}), view);
    EXPECT_EQ(content->hitTest({200, 150}), content) << "outside the view the normal test holds";
}

// Answers the forms it was built with: two-argument forms, plain forms, or neither.
class Delegate : public ZKNDraggingDelegate {
public:
    // Both is the case that shows which form wins when each has an answer.
    enum class Forms { Two, Plain, Both, None };
    explicit Delegate(Forms forms) : forms(forms) {}
    bool two() const { return forms == Forms::Two || forms == Forms::Both; }
    bool plain() const { return forms == Forms::Plain || forms == Forms::Both; }

    // An empty optional means that this form isn't implemented, and the view then tries the plain
    // one. It's different from an answer of "none".
    std::optional<base::Value> draggingEntered(const ui::DraggingInfo&, ui::View&) override {
        return two() ? std::optional<base::Value>(std::int64_t{ui::kDragOperationCopy}) : std::nullopt;
    }
    std::optional<std::uint64_t> draggingEntered(const ui::DraggingInfo&) override {
        return plain() ? std::optional<std::uint64_t>(ui::kDragOperationMove) : std::nullopt;
    }
    std::optional<base::Value> performDragOperation(const ui::DraggingInfo&, ui::View&) override {
        return two() ? std::optional<base::Value>(base::Value()) : std::nullopt;  // a null box reads as NO
    }
    std::optional<bool> performDragOperation(const ui::DraggingInfo&) override {
        return plain() ? std::optional<bool>(true) : std::nullopt;
    }
    using ZKNDraggingDelegate::prepareForDragOperation;
    // Overriding one overload hides the others of that name in C++, hence the using line above.
    // The two-argument form stays the inherited one, so no case of this class answers it.
    std::optional<bool> prepareForDragOperation(const ui::DraggingInfo&) override {
        return plain() ? std::optional<bool>(false) : std::nullopt;
    }
    // With no return value this method can't say that it isn't implemented, so the view has no
    // sign to stop at and calls both forms.
    void draggingExited(const ui::DraggingInfo&, ui::View& view) override {
        if (two()) calls.push_back("exited:view: " + view.describe());
    }
    void draggingExited(const ui::DraggingInfo&) override {
        if (plain()) calls.push_back("exited:");
    }
    std::optional<bool> wantsPeriodicDraggingUpdates() override {
        return plain() ? std::optional<bool>(true) : std::nullopt;
    }
    Forms forms;
    std::vector<std::string> calls;
};

TEST(ColorViewDragTest, ForwardsToTheDelegateForms) {
    using Forms = Delegate::Forms;
    // Forms::Both shows the order. Entering gives copy, so the two-argument form wins. Performing
    // gives false: its null value is an answer, and the plain form's true is never used. Preparing
    // gives false from the plain form, as the other isn't there. With no answer at all, preparing
    // defaults to true and performing to false.
    struct Case {
        Forms forms;
        std::uint64_t entered;
        bool prepare;
        bool perform;
        bool periodic;
        std::vector<std::string> exited;
    } cases[] = {
        {Forms::Two, ui::kDragOperationCopy, true, false, false, {"exited:view: ColorView {0, 0, 100, 50}"}},
        {Forms::Plain, ui::kDragOperationMove, false, true, true, {"exited:"}},
        {Forms::Both, ui::kDragOperationCopy, false, false, true, {"exited:view: ColorView {0, 0, 100, 50}", "exited:"}},
        {Forms::None, ui::kDragOperationNone, true, false, false, {}},
    };
    for (const auto& c : cases) {
        auto view = ColorView::make(kFrame);
        auto delegate = std::make_shared<Delegate>(c.forms);
        view->setDraggingDelegate(delegate);
        ui::DraggingInfo info;
        EXPECT_EQ(view->draggingEntered(info), c.entered);
        EXPECT_EQ(view->draggingUpdated(info), ui::kDragOperationNone) << "nobody answers updates";
        EXPECT_EQ(view->prepareForDragOperation(info), c.prepare);
        EXPECT_EQ(view->performDragOperation(info), c.perform);
        EXPECT_EQ(view->wantsPeriodicDraggingUpdates(), c.periodic);
        view->draggingExited(info);
        view->concludeDragOperation(info);
        view->draggingEnded(info);
        EXPECT_EQ(delegate->calls, c.exited);
    }
    // A view without a delegate gives the same defaults as a delegate that answers nothing.
    auto lone = ColorView::make(kFrame);
    ui::DraggingInfo info;
    EXPECT_EQ(lone->draggingEntered(info), ui::kDragOperationNone);
    EXPECT_TRUE(lone->prepareForDragOperation(info));
    EXPECT_FALSE(lone->performDragOperation(info));
}

// The archive holds the ten archived settings; the others come back empty.
TEST(ColorViewTest, KeyedArchiveRoundTrip) {
    // The values differ from a new view's defaults, so a setting that was merely left at its
    // default after reading can't pass for a restored one.
    auto view = ColorView::make(kFrame);
    view->setBackgroundColor(ui::Color{0.25, 0.5, 0.75, 1});
    view->setIsBordered(true);
    view->setIsBorderDashed(true);
    // An absent colour must come back absent and not as the black a new view starts with.
    view->setBorderColor(std::nullopt);
    view->setHasGradient(true);
    view->setGradient(ui::Gradient::withColors({ui::Color::black(), ui::Color::white()}));
    view->setFlipped(true);
    view->setEnabled(false);
    view->setIsImageTiled(true);
    view->setFocusRingColor(ui::Color{1, 0, 0, 0.5});
    view->setCornerRadius(7);
    view->setBorderWidth(3);

    auto data = base::Archiver::archivedData(base::Value(view));
    ASSERT_TRUE(data) << data.error().description();
    auto back = base::Unarchiver::unarchivedObjectOfClass<ColorView>(*data);
    // Two checks are needed: the reading must succeed, and the pointer it returns must not be
    // null.
    ASSERT_TRUE(back && *back);
    const ColorView& read = **back;
    EXPECT_EQ(read.backgroundColor(), view->backgroundColor());
    EXPECT_TRUE(read.isBordered());
    EXPECT_TRUE(read.isBorderDashed());
    EXPECT_FALSE(read.borderColor());
    EXPECT_TRUE(read.hasGradient());
    EXPECT_EQ(read.gradient(), view->gradient());
    EXPECT_TRUE(read.flipped());
    EXPECT_FALSE(read.enabled());
    EXPECT_TRUE(read.isImageTiled());
    EXPECT_EQ(read.focusRingColor(), view->focusRingColor());
    // Radius and border width were set to 7 and 3 above but aren't archived, so they read as 0.
    EXPECT_EQ(read.cornerRadius(), 0);
    EXPECT_EQ(read.borderWidth(), 0);
}

TEST(ColorViewTest, BorderSettingsAreBindable) {
    auto view = ColorView::make(kFrame);
    // The keys are the property names as strings, and the value set by key must show through the
    // ordinary getter as well.
    EXPECT_TRUE(view->setValueForKey(base::Value(true), "isBordered"));
    EXPECT_TRUE(view->setValueForKey(base::Value(true), "isBorderDashed"));
    EXPECT_TRUE(view->isBordered());
    EXPECT_TRUE(view->isBorderDashed());
    EXPECT_EQ(view->valueForKey("isBordered"), base::Value(true));
}

}  // namespace
