// The desktop backend on a real (virtual) X display: tests/support/with-display runs these under Xvfb.
// The test plays the window manager and the person: real key and pointer events go to the X server through
// XTEST, close requests as the window manager sends them.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "base/Clock.h"
#include "base/RunLoop.h"
#include "base/Timer.h"
#include "support/RunLoopPump.h"
#include "support/TestHome.h"
#include "ui/Alert.h"
#include "ui/Application.h"
#include "ui/Backend.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Menu.h"
#include "ui/OpenPanel.h"
#include "ui/PopUpButton.h"
#include "ui/Popover.h"
#include "ui/ProgressIndicator.h"
#include "ui/MenuItem.h"
#include "ui/Screen.h"
#include "ui/SegmentedControl.h"
#include "ui/TextField.h"
#include "ui/Toolbar.h"
#include "ui/User.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "ui/desktop/DesktopBackend.h"
#include "ui/graphics/Image.h"
#include "XServer.h"

namespace {

using namespace ui;

// Only the value 1 counts; an unset variable or any other value makes the fixture skip the test.
// The null check comes first because getenv returns null for an unset variable, which a
// string_view can't be built from.
bool displayPresent() {
    const char* flag = std::getenv("ZK_TEST_DISPLAY");
    return flag && std::string_view(flag) == "1";
}

// A view filled with one colour.
class Swatch : public View {
public:
    Swatch(Rect frame, Color color) : View(frame), color_(color) {}
    // Storing the colour paints nothing by itself; setNeedsDisplay asks for the redraw. The modal
    // alert test depends on this to see its owner window repaint.
    void setColor(Color color) {
        color_ = color;
        setNeedsDisplay();
    }
    // Fills the whole bounds and ignores the rectangle passed in, so a test can sample any point
    // of the view and expect the same colour.
    void drawRect(GraphicsContext& context, const Rect&) override {
        ++draws;
        context.fillRect(bounds(), color_);
    }
    int draws = 0;

private:
    Color color_;
};

// Refuses to close until allow is set, and counts the questions and the closes that went ahead.
// Other tests use it just to hold action handlers, or derive from it to add menu validation,
// toolbar validation or a resize count.
class Delegate : public WindowDelegate {
public:
    bool windowShouldClose(Window&) override {
        ++asked;
        return allow;
    }
    void windowWillClose(Window&) override { ++willClose; }
    bool allow = false;
    int asked = 0;
    int willClose = 0;
};

class DesktopBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip comes before anything else, so a run without a display neither resets the
        // models nor opens a backend.
        if (!displayPresent()) GTEST_SKIP() << "needs a display: runs under tests/support/with-display";
        Application::reset();
        User::shared().reset();
        auto backend = DesktopBackend::open();
        ASSERT_TRUE(backend) << "the display does not open";
        // The plain pointer is taken before the move hands the backend over to Backend::install.
        // It gives the tests the desktop's own queries, which the general backend interface
        // wouldn't.
        desktop_ = backend.get();
        Backend::install(std::move(backend));
        ASSERT_TRUE(x_.isOpen());
    }
    void TearDown() override {
        // TearDown runs for skipped tests too, where desktop_ is still null and no backend was
        // installed. After this line the pointer must not be used.
        if (desktop_) Backend::install(nullptr);
        Application::reset();
        User::shared().reset();
    }

    // Makes the window and gives it an empty content view but doesn't put it on screen. Tests use
    // the time before mapAndFocus to add views, menus and delegates, so that the first layout
    // already includes them.
    std::shared_ptr<Window> showWindow(const std::string& title, Rect frame) {
        auto window = Window::make(title, frame);
        window->setContentView(View::make());
        return window;
    }

    // A window whose delegate is also the delegate of its toolbar "main", validated once.
    template <class Items>
    std::shared_ptr<Window> showWindowWithToolbar(const std::string& title, Rect frame, const std::shared_ptr<Items>& items) {
        auto window = showWindow(title, frame);
        // The same object is given to the window and to the toolbar, so Items has to be a delegate
        // of both kinds. Actions that the toolbar items send can then be answered by the window's
        // delegate.
        window->setDelegate(items);
        auto toolbar = Toolbar::make("main");
        toolbar->setDelegate(items);
        window->setToolbar(toolbar);
        // The toolbar has its delegate and its window by now. Validating here sets the enabled
        // states without waiting for an event to trigger it.
        toolbar->validateVisibleItems();
        return window;
    }

    // Shown, mapped and (as a window manager would do) given the keyboard focus.
    void mapAndFocus(const std::shared_ptr<Window>& window) {
        // Waits twice because the X server answers later: first until the window is mapped and has
        // an X id, since there is nothing to focus before that, then until the desktop counts it
        // as active. Keys sent earlier might not reach the window.
        window->makeKeyAndOrderFront();
        ASSERT_TRUE(zktest::pumpUntil([&] { return desktop_->isMapped(*window) && desktop_->x11Window(*window) != 0; }));
        x_.focus(desktop_->x11Window(*window));
        ASSERT_TRUE(zktest::pumpUntil([&] { return desktop_->isActive(*window); }));
    }

    // Where view is once GTK has laid it out.
    std::optional<Rect> laidOut(const std::shared_ptr<View>& view) {
        // There is no rectangle until GTK has given the widget its place, so this pumps the loop
        // until one appears. The result is relative to the native window with y growing downwards,
        // as clicks and pixel reads need it. If the wait fails, a failure is recorded and the
        // result is empty, so callers check it before use.
        std::optional<Rect> rect;
        EXPECT_TRUE(zktest::pumpUntil([&] { return (rect = desktop_->rectInNativeWindow(*view)).has_value(); }));
        return rect;
    }

    // A click at the centre of view, through the X server.
    void clickOn(const std::shared_ptr<View>& view) {
        auto rect = laidOut(view);
        ASSERT_TRUE(rect);
        // The rectangle and the click are both relative to the view's X window, so no conversion
        // is needed. Half the size is added to reach the middle: x 20 and width 100 give 70.
        x_.click(desktop_->x11Window(*view->window()), static_cast<int>(rect->x + rect->width / 2),
                 static_cast<int>(rect->y + rect->height / 2));
    }

    // Borrowed from the installed backend, and valid only while that backend stays installed.
    DesktopBackend* desktop_ = nullptr;
    // Made together with the fixture, so before SetUp runs and in skipped tests as well; SetUp
    // asks isOpen only after the display flag has been checked.
    zktest::XServer x_;
};

TEST_F(DesktopBackendTest, DrawsTheWindowAndItsViewsWithGtk) {
    auto window = showWindow("Colours", {100, 100, 320, 240});
    auto swatch = std::make_shared<Swatch>(Rect{40, 40, 100, 80}, Color::rgb(200, 30, 60));
    window->contentView()->addSubview(swatch);
    auto ok = Button::make("OK", {200, 20, 80, 30});
    window->contentView()->addSubview(ok);
    auto main = Menu::make("Main");
    auto file = Menu::make("File");
    file->addItem("Close", "performClose:", "w");
    main->addItem("File", "")->setSubmenu(file);
    Application::shared().setMainMenu(main);
    mapAndFocus(window);

    std::uint64_t xid = desktop_->x11Window(*window);
    auto at = laidOut(swatch);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->width, 100);
    EXPECT_EQ(at->height, 80);
    int cx = static_cast<int>(at->x + at->width / 2), cy = static_cast<int>(at->y + at->height / 2);
    const RGBA red{200, 30, 60, 255};
    // A mapped window may not have been painted yet, so the pixel is read again and again until
    // the first frame arrives.
    EXPECT_TRUE(zktest::pumpUntil([&] { return x_.pixel(xid, cx, cy) == red; }));
    // The model's y axis points up: the swatch 40 points above the content's bottom edge is drawn so.
    auto content = laidOut(window->contentView());
    ASSERT_TRUE(content);
    // The native y grows downwards, so y plus height is the swatch's bottom edge. With content
    // from 50 to 290, a swatch 40 above the bottom has to end at 250.
    EXPECT_EQ(at->y + at->height, content->y + content->height - 40);

    Image shot = x_.screenshot(xid);
    auto png = shot.pngData();
    ASSERT_TRUE(png);
    // The PNG in the build directory is a by-product; the check after it reads the image in
    // memory, not the file.
    std::string path = std::string(ZK_BUILD_DIR) + "/desktop-window.png";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->bytes()), static_cast<std::streamsize>(png->length()));
    EXPECT_EQ(shot.pixel(cx, cy), red);

    // The screen's description stays the models'.
    EXPECT_NE(Screen::describe().find("Window \"Colours\" {100, 100, 320, 240} key main"), std::string::npos);
    EXPECT_EQ(Backend::current().name(), "desktop");
}

