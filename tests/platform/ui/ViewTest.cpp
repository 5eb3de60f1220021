/*
 * Exercises views and controls without a real screen: animations run on a virtual clock, drawing
 * is recorded as lines of text, and a simulated user supplies pointer and keys. The fixture puts
 * an empty root view into a key window, and tests that need input add their views there so that
 * events can reach them. An animated change sets the model value at once, while the presentation
 * value follows the clock. The later suites cover resizing, clipping, notifications, text
 * insertion and button cells on views with no window.
 */
#include "ui/View.h"

#include <gtest/gtest.h>

#include "base/Clock.h"
#include "support/RunLoopPump.h"
#include "base/NotificationCenter.h"
#include "ui/AnimationContext.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/HyperlinkTextField.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"
#include "ui/SegmentedControl.h"
#include "ui/TextView.h"
#include "ui/TextField.h"
#include "ui/TextMeasurer.h"
#include "ui/User.h"
#include "ui/Window.h"

namespace {

using namespace ui;

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::reset();
        User::shared().reset();
        window = Window::make("W", {0, 0, 400, 300});
        root = View::make();
        window->setContentView(root);
        window->makeKeyAndOrderFront();
    }
    void TearDown() override {
        User::shared().reset();
        Application::reset();
    }
    // Declared first, so it is installed before the window exists and is removed after the window
    // and the root view are gone.
    base::Clock::VirtualScope clock;
    std::shared_ptr<Window> window;
    std::shared_ptr<View> root;
};

TEST_F(ViewTest, AnimationGroupsCompleteOnTheVirtualClock) {
    auto view = View::make({0, 0, 100, 100});
    root->addSubview(view);
    int completions = 0;
    // The duration set in the block applies to the animator changes made in the same block; both
    // belong to one group with a single completion.
    AnimationContext::runAnimationGroup(
        [&](AnimationContext& context) {
            context.setDuration(0.5);
            view->animator().setAlphaValue(0);
            view->animator().setFrameOrigin({100, 0});
        },
        [&] { ++completions; });
    EXPECT_EQ(view->alphaValue(), 0) << "the model value is set at once";
    EXPECT_TRUE(view->isAnimating());
    base::Clock::advance(0.25);
    // Half of the 0.5 seconds has passed and the progress is linear: opacity is halfway from 1 to
    // 0, and x halfway from 0 to 100.
    EXPECT_DOUBLE_EQ(view->presentationAlphaValue(), 0.5);
    EXPECT_DOUBLE_EQ(view->presentationFrame().x, 50);
    EXPECT_EQ(completions, 0);
    base::Clock::advance(0.25);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->frame().x, 100);
    EXPECT_EQ(AnimationContext::runningGroups(), 0u);

    // A group that animates nothing completes at the next turn, without the clock moving.
    AnimationContext::runAnimationGroup([](AnimationContext&) {}, [&] { ++completions; });
    // The completion is not called from inside runAnimationGroup, so a caller can finish its own
    // work first. It waits for the pending work to be pumped.
    EXPECT_EQ(completions, 1);
    zktest::pumpPending();
    EXPECT_EQ(completions, 2);
}