TEST_F(DesktopBackendTest, AMenuItemFiresThroughARealAccelerator) {
    auto window = showWindow("Accelerators", {0, 0, 300, 200});
    int refreshed = 0, validated = 0;
    UserInterfaceItem* sender = nullptr;
    // Allows the item and counts how often it was asked. The pointer has to be set to the test's
    // counter before the first validation, so it is filled in before the window gets this
    // delegate.
    struct Validating : Delegate {
        int* count;
        std::optional<bool> validateMenuItem(MenuItem&) override {
            ++*count;
            return true;
        }
    };
    auto validating = std::make_shared<Validating>();
    validating->count = &validated;
    validating->setActionHandler("refresh:", [&](UserInterfaceItem* item) {
        ++refreshed;
        sender = item;
    });
    window->setDelegate(validating);
    auto main = Menu::make("Main");
    auto file = Menu::make("File");
    auto refresh = file->addItem("Refresh", "refresh:", "r");
    main->addItem("File", "")->setSubmenu(file);
    Application::shared().setMainMenu(main);
    std::vector<Event> seen;
    // The monitor records each key press and hands the same event back, so the key still goes on
    // to the menus.
    auto monitor = Application::shared().addLocalMonitorForEvents(eventMaskFor(EventType::KeyDown), [&](const Event& e) {
        seen.push_back(e);
        return std::optional<Event>(e);
    });
    mapAndFocus(window);
    // Showing the window may already have caused validations, so the later check compares with
    // this count rather than with zero.
    int validatedBefore = validated;

    // Control on the X side becomes Command in the model. The check below masks the flags to the
    // key equivalent modifiers and expects Command alone.
    x_.pressKey("r", {"Control_L"});
    ASSERT_TRUE(zktest::pumpUntil([&] { return refreshed == 1; }));
    EXPECT_EQ(sender, refresh.get());
    EXPECT_GT(validated, validatedBefore);  // validated before it fired
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].charactersIgnoringModifiers, "r");
    EXPECT_EQ(seen[0].modifierFlags & kKeyEquivalentModifierMask, kEventModifierFlagCommand);
    EXPECT_EQ(seen[0].window.lock(), window);

    // Opening the menu bar validates the menus first.
    auto bar = desktop_->menuBarRect(*window);
    ASSERT_TRUE(bar);
    int validatedBeforeOpening = validated;
    // An open menu is a top-level X window of its own. One more than this count means that it has
    // opened, and a return to the count that it has closed.
    std::size_t shownBefore = x_.mappedTopLevels().size();
    // A point 12 from the bar's left edge falls on its first title, File.
    x_.click(desktop_->x11Window(*window), static_cast<int>(bar->x + 12), static_cast<int>(bar->y + bar->height / 2));
    EXPECT_TRUE(zktest::pumpUntil([&] { return validated > validatedBeforeOpening; }));
    ASSERT_TRUE(zktest::pumpUntil([&] { return x_.mappedTopLevels().size() > shownBefore; }));  // the menu is open
    auto look = desktop_->menuItemLook(*refresh);
    ASSERT_TRUE(look);
    EXPECT_TRUE(look->enabled);
    EXPECT_FALSE(look->checked);
    x_.pressKey("Escape");
    ASSERT_TRUE(zktest::pumpUntil([&] { return x_.mappedTopLevels().size() == shownBefore; }));
    // The state changes while the menu is closed, and the desktop takes it over on a later turn of
    // the loop, so the look is polled.
    refresh->setState(ControlState::On);
    EXPECT_TRUE(zktest::pumpUntil([&] { return desktop_->menuItemLook(*refresh) && desktop_->menuItemLook(*refresh)->checked; }));
    // The menu had the keyboard; the focus is handed back so that the next Control+r reaches the
    // window.
    x_.focus(desktop_->x11Window(*window));

    // A disabled item does not fire: the same key is refused by validation.
    struct Refusing : Delegate {
        std::optional<bool> validateMenuItem(MenuItem&) override { return false; }
    };
    auto refusing = std::make_shared<Refusing>();
    refusing->setActionHandler("refresh:", [&](UserInterfaceItem*) { ++refreshed; });
    window->setDelegate(refusing);
    // Taken just before the key press, so that exactly one more beep can be put down to the
    // refusal.
    std::size_t beeps = Application::shared().beepCount();
    x_.pressKey("r", {"Control_L"});
    // The monitor sees the key even though the item refuses it. The second entry therefore marks
    // that the press has arrived, and refreshed can be checked for still being 1.
    ASSERT_TRUE(zktest::pumpUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(zktest::pumpUntil([&] { return !desktop_->menuItemLook(*refresh)->enabled; }));  // what validation found
    EXPECT_EQ(Application::shared().beepCount(), beeps + 1);
    Application::shared().removeMonitor(monitor);
}

TEST_F(DesktopBackendTest, PaintsNamedImagesAndTemplateImagesInTheThemesColour) {
    EXPECT_STREQ(g_get_prgname(), "Zelkara");  // the windows' application id, as the desktop entry names it
    auto window = showWindow("Images", {0, 0, 300, 200});
    auto logo = ImageView::make("ZelkaraLogoSmall", {20, 20, 120, 32});
    window->contentView()->addSubview(logo);
    // A toolbar item showing a segmented control with a template image (the favourites star).
    struct Items : ToolbarDelegate {
        // One item is made ahead and returned for whatever identifier is asked for, so the test
        // can put the segmented control into it before the toolbar requests it.
        std::shared_ptr<ToolbarItem> star = ToolbarItem::make("star");
        std::shared_ptr<ToolbarItem> itemForItemIdentifier(Toolbar&, const std::string&, bool) override { return star; }
        std::vector<std::string> defaultItemIdentifiers(Toolbar&) override { return {"star"}; }
    };
    auto items = std::make_shared<Items>();
    auto control = std::make_shared<SegmentedControl>(Rect{0, 0, 60, 24});
    control->setSegmentCount(2);
    // The image has to be a template, since only then does the theme's colour apply; the assertion
    // keeps the pixel count below from testing an ordinary image.
    auto star = Image::named("favoriteOffTemplate");
    ASSERT_TRUE(star && star->isTemplate());
    control->setImage(star, 0);
    items->star->setView(control);
    items->star->setLabel("Favorites");
    auto toolbar = Toolbar::make("main");
    toolbar->setDelegate(items);
    window->setToolbar(toolbar);
    mapAndFocus(window);

    std::uint64_t xid = desktop_->x11Window(*window);
    auto at = laidOut(logo);
    ASSERT_TRUE(at);
    const RGBA teal{0x1f, 0x6f, 0x8b, 255};  // the mark's square, left of its lines
    // Three pixels in from the left and 16 down, which is half of the view's 32.
    EXPECT_TRUE(zktest::pumpUntil([&] { return x_.pixel(xid, static_cast<int>(at->x) + 3, static_cast<int>(at->y) + 16) == teal; }));
    // The star is drawn in the theme's text colour: dark pixels on the toolbar's light background.
    std::optional<Rect> item;
    ASSERT_TRUE(zktest::pumpUntil([&] { return (item = desktop_->toolbarItemRect(*window, "star")).has_value(); }));
    EXPECT_TRUE(zktest::pumpUntil([&] {
        Image shot = x_.screenshot(xid);
        int dark = 0;
        // Only the upper half of the item is scanned, so that dark label text lower down isn't
        // counted as the star.
        for (int y = static_cast<int>(item->y); y < static_cast<int>(item->y + item->height / 2); ++y)
            for (int x = static_cast<int>(item->x); x < static_cast<int>(item->x + item->width); ++x) {
                const RGBA p = shot.pixel(x, y);
                // A pixel is dark when all three channels are below 100. More than 10 are
                // required, so a few stray ones don't pass for a star.
                if (p.r < 100 && p.g < 100 && p.b < 100) ++dark;
            }
        return dark > 10;
    }));
}

TEST_F(DesktopBackendTest, ASpinnerTurnsInTheThemesColourOnlyWhileItAnimates) {
    auto window = showWindow("Waiting", {0, 0, 200, 120});
    auto spinner = ProgressIndicator::make({84, 44, 32, 32}, ProgressIndicatorStyle::Spinning);
    spinner->startAnimation();
    window->contentView()->addSubview(spinner);
    mapAndFocus(window);
    auto at = laidOut(spinner);
    ASSERT_TRUE(at);
    auto* widget = static_cast<GtkWidget*>(desktop_->nativeWidget(*spinner));
    ASSERT_TRUE(widget);
    // A widget has a frame clock only once it is realized, so this has to come after the window is
    // shown.
    auto* clock = gtk_widget_get_frame_clock(widget);
    ASSERT_TRUE(clock);
    int paints = 0;
    // The swapped form passes the counter as the handler's first argument, so a lambda without
    // captures can count frames. The handler points at a local variable and is disconnected before
    // the test returns.
    const gulong paint = g_signal_connect_swapped(clock, "paint", G_CALLBACK(+[](int* n) { ++*n; }), &paints);

    // Its ring is drawn in the text colour: dark pixels on the window's light background, none at its centre.
    std::uint64_t xid = desktop_->x11Window(*window);
    // Takes a new screenshot on each call and counts the dark pixels in the spinner's rectangle,
    // so it can be polled while the picture changes.
    auto darkPixels = [&] {
        Image shot = x_.screenshot(xid);
        int dark = 0;
        for (int y = static_cast<int>(at->y); y < static_cast<int>(at->y + at->height); ++y)
            for (int x = static_cast<int>(at->x); x < static_cast<int>(at->x + at->width); ++x) {
                const RGBA p = shot.pixel(x, y);
                if (p.r < 100 && p.g < 100 && p.b < 100) ++dark;
            }
        return dark;
    };
    EXPECT_TRUE(zktest::pumpUntil([&] { return darkPixels() > 20; }));
    // The view is 32 by 32, so 16, 16 is its middle. A ring leaves the light background showing
    // there, while a filled disc would not.
    const RGBA centre = x_.screenshot(xid).pixel(static_cast<int>(at->x + 16), static_cast<int>(at->y + 16));
    EXPECT_GT(centre.r, 150);
    auto& loop = base::RunLoop::main();
    // Cleared so that frames painted while the window was being shown don't count; more than three
    // new ones show that the clock keeps ticking.
    paints = 0;
    EXPECT_TRUE(zktest::pumpUntil([&] { return paints > 3; })) << "a spinning indicator is not redrawn";

    // Stopped, it is blank and the frame clock rests.
    spinner->stopAnimation();
    // Makes the loop take a turn in which the stop can reach the widget.
    loop.wakeUp();
    // The first callback clears the counter and the second tells whether it stayed at zero. Frames
    // still on their way when the spinner stopped are waited out this way instead of failing the
    // test.
    EXPECT_TRUE(zktest::pumpUntilQuietWindow([&] { paints = 0; }, [&] { return paints == 0; }))
        << "a stopped indicator keeps the frame clock running";
    EXPECT_EQ(darkPixels(), 0);
    g_signal_handler_disconnect(clock, paint);
}

// A main menu whose titles together are wider than the windows below.
std::shared_ptr<MenuItem> setWideMainMenu() {
    // Builds ten menus with one item each and installs them. The first item alone gets the "r" key
    // equivalent, because refresh is still null when it is made, and that item is returned so a
    // test can follow its state. Calling this again replaces the whole main menu, which one test
    // uses to make the built menus out of date.
    auto main = Menu::make("Main");
    std::shared_ptr<MenuItem> refresh;
    for (const char* title : {"Application", "File", "Edit", "Create", "Company", "Navigate", "Reports", "Favorites",
                              "Window", "Help"}) {
        auto menu = Menu::make(title);
        auto item = menu->addItem(std::string("Refresh ") + title, "refresh:", refresh ? "" : "r");
        if (!refresh) refresh = item;
        main->addItem(title, "")->setSubmenu(menu);
    }
    Application::shared().setMainMenu(main);
    return refresh;
}

TEST_F(DesktopBackendTest, AWindowThatCannotGrowKeepsItsWidthWithItsMenusInTheHeaderBar) {
    // The style has no resizable flag, so the window can't widen to fit ten menu titles; that is
    // what sends the menus to the header bar.
    auto window = Window::make("Narrow", {0, 0, 300, 200}, kWindowStyleTitled | kWindowStyleClosable);
    window->setContentView(View::make());
    auto panel = std::make_shared<Swatch>(Rect{0, 0, 300, 200}, Color::rgb(200, 30, 60));
    window->contentView()->addSubview(panel);
    auto refresh = setWideMainMenu();
    mapAndFocus(window);

    auto content = laidOut(window->contentView());
    ASSERT_TRUE(content);
    EXPECT_EQ(content->width, 300);
    EXPECT_EQ(content->height, 200);
    EXPECT_EQ(window->frame(), (Rect{0, 0, 300, 200}));
    // No blank band: the content's right edge is the window's (the panel's colour reaches it).
    std::uint64_t xid = desktop_->x11Window(*window);
    const RGBA red{200, 30, 60, 255};
    // Sampled 2 pixels inside the right edge and 100 down, half the height. A blank strip along
    // that edge would show another colour here.
    EXPECT_TRUE(zktest::pumpUntil([&] {
        return x_.pixel(xid, static_cast<int>(content->x + content->width) - 2, static_cast<int>(content->y + 100)) == red;
    }));

    // The menus open from the header bar's button, validated first, with their items and states; they are
    // made when it first opens them.
    auto button = desktop_->menuBarRect(*window);
    ASSERT_TRUE(button);
    EXPECT_FALSE(desktop_->hasHeaderMenus(*window));
    EXPECT_LT(button->y + button->height, content->y + 1);  // above the content
    // Set before the menus have been built, so the check mark has to come from the model's state
    // when they are first made.
    refresh->setState(ControlState::On);
    std::size_t shownBefore = x_.mappedTopLevels().size();
    x_.click(xid, static_cast<int>(button->x + button->width / 2), static_cast<int>(button->y + button->height / 2));
    ASSERT_TRUE(zktest::pumpUntil([&] { return x_.mappedTopLevels().size() > shownBefore; }));
    // The look can be missing while the menu is being built, so it is tested for a value before
    // checked is read.
    EXPECT_TRUE(zktest::pumpUntil([&] { return desktop_->menuItemLook(*refresh) && desktop_->menuItemLook(*refresh)->checked; }));
    EXPECT_TRUE(desktop_->hasHeaderMenus(*window));
    x_.pressKey("Escape");
    ASSERT_TRUE(zktest::pumpUntil([&] { return x_.mappedTopLevels().size() == shownBefore; }));
    // Changed menus are made again when next opened.
    setWideMainMenu();
    EXPECT_TRUE(zktest::pumpUntil([&] { return !desktop_->hasHeaderMenus(*window); }));
    x_.click(xid, static_cast<int>(button->x + button->width / 2), static_cast<int>(button->y + button->height / 2));
    ASSERT_TRUE(zktest::pumpUntil([&] { return x_.mappedTopLevels().size() > shownBefore; }));
    EXPECT_TRUE(desktop_->hasHeaderMenus(*window));
    x_.pressKey("Escape");
    ASSERT_TRUE(zktest::pumpUntil([&] { return x_.mappedTopLevels().size() == shownBefore; }));
}