TEST_F(ViewTest, TextMeasurementIsFixed) {
    struct Case {
        const char* text;
        Font font;
        double width;  // 0: no limit
        Size size;
    };
    const Case cases[] = {
        {"999", Font::named("Helvetica", 11), 0, {16.5, 13.2}},
        {"", Font::system(13), 0, {0, 0}},
        {"two\nlines", Font::system(10), 0, {25, 24}},
        {"wrap these words", Font::system(10), 50, {50, 24}},   // "wrap these " | "words"
        {"abcdefghij", Font::system(10), 20, {20, 36}},         // broken between characters
        {"caf\u00e9 \U0001F44D\U0001F3FD", Font::system(10), 0, {30, 12}},  // composed characters count once
        {"Bold", Font::boldSystem(20), 0, {44, 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Rect r = TextMeasurer::boundingRect(c.text, c.font, {c.width, 0});
        EXPECT_DOUBLE_EQ(r.width, c.size.width);
        EXPECT_DOUBLE_EQ(r.height, c.size.height);
    }
    AttributedString mixed("ab", {Font::system(10)});
    mixed.append("cd", {Font::system(20)});
    // Runs on one line add their widths, 2 × 5 + 2 × 10 = 30, and the larger font decides the
    // height.
    EXPECT_EQ(TextMeasurer::boundingRect(mixed, {}).size(), (Size{30, 24}));
    EXPECT_DOUBLE_EQ(TextMeasurer::heightForWidth(AttributedString("wrap these words", {Font::system(10)}), 50), 24);
}

TEST_F(ViewTest, DrawingIsRecordedInTheDisplayedViewsCoordinates) {
    class Badge : public View {
    public:
        using View::View;
        void drawRect(GraphicsContext& context, const Rect&) override {
            // Draws in its own bounds, which start at 0, 0. The recorded lines show 21, 2, the
            // badge's origin in the holder.
            context.fillPath(BezierPath::withRoundedRect(bounds(), 2, 2), Color::rgb(85, 136, 209));
            context.drawText("7", bounds(), {Font::named("Helvetica", 11), Color::white()});
        }
    };
    auto holder = View::make({0, 0, 40, 22});
    holder->addSubview(ImageView::make("icn_sl_menu_color", {0, 0, 24, 22}));
    auto badge = std::make_shared<Badge>(Rect{21, 2, 13, 15});
    holder->addSubview(badge);
    auto hidden = ImageView::make("never", {0, 0, 1, 1});
    hidden->setHidden(true);
    holder->addSubview(hidden);
    GraphicsContext context;
    holder->display(context);
    // The lines follow the order in which the subviews were added, and the hidden image leaves
    // none. The colour is written as hex bytes with opacity last: 85, 136, 209 become 5588D1.
    EXPECT_EQ(context.lines(), (std::vector<std::string>{
                                   "image \"icn_sl_menu_color\" {0, 0, 24, 22} opacity 1",
                                   "fill path {21, 2, 13, 15} #5588D1FF",
                                   "text \"7\" {21, 2, 13, 15} Helvetica 11 #FFFFFFFF",
                               }));
    // Displaying the holder also clears the redraw mark of the views below it.
    EXPECT_FALSE(badge->needsDisplay());
}

TEST_F(ViewTest, TrackingAreasSeeThePointerEnterAndLeave) {
    class Hover : public View {
    public:
        using View::View;
        void mouseEntered(const Event&) override { log.push_back("entered"); }
        void mouseExited(const Event&) override { log.push_back("exited"); }
        std::vector<std::string> log;
    };
    auto box = View::make({100, 100, 100, 100});
    auto target = std::make_shared<Hover>(Rect{10, 10, 20, 20});
    box->addSubview(target);
    root->addSubview(box);
    // The empty rectangle does not matter here: with the visible-rect option the area follows what
    // is visible of the view.
    target->addTrackingArea({}, kTrackingMouseEnteredAndExited | kTrackingInVisibleRect | kTrackingActiveAlways);
    User::shared().hover(target);
    // The pointer is already inside, so the second hover crosses no edge and logs nothing.
    User::shared().hover(target);
    User::shared().moveOut(target);
    EXPECT_EQ(target->log, (std::vector<std::string>{"entered", "exited"}));
    EXPECT_EQ(target->centerInWindow(), (Point{120, 120}));
}

// Keeps digits only and refuses more than 5 of them; a refusal with a cleaned text replaces it.
class DigitsFormatter : public Formatter {
public:
    // Answers true just for text that is already clean. On a refusal the caller looks at the text:
    // changed, it replaces the input; unchanged, the keystroke is dropped. Typing "a" after "12"
    // gives "12a", which is cleaned to "12" with the caret at 2.
    bool isPartialStringValid(std::string& partial, base::TextRange& selection, const std::string&, base::TextRange,
                              std::string* error) const override {
        std::string digits;
        for (char c : partial)
            if (c >= '0' && c <= '9') digits += c;
        // Checked before the text is touched, so a sixth digit leaves "123456" unchanged and the
        // field keeps "12345".
        if (digits.size() > 5) {
            if (error) *error = "too long";
            return false;
        }
        if (digits == partial) return true;
        partial = digits;
        selection = {digits.size(), 0};
        return false;
    }
};

TEST_F(ViewTest, FormatterChecksEveryKeystroke) {
    auto field = TextField::make("", {0, 0, 100, 22});
    field->setFormatter(std::make_shared<DigitsFormatter>());
    root->addSubview(field);
    User::shared().click(field);
    // Typed text goes to the first responder, so nothing below would hold if the click had not
    // given the field the focus.
    ASSERT_EQ(window->firstResponder(), field);
    User::shared().typeText("12a3456");
    EXPECT_EQ(field->stringValue(), "12345");
    EXPECT_EQ(field->selectedRange(), (base::TextRange{5, 0}));
    // The delete key: it removes the character before the caret, which stands at the end.
    User::shared().pressKey("\x7f");
    EXPECT_EQ(field->stringValue(), "1234");
}

TEST_F(ViewTest, ControlsSendTheirActionsWhenClicked) {
    auto target = std::make_shared<ActionTarget>();
    std::vector<std::string> log;
    target->setActionHandler("toggle:", [&](UserInterfaceItem* sender) { log.push_back("toggle " + std::to_string(sender->tag())); });
    auto check = Button::checkbox("Show badge", {0, 0, 100, 20});
    check->setAction("toggle:");
    check->setTarget(target);
    check->setTag(4);
    auto segments = SegmentedControl::make({"All", "Alerts"}, {0, 30, 100, 20});
    segments->setAction("toggle:");
    segments->setTarget(target);
    root->addSubview(check);
    root->addSubview(segments);
    User::shared().click(check);
    EXPECT_EQ(check->state(), ControlState::On);
    segments->clickSegment(1);
    EXPECT_EQ(segments->selectedSegment(), 1);
    // From here on a click neither flips the state nor sends the action. The log therefore keeps
    // two entries, the second with tag 0 because the segments were given no tag.
    check->setEnabled(false);
    User::shared().click(check);
    EXPECT_EQ(check->state(), ControlState::On);
    EXPECT_EQ(log, (std::vector<std::string>{"toggle 4", "toggle 0"}));
    EXPECT_EQ(check->describe(), "Checkbox \"Show badge\" [x] (disabled)");

    auto ok = Button::make("OK", {0, 60, 50, 20});
    // Lets the Return key trigger the button without a click or the focus on it.
    ok->setKeyEquivalent("\r");
    ok->setAction("toggle:");
    ok->setTag(9);
    ok->setTarget(target);
    root->addSubview(ok);
    User::shared().pressKey("\r");
    EXPECT_EQ(log.back(), "toggle 9");
}

TEST_F(ViewTest, HyperlinkClicksGoToTheLinkDelegate) {
    class Links : public HyperlinkTextFieldDelegate {
    public:
        void hyperlinkTextFieldDidClickLink(HyperlinkTextField&, const std::string& url) override { clicked.push_back(url); }
        std::vector<std::string> clicked;
    };
    // This first part carries no link, so the text holds a single URL that can be clicked.
    AttributedString text("See ");
    TextAttributes link;
    link.link = "https://example.invalid/alerts";
    text.append("alerts", link);
    auto field = HyperlinkTextField::make(text, {0, 0, 200, 20});
    auto links = std::make_shared<Links>();
    field->setLinkDelegate(links);
    EXPECT_TRUE(field->clickLink("https://example.invalid/alerts"));
    // A URL that is not in the text is refused and does not reach the delegate, whose list stays
    // at one entry.
    EXPECT_FALSE(field->clickLink("https://elsewhere.invalid/"));
    EXPECT_EQ(links->clicked, (std::vector<std::string>{"https://example.invalid/alerts"}));
    EXPECT_EQ(field->stringValue(), "See alerts");
}

}  // namespace

namespace {

using namespace ui;

// A superview going from 400×300 to 700×200 hands the change to its subviews by their masks.
TEST(ViewAutoresizingTest, MasksShareTheChangeAmongTheFlexibleParts) {
    struct Case {
        unsigned mask;
        ui::Rect expected;
    };
    const ui::Rect start{100, 50, 200, 100};  // right margin 100, top margin 150
    // The width grows by 300 and the height shrinks by 100. One flexible part takes the whole
    // change: the width goes to 500, the height to 0, or the origin to 400, -50. Shared in
    // proportion, equal side margins take 150 each, so x is 250; the bottom margin takes a quarter
    // of -100, so y is 25. Width against right margin is 2 to 1, so the width gains 200.
    const Case cases[] = {
        {ui::kViewNotSizable, start},
        {ui::kViewWidthSizable | ui::kViewHeightSizable, {100, 50, 500, 0}},
        {ui::kViewMinXMargin | ui::kViewMinYMargin, {400, -50, 200, 100}},
        {ui::kViewMaxXMargin | ui::kViewMaxYMargin, start},
        // Both margins: the change is shared in proportion to them (100:100, 50:150).
        {ui::kViewMinXMargin | ui::kViewMaxXMargin | ui::kViewMinYMargin | ui::kViewMaxYMargin, {250, 25, 200, 100}},
        // Width and right margin: 200:100.
        {ui::kViewWidthSizable | ui::kViewMaxXMargin, {100, 50, 400, 100}},
    };
    for (const auto& c : cases) {
        auto parent = ui::View::make({0, 0, 400, 300});
        auto child = ui::View::make(start);
        auto grandchild = ui::View::make({0, 0, 200, 100});
        // Fills the child's width, so it shows that a resize is handed down a further level.
        grandchild->setAutoresizingMask(ui::kViewWidthSizable);
        child->addSubview(grandchild);
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        parent->setFrameSize({700, 200});
        EXPECT_EQ(child->frame(), c.expected) << "mask " << c.mask;
        EXPECT_EQ(grandchild->frame().width, c.expected.width) << "mask " << c.mask;
        // Back to the first size: back to the first frame.
        parent->setFrameSize({400, 300});
        // Holds even for the child squeezed to height 0, which gets its 100 back.
        EXPECT_EQ(child->frame(), start) << "mask " << c.mask;
    }
    auto parent = ui::View::make({0, 0, 400, 300});
    // With this switched off the mask has no effect; otherwise the child would grow from 200 to
    // 400.
    parent->setAutoresizesSubviews(false);
    auto child = ui::View::make(start);
    child->setAutoresizingMask(ui::kViewWidthSizable);
    parent->addSubview(child);
    parent->setFrameSize({600, 300});
    EXPECT_EQ(child->frame(), start);
}

TEST(ViewVisibleRectTest, ClippedByScrolledAncestors) {
    auto scroll = ScrollView::make({50, 50, 400, 300});
    auto document = View::make({0, 0, 400, 1000});
    scroll->setDocumentView(document);
    auto child = View::make({20, 280, 200, 40});
    document->addSubview(child);
    // The clip view shows 0 to 300 of the document and the child spans 280 to 320, so its first 20
    // points are visible. Scrolled to 290, the first 10 are cut off and 30 remain.
    EXPECT_EQ(child->visibleRect(), (Rect{0, 0, 200, 20}));
    scroll->contentView()->scrollToPoint({0, 290});
    EXPECT_EQ(child->visibleRect(), (Rect{0, 10, 200, 30}));
    // The child's y of 280 plus 10, less the scroll of 290, is 0; the scroll view's own origin
    // adds 50. For x it is 50 + 20.
    EXPECT_EQ(child->convertPointToWindow({0, 10}), (Point{70, 50}));
    scroll->contentView()->scrollToPoint({0, 400});
    EXPECT_TRUE(child->visibleRect().isEmpty());
}

TEST(ViewVisibleRectTest, BoundsChangesArePostedWhenAsked) {
    auto view = View::make({0, 0, 100, 100});
    int posts = 0;
    // Names the view as sender, so that bounds changes of other views are not counted.
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        kViewBoundsDidChangeNotification, std::shared_ptr<void>(view), [&](const base::Notification&) { ++posts; });
    // Posting is off until asked for, so this change goes unannounced.
    view->setBounds({0, 10, 100, 100});
    EXPECT_EQ(posts, 0);
    view->setPostsBoundsChangedNotifications(true);
    view->setBounds({0, 20, 100, 100});
    view->setBounds({0, 20, 100, 100});  // unchanged
    EXPECT_EQ(posts, 1);
}

TEST(TextViewTest, InsertsOnlyWhileEditable) {
    auto text = TextView::make({0, 0, 100, 50});
    text->setString("ac");
    // An empty selection between "a" and "c": the insertion happens there and the caret ends up
    // behind the new letter.
    text->setSelectedRange({1, 0});
    TextAttributes red;
    red.foreground = Color{1, 0, 0, 1};
    EXPECT_TRUE(text->insertText(AttributedString("b", red)));
    EXPECT_EQ(text->string(), "abc");
    // The red letter splits the text into three runs: "a", "b" and "c".
    EXPECT_EQ(text->textStorage().runs().size(), 3u);
    EXPECT_EQ(text->selectedRange(), (base::TextRange{2, 0}));
    text->setEditable(false);
    EXPECT_FALSE(text->insertText(AttributedString("x")));
    EXPECT_EQ(text->string(), "abc");
}

TEST(ButtonCellHookupTest, ACellDrawsTheButton) {
    auto button = Button::make("OK", {0, 0, 80, 20});
    auto cell = std::make_shared<ButtonCell>();
    // The cell takes over the title the button already has, and the later setTitle is passed on to
    // it as well.
    button->setCell(cell);
    EXPECT_EQ(cell->title(), "OK");
    button->setTitle("Go");
    EXPECT_EQ(cell->title(), "Go");
    button->setEnabled(false);
    GraphicsContext context;
    button->drawRect(context, button->bounds());
    // Looked at after drawing, by which time the cell must have the button's disabled state.
    EXPECT_FALSE(cell->isEnabled());
    ASSERT_EQ(context.lines().size(), 1u);
    // Finding the text at position 0 means that the line starts with it; the rectangle, font and
    // colour are left open.
    EXPECT_EQ(context.lines()[0].rfind("text \"Go\"", 0), 0u);
}

}  // namespace