TEST_F(DesktopBackendTest, AWindowTheDesktopWidensLaysItsContentOutByTheMasks) {
    auto window = Window::make("Wide", {0, 0, 200, 200}, kWindowStyleStandard);
    window->setContentView(View::make());
    auto stretched = std::make_shared<Swatch>(Rect{10, 10, 180, 50}, Color::rgb(200, 30, 60));
    // With a sizable width the side margins stay at 10 and the width takes up the change. The
    // other swatch has two flexible margins, so its width stays and the extra space is shared. If
    // the content becomes 700 wide, this one is 680 wide and the other stands at x 300.
    stretched->setAutoresizingMask(kViewWidthSizable);
    auto centred = std::make_shared<Swatch>(Rect{50, 100, 100, 50}, Color::rgb(30, 60, 200));
    centred->setAutoresizingMask(kViewMinXMargin | kViewMaxXMargin);
    window->contentView()->addSubview(stretched);
    window->contentView()->addSubview(centred);
    setWideMainMenu();
    mapAndFocus(window);

    // The menu bar makes the window wider than its model: the model follows and lays its views out.
    std::optional<Rect> content;
    // laidOut returns as soon as there is any rectangle, so the condition also waits for the width
    // to pass 200. The final width depends on how wide the titles are drawn, so it is read and not
    // assumed.
    ASSERT_TRUE(zktest::pumpUntil([&] { return (content = laidOut(window->contentView())) && content->width > 200; }));
    const double width = content->width;
    EXPECT_EQ(window->frame().width, width);
    EXPECT_EQ(stretched->frame(), (Rect{10, 10, width - 20, 50}));
    EXPECT_EQ(centred->frame(), (Rect{(width - 100) / 2, 100, 100, 50}));
    // ... and the widgets stand where the model put them.
    std::optional<Rect> wide, middle;
    // The model is laid out before the widgets, so their places are polled. The centred one is
    // measured from the content's left edge, with a tolerance of 1 for rounding. The failure
    // message shows -1 for a rectangle that is missing.
    EXPECT_TRUE(zktest::pumpUntil([&] {
        wide = laidOut(stretched);
        middle = laidOut(centred);
        return wide && middle && wide->width == width - 20 && std::abs(middle->x - content->x - (width - 100) / 2) <= 1;
    })) << (wide ? wide->width : -1) << " " << (middle ? middle->x : -1);
}

TEST_F(DesktopBackendTest, ACloseRequestFromTheWindowManagerAsksShouldClose) {
    auto window = showWindow("Closing", {0, 0, 300, 200});
    auto delegate = std::make_shared<Delegate>();
    window->setDelegate(delegate);
    mapAndFocus(window);
    std::uint64_t xid = desktop_->x11Window(*window);

    x_.sendDeleteWindow(xid);
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->asked == 1; }));
    // The delegate counts the question before the window could go away. Draining the loop first
    // gives a wrongly accepted request time to show itself.
    zktest::pumpPending();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(desktop_->isMapped(*window));
    EXPECT_EQ(delegate->willClose, 0);

    // Now the same request goes through. The total of two questions but one willClose shows that
    // the refusal announced no close.
    delegate->allow = true;
    x_.sendDeleteWindow(xid);
    ASSERT_TRUE(zktest::pumpUntil([&] { return !window->isVisible(); }));
    EXPECT_EQ(delegate->asked, 2);
    EXPECT_EQ(delegate->willClose, 1);
    // The model is no longer visible at once, but unmapping the X window takes further turns of
    // the loop.
    EXPECT_TRUE(zktest::pumpUntil([&] { return !desktop_->isMapped(*window); }));
}

TEST_F(DesktopBackendTest, TheWindowsSizeFollowsTheModelAndThePerson) {
    // Adds a count of resize callbacks, so the test can tell one callback for each change from a
    // series of them.
    struct Resizing : Delegate {
        void windowDidResize(Window&) override { ++resized; }
        int resized = 0;
    };
    auto window = showWindow("Sizes", {0, 0, 300, 200});
    auto delegate = std::make_shared<Resizing>();
    window->setDelegate(delegate);
    auto corner = std::make_shared<Swatch>(Rect{0, 180, 20, 20}, Color::rgb(10, 10, 10));  // the top-left corner
    window->contentView()->addSubview(corner);
    mapAndFocus(window);
    auto content = laidOut(window->contentView());
    ASSERT_TRUE(content);
    EXPECT_EQ(content->width, 300);
    EXPECT_EQ(content->height, 200);
    // The swatch reaches from 180 to 200, the full height of the model. Since the native y grows
    // downwards, its top must be the content's top.
    EXPECT_EQ(laidOut(corner)->y, content->y);

    window->setFrame({0, 0, 400, 260});
    // Asks for the rectangle directly, because laidOut would return at once with the old size.
    ASSERT_TRUE(zktest::pumpUntil([&] {
        auto now = desktop_->rectInNativeWindow(*window->contentView());
        return now && now->width == 400 && now->height == 260;
    }));
    EXPECT_EQ(delegate->resized, 1);
    std::uint64_t xid = desktop_->x11Window(*window);
    auto [width, height] = x_.size(xid);
    EXPECT_EQ(width, 400);
    // The X window also holds what stands above the content, and content->y is the height of that
    // part. The model's frame doesn't include it.
    EXPECT_EQ(height, 260 + static_cast<int>(content->y));
    // The content is now 260 high, so a swatch of height 20 has to stand at 240 to touch the top
    // again.
    corner->setFrameOrigin({0, 240});
    ASSERT_TRUE(zktest::pumpUntil([&] { return desktop_->rectInNativeWindow(*corner) &&
                                               desktop_->rectInNativeWindow(*corner)->y == content->y; }));

    // The person drags the window smaller.
    x_.resize(xid, 350, 220 + static_cast<int>(content->y));
    ASSERT_TRUE(zktest::pumpUntil([&] { return window->frame().width == 350 && window->frame().height == 220; }));
    // One callback for setFrame and one for the drag: taking over the desktop's size doesn't
    // report it twice.
    EXPECT_EQ(delegate->resized, 2);
    EXPECT_EQ(window->contentView()->frame().height, 220);
}

TEST_F(DesktopBackendTest, TitlesAndTheKeyWindowFollowTheModelAndThePerson) {
    auto books = showWindow("Books", {0, 0, 300, 200});
    auto report = showWindow("Report", {320, 0, 300, 200});
    mapAndFocus(books);
    report->makeKeyAndOrderFront();
    ASSERT_TRUE(zktest::pumpUntil([&] { return desktop_->isMapped(*report); }));
    // Read only after both windows are mapped, since a window has no X id before it is shown.
    std::uint64_t booksX = desktop_->x11Window(*books), reportX = desktop_->x11Window(*report);
    EXPECT_EQ(x_.title(booksX), "Books");
    EXPECT_EQ(x_.title(reportX), "Report");
    // The model's key window is presented: it takes the keyboard focus.
    EXPECT_TRUE(zktest::pumpUntil([&] { return x_.focused() == reportX && desktop_->isActive(*report); }));

    // The person (through the window manager) turns to the other window: it becomes key, main and front.
    x_.focus(booksX);
    ASSERT_TRUE(zktest::pumpUntil([&] { return books->isKeyWindow(); }));
    EXPECT_TRUE(books->isMainWindow());
    EXPECT_EQ(Application::shared().windows().front(), books);

    books->setTitle("Books 2026");
    EXPECT_TRUE(zktest::pumpUntil([&] { return x_.title(booksX) == "Books 2026"; }));
}

TEST_F(DesktopBackendTest, ToolbarItemsAreButtonsValidatedAndClickedThroughTheModel) {
    // One object is the toolbar's delegate, the window's delegate and the holder of the actions.
    // The action is the identifier with a colon added, so "refresh" sends "refresh:", for which a
    // handler is set below.
    struct Items : ToolbarDelegate, Delegate {
        std::shared_ptr<ToolbarItem> itemForItemIdentifier(Toolbar&, const std::string& identifier, bool) override {
            auto item = ToolbarItem::make(identifier);
            item->setLabel(identifier == "refresh" ? "Refresh" : "Print");
            item->setAction(identifier + ":");
            return item;
        }
        std::vector<std::string> defaultItemIdentifiers(Toolbar&) override { return {"refresh", "print"}; }
        // Both items have an action with a handler; this answer alone disables "print".
        std::optional<bool> validateToolbarItem(ToolbarItem& item) override { return item.itemIdentifier() != "print"; }
    };
    auto items = std::make_shared<Items>();
    int refreshed = 0;
    items->setActionHandler("refresh:", [&](UserInterfaceItem*) { ++refreshed; });
    items->setActionHandler("print:", [&](UserInterfaceItem*) { ADD_FAILURE() << "a disabled item was clicked"; });
    auto window = showWindowWithToolbar("Tools", {0, 0, 300, 200}, items);
    mapAndFocus(window);
    std::optional<Rect> refresh, print;
    ASSERT_TRUE(zktest::pumpUntil([&] {
        refresh = desktop_->toolbarItemRect(*window, "refresh");
        print = desktop_->toolbarItemRect(*window, "print");
        return refresh && print;
    }));
    EXPECT_TRUE(desktop_->isToolbarItemEnabled(*window, "refresh"));
    EXPECT_FALSE(desktop_->isToolbarItemEnabled(*window, "print"));
    std::uint64_t xid = desktop_->x11Window(*window);
    // The disabled item is clicked first. Once the second click has been counted, the first has
    // been through the same queue, so a print action sent by mistake would already have been
    // reported.
    x_.click(xid, static_cast<int>(print->x + print->width / 2), static_cast<int>(print->y + print->height / 2));
    x_.click(xid, static_cast<int>(refresh->x + refresh->width / 2), static_cast<int>(refresh->y + refresh->height / 2));
    EXPECT_TRUE(zktest::pumpUntil([&] { return refreshed == 1; }));
}

TEST_F(DesktopBackendTest, ClicksAndTypingBecomeTheScriptedUsersEvents) {
    auto window = showWindow("Controls", {0, 0, 360, 200});
    auto controller = std::make_shared<Delegate>();
    int pressed = 0, toggled = 0;
    controller->setActionHandler("press:", [&](UserInterfaceItem*) { ++pressed; });
    controller->setActionHandler("toggle:", [&](UserInterfaceItem*) { ++toggled; });
    window->setDelegate(controller);
    auto button = Button::make("Press", {20, 140, 100, 32});
    // Neither control is given a target, so the action is looked for through the window, where the
    // delegate has the handlers.
    button->setAction("press:");
    auto box = Button::checkbox("Remember", {20, 90, 160, 32});
    box->setAction("toggle:");
    auto field = TextField::make("", {20, 30, 200, 30});
    for (const auto& v : std::vector<std::shared_ptr<View>>{button, box, field}) window->contentView()->addSubview(v);
    std::vector<EventType> seen;
    auto monitor = Application::shared().addLocalMonitorForEvents(kEventMaskAny, [&](const Event& e) {
        // Moving the pointer to a control can produce a varying number of move events. They are
        // left out so that the first two entries are the press and the release.
        if (e.type != EventType::MouseMoved) seen.push_back(e.type);
        return std::optional<Event>(e);
    });
    mapAndFocus(window);

    clickOn(button);
    ASSERT_TRUE(zktest::pumpUntil([&] { return pressed == 1; }));
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], EventType::LeftMouseDown);
    EXPECT_EQ(seen[1], EventType::LeftMouseUp);

    clickOn(box);
    ASSERT_TRUE(zktest::pumpUntil([&] { return toggled == 1; }));
    EXPECT_EQ(box->state(), ControlState::On);

    clickOn(field);
    // The keys go to whatever has the focus, so the field must be the first responder before
    // typing starts.
    ASSERT_TRUE(zktest::pumpUntil([&] { return window->firstResponder() == field; }));
    x_.pressKey("h");
    // Shift makes this a capital, so the field reads "hI"; the Backspace after it leaves "h".
    x_.pressKey("i", {"Shift_L"});
    ASSERT_TRUE(zktest::pumpUntil([&] { return field->stringValue() == "hI"; }));
    x_.pressKey("BackSpace");
    ASSERT_TRUE(zktest::pumpUntil([&] { return field->stringValue() == "h"; }));
    EXPECT_NE(Screen::describe().find("TextField \"h\""), std::string::npos);
    Application::shared().removeMonitor(monitor);
}

TEST_F(DesktopBackendTest, AModalAlertIsADialogAndNestedRunsKeepPainting) {
    auto window = showWindow("Owner", {0, 0, 300, 200});
    auto swatch = std::make_shared<Swatch>(Rect{0, 0, 300, 200}, Color::rgb(20, 120, 220));
    window->contentView()->addSubview(swatch);
    mapAndFocus(window);
    std::uint64_t xid = desktop_->x11Window(*window);
    auto at = laidOut(swatch);
    ASSERT_TRUE(at);
    int cx = static_cast<int>(at->x + 20), cy = static_cast<int>(at->y + 20);

    auto alert = Alert::make();
    alert->setMessageText("Discard the changes?");
    alert->addButton("Discard");
    alert->addButton("Cancel");
    // Inside the alert's modal run: the owner window repaints in its new colour, then the person answers
    // with the Return key on the dialog.
    const RGBA green{30, 200, 90, 255};
    bool repainted = false, answered = false;
    // Plays the person while runModal blocks the test. The first tick recolours the swatch; later
    // ticks return early until the owner window shows the new colour and the dialog is mapped,
    // then one of them presses Return. The answered flag keeps a later tick from pressing it
    // again.
    auto step = base::Timer::make(0.02, true, [&](base::Timer&) {
        if (!repainted) {
            swatch->setColor(Color::rgb(30, 200, 90));
            repainted = true;
        }
        std::uint64_t dialog = desktop_->x11Window(*alert);
        if (answered || x_.pixel(xid, cx, cy) != green || !dialog || !desktop_->isMapped(*alert)) return;
        answered = true;
        x_.focus(dialog);
        x_.pressKey("Return");
    });
    // The alert's own loop runs in the modal panel mode, so the timer is added for that mode;
    // otherwise nothing would answer the dialog and runModal would keep waiting.
    base::RunLoop::main().addTimer(step, base::kModalPanelRunLoopMode);
    std::int64_t answer = alert->runModal();
    step->invalidate();
    // Return chooses the first button added, "Discard". An answer given on the real dialog is also
    // recorded with the scripted user, which the next checks read.
    EXPECT_EQ(answer, kAlertFirstButtonReturn);
    ASSERT_EQ(User::shared().records().size(), 1u);
    EXPECT_EQ(User::shared().records()[0].answer, "Discard");
    EXPECT_EQ(x_.pixel(xid, cx, cy), green);
}

TEST_F(DesktopBackendTest, AWindowSheetIsAModalWindowOnItsParent) {
    auto window = showWindow("Company", {0, 0, 400, 300});
    mapAndFocus(window);
    auto sheet = Window::make("Sign in", {0, 0, 240, 160});
    sheet->setContentView(View::make());
    auto field = TextField::make("", {20, 100, 200, 30});
    sheet->contentView()->addSubview(field);
    std::optional<std::int64_t> ended;
    // The sheet isn't ordered in by the test; attaching it to its parent is what shows it. It gets
    // an X window of its own, as the comparison of ids below checks.
    window->beginSheet(sheet, [&](std::int64_t code) { ended = code; });
    ASSERT_TRUE(zktest::pumpUntil([&] { return desktop_->isMapped(*sheet); }));
    EXPECT_NE(desktop_->x11Window(*sheet), desktop_->x11Window(*window));
    EXPECT_TRUE(laidOut(field));
    EXPECT_NE(Screen::describe().find("  Sheet Window \"Sign in\""), std::string::npos);
    // The handler has run with 7 by the time this returns, so ended is checked without pumping.
    // The sheet's X window goes away later and is waited for.
    window->endSheet(sheet, 7);
    EXPECT_EQ(ended, 7);
    EXPECT_TRUE(zktest::pumpUntil([&] { return !desktop_->isMapped(*sheet); }));
    EXPECT_TRUE(desktop_->isMapped(*window));
}

TEST_F(DesktopBackendTest, TheScriptedUserStillAnswersOverTheDesktop) {
    auto window = showWindow("Scripted", {0, 0, 300, 200});
    mapAndFocus(window);
    auto alert = Alert::make();
    alert->setMessageText("Sign out?");
    alert->addButton("Sign Out");
    alert->addButton("Cancel");
    // The answer is queued before runModal, so the call returns without anyone touching a dialog.
    // Cancel was added second, hence the second button's code.
    User::shared().willClick("Cancel");
    EXPECT_EQ(alert->runModal(), kAlertSecondButtonReturn);

    int refreshed = 0;
    auto delegate = std::make_shared<Delegate>();
    delegate->setActionHandler("refresh:", [&](UserInterfaceItem*) { ++refreshed; });
    window->setDelegate(delegate);
    auto main = Menu::make("Main");
    auto file = Menu::make("File");
    file->addItem("Refresh", "refresh:", "r");
    main->addItem("File", "")->setSubmenu(file);
    Application::shared().setMainMenu(main);
    // Gives the desktop a turn to take over the new menu before the scripted user chooses from it.
    zktest::pumpPending();
    EXPECT_TRUE(User::shared().chooseMenuItem({"File", "Refresh"}));
    User::shared().pressKey("r", kEventModifierFlagCommand);
    // The menu path and the key equivalent each send the action once, without going through the X
    // server, so nothing has to be pumped between them.
    EXPECT_EQ(refreshed, 2);
}

TEST_F(DesktopBackendTest, TheMainRunLoopWaitsInGLibsContext) {
    // A timer and a perform from another thread both end a wait that GLib's context is doing.
    bool fired = false;
    auto timer = base::Timer::scheduled(0.05, false, [&](base::Timer&) { fired = true; });
    EXPECT_TRUE(zktest::pumpUntil([&] { return fired; }));
    bool performed = false;
    // Only the call comes from the other thread; the block runs on the main loop, the same thread
    // that reads performed, so the flag needs no lock.
    std::thread other([&] { base::RunLoop::main().perform([&] { performed = true; }); });
    EXPECT_TRUE(zktest::pumpUntil([&] { return performed; }));
    // A thread has to be joined before it is destroyed, or the program is terminated.
    other.join();
    // The wait host is there while the desktop backend is installed; the test of Backend::start
    // checks that it goes away with the backend.
    EXPECT_TRUE(base::RunLoop::main().waitHost());
}

TEST_F(DesktopBackendTest, TheMainRunLoopSleepsWhileTheModelsStandStill) {
    // Views and toolbar items with tool tips, and a determinate bar: once shown, the loop has nothing to do
    // until something changes, and GTK lays nothing out again.
    struct Items : ToolbarDelegate, Delegate {
        std::shared_ptr<ToolbarItem> itemForItemIdentifier(Toolbar&, const std::string& identifier, bool) override {
            auto item = ToolbarItem::make(identifier);
            item->setLabel("Refresh");
            item->setToolTip("Load the page again");
            item->setAction("refresh:");
            return item;
        }
        std::vector<std::string> defaultItemIdentifiers(Toolbar&) override { return {"refresh"}; }
    };
    auto items = std::make_shared<Items>();
    items->setActionHandler("refresh:", [](UserInterfaceItem*) {});
    auto window = showWindowWithToolbar("At rest", {0, 0, 420, 200}, items);
    auto button = Button::make("Send", {20, 20, 100, 32});
    button->setToolTip("Send the invoice");
    window->contentView()->addSubview(button);
    auto label = TextField::label("Waiting", {140, 20, 120, 24});
    label->setToolTip("What happens");
    window->contentView()->addSubview(label);
    auto progress = ProgressIndicator::make({20, 80, 380, 20});
    progress->setIndeterminate(false);
    progress->setDoubleValue(40);
    window->contentView()->addSubview(progress);
    mapAndFocus(window);
    ASSERT_TRUE(laidOut(progress));
    ASSERT_TRUE(zktest::pumpUntil([&] { return desktop_->toolbarItemRect(*window, "refresh").has_value(); }));

    auto& loop = base::RunLoop::main();
    // Taken from the whole native window, so a layout caused by any widget in it is counted.
    auto* clock = gtk_widget_get_frame_clock(static_cast<GtkWidget*>(desktop_->nativeWindow(*window)));
    ASSERT_TRUE(clock);
    int layouts = 0, wakes = 0;
    const gulong layout = g_signal_connect_swapped(clock, "layout", G_CALLBACK(+[](int* n) { ++*n; }), &layouts);
    // This activity comes after each wait of the loop, so the counter says how often the loop woke
    // up.
    auto observer = loop.addObserver(base::RunLoop::kAfterWaiting, [&](base::RunLoop::Activity) { ++wakes; });
    // Once the showing has done what it left to do, the loop rests.
    auto rests = [&] {
        // Both counters are cleared at the start and judged together. Up to two wakes are
        // tolerated, but no layout at all.
        return zktest::pumpUntilQuietWindow([&] { wakes = layouts = 0; },
                                            [&] { return wakes <= 2 && layouts == 0; });
    };
    EXPECT_TRUE(rests());
    // The counters are checked again one by one, so a failure tells whether the loop or the layout
    // was restless.
    EXPECT_LE(wakes, 2) << "the main loop keeps waking up";
    EXPECT_EQ(layouts, 0) << "GTK keeps laying the window out";

    // A change is still mirrored, and the loop rests again.
    progress->setDoubleValue(80);
    button->setToolTip("Send it now");
    loop.wakeUp();
    auto* bar = static_cast<GtkWidget*>(desktop_->nativeWidget(*progress));
    auto* shownButton = static_cast<GtkWidget*>(desktop_->nativeWidget(*button));
    ASSERT_TRUE(bar && shownButton);
    EXPECT_TRUE(zktest::pumpUntil([&] {
        // GTK returns null for a widget without a tool tip, so the text is tested before it is
        // compared.
        const char* tip = gtk_widget_get_tooltip_text(shownButton);
        return gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(bar)) == 0.8 && tip && std::string_view(tip) == "Send it now";
    }));
    EXPECT_TRUE(rests());
    EXPECT_LE(wakes, 2) << "the main loop keeps waking up after a change";
    EXPECT_EQ(layouts, 0) << "GTK keeps laying the window out after a change";
    g_signal_handler_disconnect(clock, layout);
}

TEST_F(DesktopBackendTest, StartChoosesTheDesktopWhenADisplayIsPresent) {
    // SetUp has already installed a desktop backend. It is removed so that start has to choose one
    // itself, and desktop_ is cleared because it no longer points to a backend and TearDown tests
    // it.
    Backend::install(nullptr);
    desktop_ = nullptr;
    // Arguments are passed as char*, as main receives them, so they are arrays and not string
    // literals.
    char program[] = "zelkara", headless[] = "--headless";
    char* withFlag[] = {program, headless};
    // A display is present here, or the test would have been skipped; the flag must win over it.
    EXPECT_EQ(Backend::start(withFlag).name(), "headless");
    char* plain[] = {program};
    EXPECT_EQ(Backend::start(plain).name(), "desktop");
    Backend::install(nullptr);
    EXPECT_FALSE(base::RunLoop::main().waitHost());
}

}  // namespace

namespace {

TEST_F(DesktopBackendTest, AnOpenPanelIsTheDesktopsFileChooser) {
    auto window = showWindow("Import", {0, 0, 300, 200});
    mapAndFocus(window);
    // The X windows that existed before the panel opened. The chooser's id isn't given by the
    // backend, so it is found below as the one missing from this list.
    auto before = x_.mappedTopLevels();
    auto panel = OpenPanel::make();
    panel->setMessage("Choose a statement");
    panel->setAllowedFileTypes({"csv"});
    std::optional<std::int64_t> answer;
    panel->beginSheetModalForWindow(window, [&](std::int64_t code) { answer = code; });
    ASSERT_TRUE(zktest::pumpUntil([&] { return desktop_->showsChooser(*panel); }));
    // The person presses Escape in the chooser.
    std::uint64_t chooser = 0;
    ASSERT_TRUE(zktest::pumpUntil([&] {
        for (auto id : x_.mappedTopLevels())
            if (std::find(before.begin(), before.end(), id) == before.end()) chooser = id;
        return chooser != 0;
    }));
    // The chooser is focused explicitly, as a window manager would do, so that Escape goes to it
    // and not to the owner window.
    x_.focus(chooser);
    x_.pressKey("Escape");
    ASSERT_TRUE(zktest::pumpUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, kModalResponseCancel);
    EXPECT_FALSE(panel->URL());
    // The answer can arrive before the chooser is taken down, so the loop is drained before asking
    // whether it still shows.
    zktest::pumpPending();
    EXPECT_FALSE(desktop_->showsChooser(*panel));

    // With a scripted answer no chooser opens.
    std::string statement = zktest::testHome() + "/statement.csv";
    std::ofstream(statement) << "date,amount\n";
    // Queued before the sheet begins, so the panel finds its answer waiting and completes with OK.
    User::shared().willChoose({statement});
    // The earlier cancel code is still stored; without this reset the wait below would end at once
    // on the old answer.
    answer.reset();
    panel->beginSheetModalForWindow(window, [&](std::int64_t code) { answer = code; });
    ASSERT_TRUE(zktest::pumpUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, kModalResponseOK);
    EXPECT_FALSE(desktop_->showsChooser(*panel));
}

TEST_F(DesktopBackendTest, APopoverIsAGtkPopoverOnItsView) {
    auto window = showWindow("Feed", {0, 0, 300, 200});
    auto anchor = Button::make("Activity", {20, 20, 100, 30});
    window->contentView()->addSubview(anchor);
    mapAndFocus(window);
    auto popover = Popover::make();
    auto content = View::make({0, 0, 120, 80});
    content->addSubview(std::make_shared<Swatch>(Rect{0, 0, 120, 80}, Color::rgb(90, 40, 160)));
    popover->setContentView(content);
    popover->showRelativeToRect(anchor->bounds(), anchor, RectEdge::MaxY);
    ASSERT_TRUE(zktest::pumpUntil([&] { return desktop_->showsPopover(*popover); }));
    EXPECT_NE(Screen::describe().find("Popover on \"Feed\""), std::string::npos);
    popover->close();
    EXPECT_TRUE(zktest::pumpUntil([&] { return !desktop_->showsPopover(*popover); }));
}

// The titles a drop-down offers, and the one it shows.
std::vector<std::string> dropDownTitles(GtkWidget* dropDown) {
    // Reads what GTK holds and not what the PopUpButton says, so the tests compare the widget with
    // the model. A drop-down without a model gives an empty list. The items have to be a
    // GtkStringList, as the cast assumes.
    std::vector<std::string> titles;
    GListModel* model = gtk_drop_down_get_model(GTK_DROP_DOWN(dropDown));
    for (guint i = 0; model && i < g_list_model_get_n_items(model); ++i)
        titles.push_back(gtk_string_list_get_string(GTK_STRING_LIST(model), i));
    return titles;
}

std::string dropDownShown(GtkWidget* dropDown) {
    // With nothing selected GTK returns null, which becomes an empty string here.
    auto* item = GTK_STRING_OBJECT(gtk_drop_down_get_selected_item(GTK_DROP_DOWN(dropDown)));
    return item ? gtk_string_object_get_string(item) : "";
}

// Searches depth first and counts the starting widget itself, so the first match in child order
// wins; null means that there is none.
GtkWidget* descendantOfType(GtkWidget* widget, GType type) {
    if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) return widget;
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
        if (GtkWidget* found = descendantOfType(child, type)) return found;
    return nullptr;
}

TEST_F(DesktopBackendTest, APopUpButtonIsADropDownOfItsItemsAndAChoiceIsTheModels) {
    auto window = showWindow("Reports", {0, 0, 360, 200});
    auto target = std::make_shared<Delegate>();
    auto popUp = PopUpButton::make({20, 120, 200, 30});
    std::vector<std::string> heard;
    // Reads the selection when the action arrives, so the title in heard proves that the model had
    // selected the item before the action was sent. With no selection the index is negative and
    // the title stays empty.
    target->setActionHandler("chosen:", [&](UserInterfaceItem* sender) {
        auto index = popUp->indexOfSelectedItem();
        heard.push_back((sender == popUp.get() ? "button " : "other ") + (index >= 0 ? popUp->itemTitles()[static_cast<std::size_t>(index)] : ""));
    });
    popUp->setAction("chosen:");
    popUp->setTarget(target);
    for (const char* title : {"Customers", "Invoices", "Vendors"}) popUp->addItemWithTitle(title);
    // "Vendors" keeps index 2 in the model but isn't offered by the drop-down. "Bills" is
    // therefore index 3 in the model and the third entry on screen, position 2, so the two
    // numberings differ from here on.
    popUp->menu()->itemAtIndex(2)->setHidden(true);
    popUp->addItemWithTitle("Bills");
    popUp->selectItemAtIndex(1);
    window->contentView()->addSubview(popUp);
    mapAndFocus(window);
    ASSERT_TRUE(laidOut(popUp));
    auto* shown = static_cast<GtkWidget*>(desktop_->nativeWidget(*popUp));
    ASSERT_TRUE(shown && GTK_IS_DROP_DOWN(shown));
    EXPECT_EQ(dropDownTitles(shown), (std::vector<std::string>{"Customers", "Invoices", "Bills"}));
    EXPECT_EQ(dropDownShown(shown), "Invoices");

    // At rest nothing is given to GTK again.
    auto& loop = base::RunLoop::main();
    int models = 0, selections = 0, layouts = 0;
    // One handler serves all four kinds of signal use below by taking the counter as its argument.
    // The counters are locals, so the handlers are disconnected while those still exist.
    auto count = G_CALLBACK(+[](int* n) { ++*n; });
    const gulong modelSet = g_signal_connect_swapped(shown, "notify::model", count, &models);
    const gulong selectionSet = g_signal_connect_swapped(shown, "notify::selected", count, &selections);
    auto* clock = gtk_widget_get_frame_clock(static_cast<GtkWidget*>(desktop_->nativeWindow(*window)));
    ASSERT_TRUE(clock);
    const gulong layout = g_signal_connect_swapped(clock, "layout", count, &layouts);
    EXPECT_TRUE(zktest::pumpUntilQuietWindow([&] { models = selections = layouts = 0; },
                                             [&] { return models + selections + layouts == 0; }));
    EXPECT_EQ(models + selections, 0) << "an idle pop-up is given its items or selection again";
    EXPECT_EQ(layouts, 0);

    // The model's changes: another selection, other items, disabled; each given once.
    popUp->selectItemAtIndex(3);
    loop.wakeUp();
    EXPECT_TRUE(zktest::pumpUntil([&] { return dropDownShown(shown) == "Bills"; }));
    EXPECT_EQ(models, 0) << "a new selection gave the items again";
    // Items, selection and enabled state all change before the loop turns. The count of one new
    // model afterwards shows that they reach GTK as a single update, not one for each call.
    popUp->menu()->removeAllItems();
    popUp->addItemWithTitle("Accounts");
    popUp->addItemWithTitle("Payments");
    popUp->selectItemAtIndex(0);
    popUp->setEnabled(false);
    loop.wakeUp();
    EXPECT_TRUE(zktest::pumpUntil([&] {
        return dropDownTitles(shown) == std::vector<std::string>{"Accounts", "Payments"} && dropDownShown(shown) == "Accounts" &&
               !gtk_widget_get_sensitive(shown);
    }));
    EXPECT_EQ(models, 1);
    EXPECT_TRUE(zktest::pumpUntilQuietWindow([&] { models = selections = 0; },
                                             [&] { return models + selections == 0; }));
    EXPECT_EQ(models + selections, 0) << "the pop-up is given its items or selection again after a change";
    g_signal_handler_disconnect(shown, modelSet);
    g_signal_handler_disconnect(shown, selectionSet);
    g_signal_handler_disconnect(clock, layout);
    EXPECT_TRUE(heard.empty()) << "the model's own selection sends no action";

    // A person opens the drop-down and clicks an item: the model selects it, then sends the button's action.
    popUp->setEnabled(true);
    loop.wakeUp();
    // An insensitive drop-down wouldn't open, so the click has to wait until GTK has taken over
    // the enabled state.
    ASSERT_TRUE(zktest::pumpUntil([&] { return gtk_widget_get_sensitive(shown); }));
    const auto before = x_.mappedTopLevels();
    clickOn(popUp);
    GtkWidget* list = nullptr;
    // The popover being mapped, the list having two rows and the X window appearing can come at
    // different moments. All three are waited for, since the click below needs the second row and
    // the window it is drawn in.
    ASSERT_TRUE(zktest::pumpUntil([&] {
        GtkWidget* popover = descendantOfType(shown, GTK_TYPE_POPOVER);
        list = popover && gtk_widget_get_mapped(popover) ? descendantOfType(popover, GTK_TYPE_LIST_VIEW) : nullptr;
        return list && gtk_widget_get_first_child(list) && gtk_widget_get_next_sibling(gtk_widget_get_first_child(list)) &&
               x_.mappedTopLevels().size() > before.size();
    }));
    GtkWidget* popover = GTK_WIDGET(gtk_widget_get_native(list));
    GtkWidget* row = gtk_widget_get_next_sibling(gtk_widget_get_first_child(list));  // "Payments"
    graphene_rect_t bounds;
    // A row without a size has no usable place to click, so its layout is awaited before the
    // bounds are read.
    ASSERT_TRUE(zktest::pumpUntil([&] {
        return gtk_widget_get_width(row) > 0 && gtk_widget_compute_bounds(row, popover, &bounds) && bounds.origin.x >= 0;
    }));
    double dx = 0, dy = 0;
    // The bounds are relative to the popover widget, but a click is relative to its surface, and
    // this call gives the offset between them. A row at 10 with width 100 and an offset of 14 is
    // clicked at 10 + 14 + 50 = 74.
    gtk_native_get_surface_transform(GTK_NATIVE(popover), &dx, &dy);
    // The last of the mapped top-level windows is taken to be the list that has just opened.
    x_.click(x_.mappedTopLevels().back(), static_cast<int>(bounds.origin.x + dx + bounds.size.width / 2),
             static_cast<int>(bounds.origin.y + dy + bounds.size.height / 2));
    ASSERT_TRUE(zktest::pumpUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, (std::vector<std::string>{"button Payments"}));
    // "Payments" is the second of the two items now in the model, so the click on the second row
    // must give index 1.
    EXPECT_EQ(popUp->indexOfSelectedItem(), 1);
    EXPECT_EQ(dropDownShown(shown), "Payments");
}

// The seam for views drawn by a widget of their own (web views): the provider's widget stands at the view's frame.
class NativeHosted : public View {
public:
    using View::View;
};

TEST_F(DesktopBackendTest, AProvidedWidgetIsPlacedAtItsViewsFrame) {
    // The provider is registered with the backend class and not with one window, so it is asked
    // about other views too. Returning null for them leaves them to the backend; only a
    // NativeHosted view gets this drawing area.
    DesktopBackend::addWidgetProvider([](const std::shared_ptr<View>& view) -> void* {
        if (!std::dynamic_pointer_cast<NativeHosted>(view)) return nullptr;
        GtkWidget* area = gtk_drawing_area_new();
        gtk_drawing_area_set_draw_func(
            GTK_DRAWING_AREA(area),
            [](GtkDrawingArea*, cairo_t* cr, int, int, gpointer) {
                cairo_set_source_rgb(cr, 0, 0, 1);
                cairo_paint(cr);
            },
            nullptr, nullptr);
        return area;
    });
    auto window = showWindow("Hosted", {0, 0, 300, 200});
    auto hosted = std::make_shared<NativeHosted>(Rect{150, 50, 100, 100});
    window->contentView()->addSubview(hosted);
    mapAndFocus(window);
    auto at = laidOut(hosted);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->width, 100);
    std::uint64_t xid = desktop_->x11Window(*window);
    const RGBA blue{0, 0, 255, 255};
    EXPECT_TRUE(zktest::pumpUntil([&] {
        // The view is 100 by 100, so 50, 50 is its middle.
        return x_.pixel(xid, static_cast<int>(at->x + 50), static_cast<int>(at->y + 50)) == blue;
    }));
    // A hidden view has no place in the native window, so the rectangle becoming empty shows that
    // the provided widget follows the view's hidden state as well as its frame.
    hosted->setHidden(true);
    EXPECT_TRUE(zktest::pumpUntil([&] { return !desktop_->rectInNativeWindow(*hosted); }));
}

}  // namespace
