/*
 * Keeps GTK widgets in step with the ui models and sends what the user does back to those models.
 * The run loop's wait host calls Impl::update() before it sleeps, and update() compares the models
 * with trees of mirror objects, which own the widgets, and creates, changes or drops what differs.
 * GTK signals take the other way: a handler turns them into an Event or a model call, raises the
 * shared handled counter and wakes the loop, so the next mirroring shows the outcome. The menus
 * are mirrored first, since a new window needs their model and actions, then windows, alerts,
 * panels and popovers.
 */
#include "ui/desktop/DesktopBackend.h"

#include <gtk/gtk.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/Bundle.h"
#include "base/ObserverToken.h"
#include "base/RunLoop.h"
#include "base/SequenceChecker.h"
#include "base/Strings.h"
#include "ui/Alert.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/OpenPanel.h"
#include "ui/PopUpButton.h"
#include "ui/Popover.h"
#include "ui/ProgressIndicator.h"
#include "ui/SavePanel.h"
#include "ui/SegmentedControl.h"
#include "ui/StatusBar.h"
#include "ui/TextField.h"
#include "ui/Toolbar.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "ui/desktop/StatusNotifierItem.h"
#include "ui/graphics/CairoPainter.h"
#include "ui/desktop/X11Window.h"
#include "ui/graphics/Image.h"

namespace ui {
namespace {

// Set at the end of open() and cleared by the destructor, so it also tells open() that the display
// is taken. Panel and popover handlers reach the handled counter through it, because their mirrors
// hold no Impl pointer.
DesktopBackend* gRunning = nullptr;

// A function-local static is built on first use, so a provider can be added while other modules'
// static objects are still being set up, whatever their order.
std::vector<DesktopBackend::WidgetProvider>& providers() {
    static std::vector<DesktopBackend::WidgetProvider> all;
    return all;
}

// Key equivalents' modifiers: Command is the desktop's Control key, Option its Alt key, Control its Super key.
std::uint64_t flagsFromGdk(GdkModifierType state) {
    // Pressing the desktop's Ctrl+Shift+S, for example, gives Shift and Command, which is what a
    // menu item with the key "S" and the Command mask expects.
    std::uint64_t flags = 0;
    if (state & GDK_SHIFT_MASK) flags |= kEventModifierFlagShift;
    if (state & GDK_CONTROL_MASK) flags |= kEventModifierFlagCommand;
    if (state & GDK_ALT_MASK) flags |= kEventModifierFlagOption;
    if (state & GDK_SUPER_MASK) flags |= kEventModifierFlagControl;
    if (state & GDK_LOCK_MASK) flags |= kEventModifierFlagCapsLock;
    return flags;
}

// The reverse of flagsFromGdk for accelerators. Caps Lock has no counterpart here, so an
// accelerator built from these flags does not ask for it.
GdkModifierType gdkFromFlags(std::uint64_t flags) {
    unsigned mods = 0;
    if (flags & kEventModifierFlagShift) mods |= GDK_SHIFT_MASK;
    if (flags & kEventModifierFlagCommand) mods |= GDK_CONTROL_MASK;
    if (flags & kEventModifierFlagOption) mods |= GDK_ALT_MASK;
    if (flags & kEventModifierFlagControl) mods |= GDK_SUPER_MASK;
    return static_cast<GdkModifierType>(mods);
}

// The function keys as the toolkit's characters (private-use code points).
struct SpecialKey {
    guint keyval;
    const char* characters;
};
// Searched from the front in both directions, so the order matters where two keys share a text:
// Return and the keypad's Enter both give "\r", but "\r" leads back to Return because it stands
// first.
constexpr SpecialKey kSpecialKeys[] = {
    {GDK_KEY_Return, "\r"},          {GDK_KEY_KP_Enter, "\r"},        {GDK_KEY_Escape, "\x1b"},
    {GDK_KEY_BackSpace, "\x7f"},     {GDK_KEY_Tab, "\t"},             {GDK_KEY_Up, "\xef\x9c\x80"},
    {GDK_KEY_Down, "\xef\x9c\x81"},  {GDK_KEY_Left, "\xef\x9c\x82"},  {GDK_KEY_Right, "\xef\x9c\x83"},
    {GDK_KEY_Delete, "\xef\x9c\xa8"}, {GDK_KEY_Home, "\xef\x9c\xa9"}, {GDK_KEY_End, "\xef\x9c\xab"},
};

// Gives the text an Event carries for a key. The table goes first, so its keys get the toolkit's
// characters instead of GDK's Unicode value. A key without a character, such as Shift alone, gives
// an empty string, which keyPressed uses to ignore it.
std::string charactersForKeyval(guint keyval) {
    for (const auto& key : kSpecialKeys)
        if (key.keyval == keyval) return key.characters;
    gunichar c = gdk_keyval_to_unicode(keyval);
    if (c == 0) return {};
    char buffer[8];
    int n = g_unichar_to_utf8(c, buffer);
    // g_unichar_to_utf8 writes no terminating zero, so the length has to come from n.
    return std::string(buffer, static_cast<std::size_t>(n));
}

// The key of a key equivalent ("q", "Q" with Shift, "\r" ...); 0 when it has none.
guint keyvalForKey(const std::string& key) {
    // Compares whole strings, so a key equivalent equal to a table entry is settled here before it
    // is read as an ordinary character.
    for (const auto& special : kSpecialKeys)
        if (key == special.characters) return special.keyval;
    const char* text = key.c_str();
    gunichar c = g_utf8_get_char_validated(text, static_cast<gssize>(key.size()));
    // -1 and -2 are GLib's answers for invalid and for incomplete UTF-8. Together with the zero
    // test they make empty or broken text mean "no key", and callers then add no accelerator.
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2) || c == 0) return 0;
    // The key is lowered, so "q" and "Q" give the same keyval. The Shift that "Q" implies is lost
    // here, and fillMenu and syncMenuBar each add it to the flags themselves. Of a longer string,
    // the first character alone counts.
    return gdk_keyval_to_lower(gdk_unicode_to_keyval(g_unichar_tolower(c)));
}

// Keeps both readings of the key: Shift with the Q key gives the characters "Q" and, ignoring
// modifiers, "q".
Event keyEventFrom(guint keyval, GdkModifierType state, const std::shared_ptr<Window>& window) {
    Event event = Event::keyDown(charactersForKeyval(keyval), flagsFromGdk(state), window);
    event.charactersIgnoringModifiers = charactersForKeyval(gdk_keyval_to_lower(keyval));
    return event;
}

// The main run loop waits in GLib's main context: GTK's sources (input, the frame clock) run while it
// waits, a timer's fire date is a GLib timeout source, and performs and wake-ups from other threads wake the
// context.
// Before each wait the models are mirrored (in a busy loop, every few milliseconds). Once the loop has
// worked, the heap memory freed meanwhile goes back to the system a little later (at most every
// kTrimSeconds): the allocator keeps it otherwise, and an idle window would hold what loading it freed.
class MainContextHost : public base::RunLoop::WaitHost {
public:
    // Holds a reference to the counter and a callback into Impl, so the run loop must let go of
    // this host before Impl is destroyed; DesktopBackend's destructor does it in that order.
    MainContextHost(std::atomic<std::uint64_t>& handled, std::function<void()> mirror)
        : handled_(handled), mirror_(std::move(mirror)) {}
    // The trim source has this object as its data, so it must not outlive it.
    ~MainContextHost() override {
        if (trim_) g_source_remove(trim_);
    }

    // Runs one turn of GLib's main context and tells whether a user event was handled in it. No
    // deadline means sleep until something happens, a deadline already past means look without
    // blocking, and a later one sleeps until then at most.
    bool wait(std::optional<std::chrono::steady_clock::time_point> deadline) override {
        auto now = std::chrono::steady_clock::now();
        bool polling = deadline && *deadline <= now;
        // A wait to sleep follows work, unless the trim itself woke the loop.
        if (!polling && !std::exchange(trimWoke_, false) && !trim_)
            trim_ = g_timeout_add_seconds_full(G_PRIORITY_LOW, kTrimSeconds, &trimHeap, this, nullptr);
        // A sleeping wait mirrors without regard to time, since the screen would otherwise stay
        // stale for as long as it sleeps. A polling loop may come by thousands of times a second,
        // so there it is limited to once in about 8 ms.
        if (!polling || now - lastMirror_ > std::chrono::milliseconds(8)) {
            lastMirror_ = now;
            mirror_();
        }
        // Read after the mirroring and just before the iteration, so the return value speaks of
        // the events that came in during this iteration.
        std::uint64_t before = handled_.load();
        GMainContext* context = g_main_context_default();
        if (!deadline) {
            g_main_context_iteration(context, TRUE);
        } else {
            // The clock is read again because mirroring took time. Rounding up matters: with 0.3
            // ms left, rounding down would give 0, and the loop would spin until the deadline
            // instead of sleeping 1 ms.
            auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                g_main_context_iteration(context, FALSE);
            } else {
                // The source exists to end the blocking iteration; its callback does nothing. The
                // count is capped at G_MAXUINT because a far deadline would not fit GLib's
                // unsigned interval.
                GSource* timeout = g_timeout_source_new(static_cast<guint>(std::min<long long>(left.count(), G_MAXUINT)));
                g_source_set_callback(timeout, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
                g_source_attach(timeout, context);
                g_main_context_iteration(context, TRUE);
                // Some other event may have ended the iteration, leaving the source attached, so
                // it is destroyed here whether it fired or not. The unref then gives back the
                // reference from its creation.
                g_source_destroy(timeout);
                g_source_unref(timeout);
            }
        }
        return handled_.load() != before;
    }
    // g_main_context_wakeup may be called from any thread, so another thread can end a sleep this
    // way.
    void wake() override { g_main_context_wakeup(g_main_context_default()); }

private:
    static constexpr guint kTrimSeconds = 2;

    // GLib drops the source when this returns, so its id is cleared first; otherwise the
    // destructor would remove a source that no longer exists and wait() would take a trim to be
    // still armed.
    static gboolean trimHeap(gpointer data) {
        auto* self = static_cast<MainContextHost*>(data);
        self->trim_ = 0;
        self->trimWoke_ = true;
#if defined(__GLIBC__)
        (void)malloc_trim(0);
#endif
        return G_SOURCE_REMOVE;
    }

    std::atomic<std::uint64_t>& handled_;
    std::function<void()> mirror_;
    // Left at the clock's epoch at first, so a first wait that polls normally mirrors as well.
    std::chrono::steady_clock::time_point lastMirror_;
    guint trim_ = 0;  // the armed trim's source
    bool trimWoke_ = false;
};

// Takes a reference of our own: a new widget's floating reference becomes ours, while an object
// that is not floating, such as a GtkWindow, gets one more. The holder gives it back with
// g_object_unref, in the mirrors' destructors for the widgets they store.
template <typename T>
T* ref(T* object) {
    return static_cast<T*>(g_object_ref_sink(object));
}

// The theme's text colour where a widget stands: template images are painted in it.
Color themeColor(GtkWidget* widget) {
    GdkRGBA rgba{0, 0, 0, 1};
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_style_context_get_color(gtk_widget_get_style_context(widget), &rgba);
    G_GNUC_END_IGNORE_DEPRECATIONS
    return {rgba.red, rgba.green, rgba.blue, rgba.alpha};
}

// A spinner drawn here: GTK's own paints the theme's SVG icon, which maps the SVG renderer (some 6 MB
// resident) into the process for the rest of its life. A three-quarter ring in the text colour turns once a
// second while spinning; the frame clock runs only then, and a stopped one is blank.
namespace spinner {

// The widget's data under this key is the id of its tick callback. It doubles as the spinning
// flag, for draw() as well as for setSpinning(): nothing stored means stopped.
constexpr const char* kTickKey = "zk-spinner-tick";

void draw(GtkDrawingArea* area, cairo_t* cr, int width, int height, gpointer) {
    GtkWidget* widget = GTK_WIDGET(area);
    const double size = std::min(width, height);
    if (size < 4) return;
    // The stroke is centred on the radius, so half its width is taken off to keep the ring inside
    // the area. A size of 16 gives a line of 2 and a radius of 7, so the outer edge is at 8. At
    // small sizes the line stays at 1.5.
    const double line = std::max(1.5, size / 8);
    const double radius = size / 2 - line / 2;
    if (!g_object_get_data(G_OBJECT(widget), kTickKey)) return;  // a stopped spinner shows nothing, as GTK's
    // The angle comes from the frame clock's time in microseconds, not from a count of frames, so
    // the speed is the same at any frame rate. A time ending in 250000 gives 0.25, a quarter turn.
    // Without a clock the ring is drawn at angle 0.
    double turn = 0;
    if (GdkFrameClock* clock = gtk_widget_get_frame_clock(widget))
        turn = static_cast<double>(gdk_frame_clock_get_frame_time(clock) % 1000000) / 1000000;
    const Color c = themeColor(widget);
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    cairo_set_line_width(cr, line);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double start = turn * 2 * G_PI;
    cairo_arc(cr, width / 2.0, height / 2.0, radius, start, start + 1.5 * G_PI);
    cairo_stroke(cr);
}

// Asks for a redraw each frame; the new angle is worked out in draw().
gboolean tick(GtkWidget* widget, GdkFrameClock*, gpointer) {
    gtk_widget_queue_draw(widget);
    return G_SOURCE_CONTINUE;
}

GtkWidget* make() {
    GtkWidget* area = gtk_drawing_area_new();
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(area), &draw, nullptr, nullptr);
    return area;
}

// Safe to call at every mirroring: when the state is already right it returns at once, so a second
// tick callback is not added over the first, whose id would then be lost.
void setSpinning(GtkWidget* area, bool spinning) {
    const auto id = static_cast<guint>(GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(area), kTickKey)));
    if (spinning == (id != 0)) return;
    if (spinning) {
        const guint added = gtk_widget_add_tick_callback(area, &tick, nullptr, nullptr);
        g_object_set_data(G_OBJECT(area), kTickKey, GUINT_TO_POINTER(added));
    } else {
        gtk_widget_remove_tick_callback(area, id);
        g_object_set_data(G_OBJECT(area), kTickKey, nullptr);
    }
    // Needed for stopping too: without a last redraw the ring would stay on the screen, frozen,
    // since no tick asks for one any more.
    gtk_widget_queue_draw(area);
}

}  // namespace spinner

constexpr const char* kToolbarImageKey = "zk-image";

// Shows `image` (none hides the picture) in a toolbar button's picture area, when it changed.
void showToolbarImage(GtkWidget* area, const std::optional<Image>& image) {
    // The widget owns a copy of the image it shows. Comparing with that copy makes repeated calls
    // cheap and lets drawToolbarImage paint without going back to the item.
    const auto* shown = static_cast<const Image*>(g_object_get_data(G_OBJECT(area), kToolbarImageKey));
    if (image ? shown && *shown == *image : !shown) return;
    // Replacing the data deletes the old copy, so shown must not be used after this line. The last
    // copy goes with the widget.
    g_object_set_data_full(G_OBJECT(area), kToolbarImageKey, image ? new Image(*image) : nullptr,
                           [](gpointer p) { delete static_cast<Image*>(p); });
    // At least 16 by 16 is asked for, so a picture of 10 by 20 gets an area of 16 by 20 and is
    // centred in it when drawn.
    if (image) gtk_widget_set_size_request(area, std::max(image->width(), 16), std::max(image->height(), 16));
    gtk_widget_set_visible(area, image.has_value());
    gtk_widget_queue_draw(area);
}

// A toolbar item's picture: its image, or the first segment image of the segmented control it shows.
std::optional<Image> toolbarImage(const ToolbarItem& item) {
    // An item without a view fails the cast too and goes on to its image name. For a segmented
    // control the name is not looked at, even when no segment has an image.
    if (auto control = std::dynamic_pointer_cast<SegmentedControl>(item.view())) {
        for (std::size_t i = 0; i < control->segmentCount(); ++i)
            if (const auto& image = control->imageForSegment(i)) return image;
        return std::nullopt;
    }
    return item.imageName().empty() ? std::nullopt : Image::named(item.imageName());
}

void drawToolbarImage(GtkDrawingArea* area, cairo_t* cr, int width, int height, gpointer) {
    const auto* image = static_cast<const Image*>(g_object_get_data(G_OBJECT(area), kToolbarImageKey));
    if (!image || image->empty()) return;
    CairoPainter painter(cr, height, themeColor(GTK_WIDGET(area)));
    // Whole coordinates keep the picture from being smeared across pixel borders: an image 17 wide
    // in an area 24 wide would start at 3.5 and starts at 4 instead.
    const double x = (width - image->width()) / 2.0, y = (height - image->height()) / 2.0;
    painter.drawImage(*image, {std::round(x), std::round(y), double(image->width()), double(image->height())}, 1);
}

// Builds a text that changes whenever the menu has to be built again: order, identity, title, key,
// hidden, check mark and, by recursion, submenus. Whether an item is enabled is left out on
// purpose, since mirrorMenuStates carries that over without a rebuild.
std::string signatureOf(const Menu& menu) {
    std::string out = "(";
    for (const auto& item : menu.items()) {
        char id[32];
        // The address tells apart two items that look alike. Without it, swapping an item for an
        // identical one would leave the old item's entry behind the menu line.
        std::snprintf(id, sizeof id, "%p", static_cast<const void*>(item.get()));
        out += id;
        out += item->isSeparatorItem() ? "-" : item->title();
        out += "|" + item->keyEquivalent() + "|" + std::to_string(item->keyEquivalentModifierMask());
        if (item->isHidden()) out += "h";
        if (item->state() != ControlState::Off) out += "s";  // shown with a check mark
        if (auto sub = item->submenu()) out += signatureOf(*sub);
        out += ";";
    }
    return out + ")";
}

}  // namespace

struct DesktopBackend::Impl {
    struct WindowMirror;

    // One view's widget. Plain views are a GtkFixed holding a drawing area (the view's drawRect) under the
    // subviews' widgets; controls are GTK's own.
    struct ViewMirror {
        // The kind is fixed when the mirror is made and decides which GTK functions may be used on
        // widget. When a subview's kind changes, for instance a text field that stops being
        // editable, syncSubviews replaces the mirror with its widget.
        enum class Kind { Plain, PushButton, Check, PopUp, Entry, Label, Bar, Spinner, Native };
        Impl* impl = nullptr;
        // Null for views inside a popover; code that marks the layout as pending has to check it.
        WindowMirror* window = nullptr;
        // Weak, so a mirror does not keep its view alive. Signal handlers lock it and do nothing
        // when the view has gone.
        std::weak_ptr<View> view;
        Kind kind = Kind::Plain;
        GtkWidget* widget = nullptr;
        // The drawing area of a plain view, null for the other kinds. It belongs to the widget
        // tree, not to this mirror.
        GtkWidget* area = nullptr;
        GtkWidget* fixed = nullptr;  // plain views: where the subviews' widgets stand
        GtkWidget* text = nullptr;   // an entry's editable delegate
        bool root = false;           // a window's content view: as large as the window lets it be
        std::vector<std::unique_ptr<ViewMirror>> children;
        // The title or label text last given to GTK, compared on each mirroring so that unchanged
        // text causes no new layout.
        std::string shownText;
        double shownFraction = -1;  // a determinate bar's fraction last given to GTK
        guint pulse = 0;            // an animating indeterminate bar's pulse timer
        Rect placed{-1, -1, -1, -1};  // the position and size last given to GTK
        // A pop-up button's items as last given to GTK: the menu and MenuItem::shownChangeCount() they were
        // read at, and the model's index of each item shown (hidden items and separators are not).
        std::weak_ptr<Menu> shownMenu;
        std::uint64_t shownChanges = 0;
        std::vector<std::string> shownTitles;
        std::vector<std::int64_t> shownIndexes;

        // Children go first, while the GtkFixed that holds their widgets still exists. The pulse
        // timer, the draw function and the signal handlers carry pointers to this mirror or its
        // widget, so they are cut before the widget is released.
        ~ViewMirror() {
            children.clear();
            if (pulse) g_source_remove(pulse);
            if (area) {
                gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(area), nullptr, nullptr, nullptr);
                g_signal_handlers_disconnect_by_data(area, this);
            }
            if (text) g_signal_handlers_disconnect_by_data(text, this);
            if (widget) {
                g_signal_handlers_disconnect_by_data(widget, this);
                // Each kind of container has its own way to remove a child and must be told
                // through it, or it would go on counting the widget as its own. The mirror's own
                // reference keeps the widget alive through the removal.
                if (GtkWidget* parent = gtk_widget_get_parent(widget)) {
                    if (GTK_IS_FIXED(parent)) gtk_fixed_remove(GTK_FIXED(parent), widget);
                    else if (GTK_IS_BOX(parent)) gtk_box_remove(GTK_BOX(parent), widget);
                    else if (GTK_IS_POPOVER(parent)) gtk_popover_set_child(GTK_POPOVER(parent), nullptr);
                    else gtk_widget_unparent(widget);
                }
                g_object_unref(widget);
            }
        }
    };

    struct WindowMirror {
        Impl* impl = nullptr;
        // Weak like the mirrors' other model pointers: an expired one tells update() that the
        // window has gone and the mirror can be erased.
        std::weak_ptr<Window> window;
        GtkWidget* gtk = nullptr;  // the GtkWindow
        // The vertical stack in the window: the menu bar if there is one, the toolbar, then the
        // content view's widget.
        GtkWidget* box = nullptr;
        GtkWidget* menubar = nullptr;
        GtkWidget* menuButton = nullptr;  // windows that cannot grow: the menus in the header bar
        GtkWidget* toolbar = nullptr;
        GtkEventController* shortcuts = nullptr;
        std::unique_ptr<ViewMirror> content;
        std::string menuSignature;
        std::string toolbarSignature;
        std::weak_ptr<Window> parent;  // sheets: the window they are on
        bool shown = false;
        // A change of layout waits for GTK's next frame; until it is painted, where widgets are is not known.
        bool layoutPending = true;
        // The clock whose after-paint handler is connected, with a reference held, so that the
        // handler can still be disconnected when the window has moved to another clock.
        GdkFrameClock* clock = nullptr;
        std::optional<Size> appliedSize;  // the content size last given to GTK or taken from it

        // The content leaves the box while the window still exists. Handlers are disconnected
        // before gtk_window_destroy, so that nothing sent out during destruction reaches a mirror
        // half taken down. The unref then gives up the reference taken by ref().
        ~WindowMirror() {
            content.reset();
            if (clock) {
                g_signal_handlers_disconnect_by_data(clock, this);
                g_object_unref(clock);
            }
            if (gtk) {
                g_signal_handlers_disconnect_by_data(gtk, this);
                gtk_window_destroy(GTK_WINDOW(gtk));
                g_object_unref(gtk);
            }
        }
    };

    struct AlertMirror {
        Impl* impl = nullptr;
        std::weak_ptr<Alert> alert;
        GtkWidget* dialog = nullptr;
        GtkWidget* entry = nullptr;
        ~AlertMirror() {
            if (dialog) {
                g_signal_handlers_disconnect_by_data(dialog, this);
                gtk_window_destroy(GTK_WINDOW(dialog));
                g_object_unref(dialog);
            }
        }
    };

    struct PanelMirror {
        std::weak_ptr<SavePanel> panel;
        GtkNativeDialog* chooser = nullptr;
        ~PanelMirror() {
            if (chooser) {
                g_signal_handlers_disconnect_by_data(chooser, this);
                gtk_native_dialog_destroy(chooser);
                g_object_unref(chooser);
            }
        }
    };

    struct PopoverMirror {
        std::weak_ptr<Popover> popover;
        GtkWidget* gtk = nullptr;  // the GtkPopover, parented to the positioning view's widget
        std::unique_ptr<ViewMirror> content;
        // The content's widget is taken out of the popover first. Disconnecting before the popdown
        // matters as well: "closed" would otherwise arrive as if the user had closed it and be
        // passed on to the model.
        ~PopoverMirror() {
            content.reset();
            if (gtk) {
                g_signal_handlers_disconnect_by_data(gtk, this);
                gtk_popover_popdown(GTK_POPOVER(gtk));
                gtk_widget_unparent(gtk);
                g_object_unref(gtk);
            }
        }
    };

    // A main-menu item reached through the menu bar's actions and the accelerators.
    struct MenuEntry {
        std::weak_ptr<Menu> menu;
        std::weak_ptr<MenuItem> item;
    };

    base::SequenceChecker sequence;
    // Counts what came from the user. MainContextHost::wait compares it before and after an
    // iteration, so what matters is that it moves, not by how much: one click on a button adds
    // two.
    std::atomic<std::uint64_t> handled{0};
    std::shared_ptr<MainContextHost> host;
    // Keyed by address, which may be used again after a model dies, so a lookup that is going to
    // build or change widgets also checks the weak pointer inside. A std::map keeps its elements
    // in place, so references to mirrors survive later insertions.
    std::map<const Window*, std::unique_ptr<WindowMirror>> windows;
    std::map<const Alert*, std::unique_ptr<AlertMirror>> alerts;
    std::map<const SavePanel*, std::unique_ptr<PanelMirror>> panels;
    std::map<const Popover*, std::unique_ptr<PopoverMirror>> popovers;
    // The key window last brought to the front or activated by the user. While it matches the
    // application's key window, update() does not present that window again.
    std::weak_ptr<Window> presentedKey;
    std::weak_ptr<Window> validatedForKey;
    bool updating = false;

    GMenu* menuModel = nullptr;
    GSimpleActionGroup* actions = nullptr;
    // Position i belongs to the action named "i" followed by that number, so entries[7] is action
    // "i7". rebuildMenu and fillMenu must keep the two in step.
    std::vector<MenuEntry> entries;
    std::string menuSignature;
    std::weak_ptr<Menu> signedMenu;   // the main menu menuSignature was taken of
    std::uint64_t signedChanges = 0;  // MenuItem::shownChangeCount() then
    std::unique_ptr<StatusNotifierItem> tray;

    // Popovers hang on widgets inside the windows, and alerts and choosers may be transient for a
    // window, so the windows are cleared after all of these.
    ~Impl() {
        popovers.clear();
        panels.clear();
        alerts.clear();
        windows.clear();
        if (menuModel) g_object_unref(menuModel);
        if (actions) g_object_unref(actions);
    }

    // --- the person's events

    // Dispatches a person's event the way ui::User does, then mirrors what changed.
    void turnIn(Event event) {
        ++handled;
        Application::shared().dispatchEvent(std::move(event));
        base::RunLoop::main().wakeUp();
    }

    // Replays a GTK click as a press and a release at the view's centre in window coordinates, so
    // the model's own hit testing and tracking decide what happens. A view that is in no window is
    // ignored.
    void click(const std::shared_ptr<View>& view) {
        auto window = view ? view->window() : nullptr;
        if (!window) return;
        Point at = view->centerInWindow();
        turnIn(Event::mouse(EventType::LeftMouseDown, at, window, 1));
        turnIn(Event::mouse(EventType::LeftMouseUp, at, window, 1));
    }

    // --- views

    static ViewMirror::Kind kindOf(const std::shared_ptr<View>& view) {
        // A pull-down button is not shown as a drop-down, so it is left to the tests that follow.
        if (auto popUp = std::dynamic_pointer_cast<PopUpButton>(view); popUp && !popUp->pullsDown())
            return ViewMirror::Kind::PopUp;
        if (auto button = std::dynamic_pointer_cast<Button>(view)) {
            auto type = button->buttonType();
            return type == ButtonType::Switch || type == ButtonType::Radio ? ViewMirror::Kind::Check
                                                                           : ViewMirror::Kind::PushButton;
        }
        if (auto field = std::dynamic_pointer_cast<TextField>(view))
            return field->isEditable() ? ViewMirror::Kind::Entry : ViewMirror::Kind::Label;
        if (auto progress = std::dynamic_pointer_cast<ProgressIndicator>(view))
            return progress->style() == ProgressIndicatorStyle::Spinning ? ViewMirror::Kind::Spinner
                                                                         : ViewMirror::Kind::Bar;
        return ViewMirror::Kind::Plain;
    }

    // Makes the widget and connects its signals, but carries over no size or content: that is
    // syncView's part. The caller puts the widget into its container. Native widgets from a
    // provider take precedence over the built-in kinds and get no handlers here.
    std::unique_ptr<ViewMirror> makeView(WindowMirror* window, const std::shared_ptr<View>& view, bool root = false) {
        if (window) window->layoutPending = true;
        auto m = std::make_unique<ViewMirror>();
        m->impl = this;
        m->window = window;
        m->view = view;
        m->root = root;
        for (const auto& provider : providers()) {
            if (void* native = provider(view)) {
                m->kind = ViewMirror::Kind::Native;
                m->widget = ref(GTK_WIDGET(native));
                return m;
            }
        }
        m->kind = kindOf(view);
        // GTK keeps this pointer as callback data. The mirror lives on the heap, so it stays valid
        // when the unique_ptr is moved about, as syncSubviews does, and until the destructor takes
        // the callbacks away.
        ViewMirror* raw = m.get();
        switch (m->kind) {
            case ViewMirror::Kind::Plain: {
                m->area = gtk_drawing_area_new();
                gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(m->area), &Impl::drawView, raw, nullptr);
                if (root) {
                    // The drawing fills what the window gives; the subviews stand over it. A person's resize
                    // comes back as the window's new frame.
                    m->widget = ref(gtk_overlay_new());
                    gtk_widget_set_hexpand(m->area, TRUE);
                    gtk_widget_set_vexpand(m->area, TRUE);
                    gtk_overlay_set_child(GTK_OVERLAY(m->widget), m->area);
                    m->fixed = gtk_fixed_new();
                    gtk_widget_set_halign(m->fixed, GTK_ALIGN_START);
                    gtk_widget_set_valign(m->fixed, GTK_ALIGN_START);
                    gtk_overlay_add_overlay(GTK_OVERLAY(m->widget), m->fixed);
                    // Not measuring the overlay keeps the subviews from setting the window's
                    // minimum size, so the user can make the window smaller than where they stand.
                    // What then sticks out is clipped.
                    gtk_overlay_set_measure_overlay(GTK_OVERLAY(m->widget), m->fixed, FALSE);
                    gtk_overlay_set_clip_overlay(GTK_OVERLAY(m->widget), m->fixed, TRUE);
                    g_signal_connect(m->area, "resize", G_CALLBACK(&Impl::contentResized), raw);
                } else {
                    m->widget = ref(gtk_fixed_new());
                    m->fixed = m->widget;
                    gtk_fixed_put(GTK_FIXED(m->fixed), m->area, 0, 0);
                }
                GtkGesture* press = gtk_gesture_click_new();
                // Button 0 makes the gesture listen to all mouse buttons instead of the primary
                // alone; plainClick looks up which one it was.
                gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(press), 0);
                g_signal_connect(press, "pressed", G_CALLBACK(&Impl::plainPressed), raw);
                g_signal_connect(press, "released", G_CALLBACK(&Impl::plainReleased), raw);
                gtk_widget_add_controller(m->area, GTK_EVENT_CONTROLLER(press));
                GtkEventController* motion = gtk_event_controller_motion_new();
                g_signal_connect(motion, "motion", G_CALLBACK(&Impl::plainMoved), raw);
                gtk_widget_add_controller(m->area, motion);
                break;
            }
            case ViewMirror::Kind::PushButton: {
                auto button = std::static_pointer_cast<Button>(view);
                // The toggle kind has a lasting pressed look, which syncView sets from the model's
                // state; a momentary button needs none.
                m->widget = ref(button->buttonType() == ButtonType::MomentaryPushIn ? gtk_button_new()
                                                                                    : gtk_toggle_button_new());
                g_signal_connect(m->widget, "clicked", G_CALLBACK(&Impl::buttonClicked), raw);
                break;
            }
            case ViewMirror::Kind::PopUp: {
                // A drop-down showing the selected item's title and offering the items; a person's choice
                // goes to the model, which the widget then follows.
                const char* const none[] = {nullptr};
                // Starts empty; syncPopUp fills in the items at the first syncView.
                m->widget = ref(gtk_drop_down_new_from_strings(none));
                g_signal_connect(m->widget, "notify::selected", G_CALLBACK(&Impl::popUpChosen), raw);
                break;
            }
            case ViewMirror::Kind::Check:
                m->widget = ref(gtk_check_button_new());
                if (std::static_pointer_cast<Button>(view)->buttonType() == ButtonType::Radio) {
                    // A grouped check button draws as a radio button; the group of its own (a button never
                    // shown) leaves which one is on to the model.
                    GtkWidget* group = ref(gtk_check_button_new());
                    gtk_check_button_set_group(GTK_CHECK_BUTTON(m->widget), GTK_CHECK_BUTTON(group));
                    // The widget holds the hidden group button's reference and releases it when it
                    // is destroyed, so the mirror need not keep it.
                    g_object_set_data_full(G_OBJECT(m->widget), "zk-radio-group", group, g_object_unref);
                }
                g_signal_connect(m->widget, "toggled", G_CALLBACK(&Impl::buttonClicked), raw);
                break;
            case ViewMirror::Kind::Entry: {
                m->widget = ref(gtk_entry_new());
                // The editing takes place in the GtkText inside the entry. insert-text and
                // delete-text have to be caught there, before the change is made, for the handlers
                // to be able to stop it.
                m->text = GTK_WIDGET(gtk_editable_get_delegate(GTK_EDITABLE(m->widget)));
                g_signal_connect(m->text, "insert-text", G_CALLBACK(&Impl::entryInsert), raw);
                g_signal_connect(m->text, "delete-text", G_CALLBACK(&Impl::entryDelete), raw);
                g_signal_connect(m->widget, "activate", G_CALLBACK(&Impl::entryActivate), raw);
                GtkEventController* focus = gtk_event_controller_focus_new();
                g_signal_connect(focus, "enter", G_CALLBACK(&Impl::entryFocused), raw);
                g_signal_connect(focus, "leave", G_CALLBACK(&Impl::entryLeft), raw);
                gtk_widget_add_controller(m->widget, focus);
                break;
            }
            case ViewMirror::Kind::Label:
                m->widget = ref(gtk_label_new(nullptr));
                gtk_label_set_xalign(GTK_LABEL(m->widget), 0);
                gtk_label_set_wrap(GTK_LABEL(m->widget), TRUE);
                break;
            case ViewMirror::Kind::Bar: m->widget = ref(gtk_progress_bar_new()); break;
            case ViewMirror::Kind::Spinner:
                m->widget = ref(spinner::make());
                break;
            case ViewMirror::Kind::Native: break;
        }
        return m;
    }

    // Brings the widget in step with its view and its subviews' widgets in step with theirs.
    void syncView(ViewMirror& m, const std::shared_ptr<View>& view) {
        const Rect& frame = view->frame();
        int width = static_cast<int>(std::lround(frame.width)), height = static_cast<int>(std::lround(frame.height));
        // Sizes are compared after rounding, so a change from 99.6 to 100.2 does nothing. The
        // content view is left out: its window gives it its size, or applySize does where the
        // window cannot be resized.
        if ((m.placed.width != width || m.placed.height != height) && !m.root) {
            m.placed.width = width;
            m.placed.height = height;
            gtk_widget_set_size_request(m.widget, std::max(width, 0), std::max(height, 0));
            if (m.area) gtk_widget_set_size_request(m.area, std::max(width, 0), std::max(height, 0));
            if (m.window) m.window->layoutPending = true;
        }
        // GTK keeps the visibility, opacity and sensitivity as they are when given them unchanged; a tool tip is
        // given only when it changed, since setting one asks the display where the pointer is.
        bool visible = !view->isHidden();
        gtk_widget_set_opacity(m.widget, view->alphaValue());
        setToolTip(m.widget, view->toolTip());
        if (auto control = std::dynamic_pointer_cast<Control>(view)) gtk_widget_set_sensitive(m.widget, control->isEnabled());

        switch (m.kind) {
            case ViewMirror::Kind::Plain: {
                // The flag is cleared as soon as the redraw is queued. A change made after this
                // sets it again and gets its own redraw.
                if (view->needsDisplay()) {
                    gtk_widget_queue_draw(m.area);
                    view->setNeedsDisplay(false);
                }
                syncSubviews(m, view);
                break;
            }
            case ViewMirror::Kind::PushButton:
            case ViewMirror::Kind::Check: {
                auto button = std::static_pointer_cast<Button>(view);
                if (m.shownText != button->title()) {
                    m.shownText = button->title();
                    if (m.kind == ViewMirror::Kind::Check) gtk_check_button_set_label(GTK_CHECK_BUTTON(m.widget), m.shownText.c_str());
                    else gtk_button_set_label(GTK_BUTTON(m.widget), m.shownText.c_str());
                }
                // Setting a check button sends out "toggled", as a click does. Without the block
                // the mirroring itself would come back as a click and change the model.
                g_signal_handlers_block_by_func(m.widget, reinterpret_cast<gpointer>(&Impl::buttonClicked), &m);
                bool on = button->state() == ControlState::On;
                if (m.kind == ViewMirror::Kind::Check) {
                    gtk_check_button_set_active(GTK_CHECK_BUTTON(m.widget), on);
                    // A mixed state shows as inactive and inconsistent; both are set each time, so
                    // that leaving the mixed state clears the mark.
                    gtk_check_button_set_inconsistent(GTK_CHECK_BUTTON(m.widget), button->state() == ControlState::Mixed);
                } else if (GTK_IS_TOGGLE_BUTTON(m.widget)) {
                    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(m.widget), on);
                }
                g_signal_handlers_unblock_by_func(m.widget, reinterpret_cast<gpointer>(&Impl::buttonClicked), &m);
                break;
            }
            case ViewMirror::Kind::PopUp: syncPopUp(m, *std::static_pointer_cast<PopUpButton>(view)); break;
            case ViewMirror::Kind::Entry: {
                auto field = std::static_pointer_cast<TextField>(view);
                syncEntryText(m, *field);
                const char* placeholder = gtk_entry_get_placeholder_text(GTK_ENTRY(m.widget));
                if (field->placeholderString() != (placeholder ? placeholder : ""))
                    gtk_entry_set_placeholder_text(GTK_ENTRY(m.widget), field->placeholderString().c_str());
                gtk_entry_set_has_frame(GTK_ENTRY(m.widget), field->isBordered());
                break;
            }
            case ViewMirror::Kind::Label: {
                auto field = std::static_pointer_cast<TextField>(view);
                if (m.shownText != field->stringValue()) {
                    m.shownText = field->stringValue();
                    gtk_label_set_text(GTK_LABEL(m.widget), m.shownText.c_str());
                }
                gtk_label_set_selectable(GTK_LABEL(m.widget), field->isSelectable());
                break;
            }
            case ViewMirror::Kind::Bar: {
                auto progress = std::static_pointer_cast<ProgressIndicator>(view);
                const bool pulsing = progress->isIndeterminate() && progress->isAnimating();
                // Pulsing starts with one step at once and then one every 100 ms. The timer has
                // the widget as its data, so it must be removed before the widget goes, here or in
                // the mirror's destructor.
                if (pulsing && !m.pulse) {
                    gtk_progress_bar_pulse(GTK_PROGRESS_BAR(m.widget));
                    m.pulse = g_timeout_add(100, &Impl::pulseBar, m.widget);
                } else if (!pulsing && m.pulse) {
                    g_source_remove(m.pulse);
                    m.pulse = 0;
                }
                if (!progress->isIndeterminate()) {
                    double span = progress->maxValue() - progress->minValue();
                    // With a range of 0 to 200, a value of 50 gives 0.25. An empty or reversed
                    // range gives 0 instead of a division by zero, and values outside the range
                    // are held at its ends.
                    double fraction = std::clamp(span > 0 ? (progress->doubleValue() - progress->minValue()) / span : 0, 0.0, 1.0);
                    // A new fraction lays the bar out again: only when it moved.
                    if (fraction != m.shownFraction) {
                        m.shownFraction = fraction;
                        gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(m.widget), fraction);
                    }
                } else {
                    // Pulses have changed what the bar shows. No clamped fraction equals -1, so
                    // the next determinate value is sure to be given to GTK, even if it is the
                    // same as the one before.
                    m.shownFraction = -1;
                }
                // A stopped indeterminate bar shows only if the model wants it displayed when
                // stopped; a determinate one is not hidden for standing still.
                visible = visible && (progress->isAnimating() || !progress->isIndeterminate() || progress->isDisplayedWhenStopped());
                break;
            }
            case ViewMirror::Kind::Spinner: {
                auto progress = std::static_pointer_cast<ProgressIndicator>(view);
                spinner::setSpinning(m.widget, progress->isAnimating());
                visible = visible && (progress->isAnimating() || progress->isDisplayedWhenStopped());
                break;
            }
            case ViewMirror::Kind::Native: break;
        }
        gtk_widget_set_visible(m.widget, visible);
    }

    // An indeterminate bar moves while its model animates (GTK moves it one step per pulse).
    static gboolean pulseBar(gpointer widget) {
        gtk_progress_bar_pulse(GTK_PROGRESS_BAR(widget));
        return G_SOURCE_CONTINUE;
    }

    // The tool tip text on widget (none when empty), given to GTK only when it differs from the one shown.
    static void setToolTip(GtkWidget* widget, const std::string& tip) {
        const char* shown = gtk_widget_get_tooltip_text(widget);
        if (tip == (shown ? shown : "")) return;
        gtk_widget_set_tooltip_text(widget, tip.empty() ? nullptr : tip.c_str());
    }

    // The subviews' widgets in the GtkFixed, at their frames (the y axis flipped), in their order.
    void syncSubviews(ViewMirror& m, const std::shared_ptr<View>& view) {
        const auto& subviews = view->subviews();
        std::vector<std::unique_ptr<ViewMirror>> kept;
        bool reordered = false;
        for (const auto& sub : subviews) {
            // Mirrors already moved to kept leave null pointers in children, hence the test for c.
            auto it = std::find_if(m.children.begin(), m.children.end(),
                                   [&](const auto& c) { return c && c->view.lock() == sub; });
            std::unique_ptr<ViewMirror> child;
            if (it != m.children.end() &&
                ((*it)->kind == ViewMirror::Kind::Native || (*it)->kind == kindOf(sub))) {
                // Compares the mirror's old place with its new one. Removing B from A, B, C moves
                // C from 2 to 1 and counts as a reorder too, though the order still holds;
                // stacking once more does no harm.
                if (it - m.children.begin() != static_cast<std::ptrdiff_t>(kept.size())) reordered = true;
                child = std::move(*it);
            } else {
                child = makeView(m.window, sub);
                gtk_fixed_put(GTK_FIXED(m.fixed), child->widget, 0, 0);
                reordered = true;
            }
            kept.push_back(std::move(child));
        }
        // Destroys the mirrors not taken over, both for subviews that were removed and for those
        // whose kind changed, and their destructors take the widgets out of the GtkFixed.
        m.children.clear();  // the views gone
        m.children = std::move(kept);
        if (reordered) {
            // Later subviews are drawn over earlier ones: keep the widgets in the views' order.
            GtkWidget* previous = m.fixed == m.widget ? m.area : nullptr;
            // In an ordinary plain view the drawing area is in the same GtkFixed and has to stay
            // first, below the subviews. The content view's GtkFixed holds subviews alone, so
            // there the first child goes to the very front of the list.
            for (const auto& child : m.children) {
                gtk_widget_insert_after(child->widget, m.fixed, previous);
                previous = child->widget;
            }
        }
        const Rect& bounds = view->bounds();
        for (std::size_t i = 0; i < m.children.size(); ++i) {
            const auto& sub = subviews[i];
            const Rect& f = sub->frame();
            double x = f.x - bounds.x;
            // The models count y upwards from the bottom and GTK downwards from the top. In bounds
            // 100 high with origin 0, a subview at y 10 and 20 high gets 100 - 10 - 20 = 70.
            double y = bounds.height - (f.y - bounds.y) - f.height;
            ViewMirror& child = *m.children[i];
            if (child.placed.x != x || child.placed.y != y) {
                child.placed.x = x;
                child.placed.y = y;
                gtk_fixed_move(GTK_FIXED(m.fixed), child.widget, x, y);
                if (m.window) m.window->layoutPending = true;
            }
            syncView(*m.children[i], sub);
        }
    }

    // The items are read again only when another menu is set or a menu's shown part changed, and given to
    // GTK only when their titles changed; the selection only when it differs from the one shown.
    static void syncPopUp(ViewMirror& m, PopUpButton& popUp) {
        auto menu = popUp.menu();
        const std::uint64_t changes = MenuItem::shownChangeCount();
        // Setting the model or the selection sends out notify::selected, which popUpChosen would
        // take for the user's choice.
        g_signal_handlers_block_by_func(m.widget, reinterpret_cast<gpointer>(&Impl::popUpChosen), &m);
        // The change count is one number for all menus, so a change elsewhere also leads in here.
        // Comparing the titles afterwards keeps that from replacing the drop-down's list for
        // nothing.
        if (menu != m.shownMenu.lock() || changes != m.shownChanges) {
            m.shownMenu = menu;
            m.shownChanges = changes;
            std::vector<std::string> titles;
            std::vector<std::int64_t> indexes;
            for (std::size_t i = 0; i < menu->numberOfItems(); ++i) {
                const auto& item = menu->items()[i];
                // Leaves a gap between the two numberings. With A, a separator, a hidden B and C,
                // the titles are A and C and the indexes 0 and 3, so position 1 in the drop-down
                // stands for item 3 of the menu.
                if (item->isHidden() || item->isSeparatorItem()) continue;
                titles.push_back(item->title());
                indexes.push_back(static_cast<std::int64_t>(i));
            }
            m.shownIndexes = std::move(indexes);
            if (titles != m.shownTitles) {
                m.shownTitles = std::move(titles);
                std::vector<const char*> strings;
                for (const auto& title : m.shownTitles) strings.push_back(title.c_str());
                // gtk_string_list_new takes an array ended by a null pointer.
                strings.push_back(nullptr);
                GtkStringList* list = gtk_string_list_new(strings.data());
                gtk_drop_down_set_model(GTK_DROP_DOWN(m.widget), G_LIST_MODEL(list));
                g_object_unref(list);
                if (m.window) m.window->layoutPending = true;
            }
        }
        // Runs even when the list stayed the same, because the selection can change by itself, and
        // a new list makes GTK choose a selection of its own. A selected item that is hidden is
        // not found, and the drop-down then shows no selection.
        auto at = std::find(m.shownIndexes.begin(), m.shownIndexes.end(), popUp.indexOfSelectedItem());
        const guint selected = at == m.shownIndexes.end() ? GTK_INVALID_LIST_POSITION
                                                          : static_cast<guint>(at - m.shownIndexes.begin());
        if (gtk_drop_down_get_selected(GTK_DROP_DOWN(m.widget)) != selected)
            gtk_drop_down_set_selected(GTK_DROP_DOWN(m.widget), selected);
        g_signal_handlers_unblock_by_func(m.widget, reinterpret_cast<gpointer>(&Impl::popUpChosen), &m);
    }

    // A person chose an item in the drop-down: the model's choice (selection, then the action); the widget
    // shows what the model then holds at the next mirroring.
    static void popUpChosen(GtkDropDown* dropDown, GParamSpec*, gpointer data) {
        auto* m = static_cast<ViewMirror*>(data);
        auto popUp = std::dynamic_pointer_cast<PopUpButton>(m->view.lock());
        const guint position = gtk_drop_down_get_selected(dropDown);
        // GTK_INVALID_LIST_POSITION is the largest guint, so this range check also covers "nothing
        // selected".
        if (!popUp || position >= m->shownIndexes.size()) return;
        ++m->impl->handled;
        (void)popUp->chooseItemAtIndex(m->shownIndexes[position]);  // an action nobody answers is no error
        base::RunLoop::main().wakeUp();
    }

    // Gives the field's text and selection to the entry. Besides syncView, the insert and delete
    // handlers call it, to show at once what the field made of the edit.
    static void syncEntryText(ViewMirror& m, TextField& field) {
        GtkEditable* editable = GTK_EDITABLE(m.widget);
        const std::string& value = field.stringValue();
        const char* shown = gtk_editable_get_text(editable);
        // Blocks the handlers on the text widget that have this mirror as their data.
        // gtk_editable_set_text deletes and inserts, and entryDelete and entryInsert would
        // otherwise turn that into typing.
        g_signal_handlers_block_matched(m.text, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &m);
        if (value != shown) gtk_editable_set_text(editable, value.c_str());
        base::TextRange selection = field.selectedRange();
        // The model counts UTF-16 units, GTK counts characters. In "a😀b" the emoji takes two
        // units, so unit 3 is byte 5, which is character 2. An index that cannot be converted is
        // taken as the end of the text.
        auto toChars = [&](std::size_t utf16) {
            auto offset = base::utf16IndexToOffset(value, utf16).value_or(value.size());
            return static_cast<int>(g_utf8_strlen(value.c_str(), static_cast<gssize>(offset)));
        };
        // The selection is carried over only while the entry has the focus, and only when it
        // differs, so the cursor is not set anew at every mirroring.
        if (gtk_widget_has_focus(m.text)) {
            int start = toChars(selection.location), end = toChars(selection.location + selection.length);
            int shownStart = 0, shownEnd = 0;
            gtk_editable_get_selection_bounds(editable, &shownStart, &shownEnd);
            if (shownStart != start || shownEnd != end) {
                if (start == end) gtk_editable_set_position(editable, start);
                else gtk_editable_select_region(editable, start, end);
            }
        }
        g_signal_handlers_unblock_matched(m.text, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &m);
    }

    // Runs when GTK paints, not during a mirroring, so the view may have gone by then. The whole
    // bounds are drawn each time, moved so that a view whose bounds do not start at 0 has their
    // origin at the drawing's origin.
    static void drawView(GtkDrawingArea* area, cairo_t* cr, int, int height, gpointer data) {
        auto* m = static_cast<ViewMirror*>(data);
        auto view = m->view.lock();
        if (!view) return;
        CairoPainter painter(cr, height, themeColor(GTK_WIDGET(area)));
        GraphicsContext context(&painter);
        const Rect& bounds = view->bounds();
        context.translate(-bounds.x, -bounds.y);
        view->drawRect(context, bounds);
    }

    static Point windowPoint(const View& view, double x, double y) {
        // Turns GTK's y, counted from the top, round within the view. With bounds 100 high and
        // origin 0, a click 30 below the top is at y 70.
        Point local{x + view.bounds().x, view.bounds().height - y + view.bounds().y};
        return view.convertPointToWindow(local);
    }

    static void plainClick(GtkGestureClick* gesture, int clicks, double x, double y, ViewMirror* m, bool down) {
        auto view = m->view.lock();
        auto window = view ? view->window() : nullptr;
        if (!window) return;
        guint button = gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(gesture));
        GdkModifierType state = gtk_event_controller_get_current_event_state(GTK_EVENT_CONTROLLER(gesture));
        bool secondary = button == GDK_BUTTON_SECONDARY;
        EventType type = down ? (secondary ? EventType::RightMouseDown : EventType::LeftMouseDown)
                              : (secondary ? EventType::RightMouseUp : EventType::LeftMouseUp);
        m->impl->turnIn(Event::mouse(type, windowPoint(*view, x, y), window, clicks, flagsFromGdk(state)));
    }

    static void plainPressed(GtkGestureClick* gesture, int clicks, double x, double y, gpointer data) {
        plainClick(gesture, clicks, x, y, static_cast<ViewMirror*>(data), true);
    }

    static void plainReleased(GtkGestureClick* gesture, int clicks, double x, double y, gpointer data) {
        plainClick(gesture, clicks, x, y, static_cast<ViewMirror*>(data), false);
    }

    static void plainMoved(GtkEventControllerMotion*, double x, double y, gpointer data) {
        auto* m = static_cast<ViewMirror*>(data);
        auto view = m->view.lock();
        auto window = view ? view->window() : nullptr;
        if (!window) return;
        // A move has no click count, hence the 0.
        m->impl->turnIn(Event::mouse(EventType::MouseMoved, windowPoint(*view, x, y), window, 0));
    }

    static void buttonClicked(GtkWidget*, gpointer data) {
        auto* m = static_cast<ViewMirror*>(data);
        // Taken out before the click. If the action runs the main loop itself, a mirroring in
        // there may remove the view and delete m.
        Impl* impl = m->impl;
        impl->click(m->view.lock());
        // The model decides the state: a click it refused leaves the box as it was.
        impl->update();
    }

    static std::shared_ptr<TextField> fieldOf(ViewMirror* m) { return std::dynamic_pointer_cast<TextField>(m->view.lock()); }

    // Typing goes through the field's own key handling (its formatter checks each keystroke); what it takes
    // is shown back in the entry.
    static void entryInsert(GtkEditable* editable, const char* text, int length, int* position, gpointer data) {
        auto* m = static_cast<ViewMirror*>(data);
        g_signal_stop_emission_by_name(editable, "insert-text");
        auto field = fieldOf(m);
        auto window = field ? field->window() : nullptr;
        if (!field || !window) return;
        const std::string& value = field->stringValue();
        const char* at = g_utf8_offset_to_pointer(value.c_str(), *position);
        // GTK's position counts characters and the field's selection counts UTF-16 units, so the
        // text before the position is measured: position 2 in "a😀b" gives 3.
        std::size_t location = base::utf16Length(value.substr(0, static_cast<std::size_t>(at - value.c_str())));
        (void)window->makeFirstResponder(field);
        field->setSelectedRange({location, 0});
        // A negative length is GLib's way of saying that the text ends at its zero byte.
        std::string typed(text, length < 0 ? std::strlen(text) : static_cast<std::size_t>(length));
        Impl* impl = m->impl;
        impl->turnIn(Event::keyDown(std::move(typed), 0, window));
        // The field is looked up again because the event may have removed it. position is an
        // in-out parameter of the signal: GTK goes on from the value left here, so it has to match
        // where the field put the caret.
        if (auto again = fieldOf(m); again && m->text) {
            syncEntryText(*m, *again);
            *position = gtk_editable_get_position(editable);
        }
    }

    static void entryDelete(GtkEditable* editable, int start, int end, gpointer data) {
        auto* m = static_cast<ViewMirror*>(data);
        g_signal_stop_emission_by_name(editable, "delete-text");
        auto field = fieldOf(m);
        auto window = field ? field->window() : nullptr;
        if (!field || !window) return;
        const std::string& value = field->stringValue();
        // A negative end means up to the end of the text. It is resolved against the field's
        // value, which the entry shows.
        if (end < 0) end = static_cast<int>(g_utf8_strlen(value.c_str(), -1));
        auto utf16At = [&](int chars) {
            const char* at = g_utf8_offset_to_pointer(value.c_str(), chars);
            return base::utf16Length(value.substr(0, static_cast<std::size_t>(at - value.c_str())));
        };
        std::size_t from = utf16At(start), to = utf16At(end);
        (void)window->makeFirstResponder(field);
        // A deletion becomes a selection followed by the character that the Backspace key gives,
        // so the same field code handles it as for a key press. Deleting the emoji in "a😀b" is
        // characters 1 to 2 for GTK and location 1, length 2 for the field.
        field->setSelectedRange({from, to - from});
        m->impl->turnIn(Event::keyDown("\x7f", 0, window));
        if (auto again = fieldOf(m)) syncEntryText(*m, *again);
    }

    // GTK's entry takes the Enter key for itself, so it is sent on here as the "\r" the Return key
    // gives.
    static void entryActivate(GtkEntry*, gpointer data) {
        auto* m = static_cast<ViewMirror*>(data);
        auto field = fieldOf(m);
        auto window = field ? field->window() : nullptr;
        if (!window) return;
        (void)window->makeFirstResponder(field);
        m->impl->turnIn(Event::keyDown("\r", 0, window));
    }

    static void entryFocused(GtkEventControllerFocus*, gpointer data) {
        auto* m = static_cast<ViewMirror*>(data);
        auto field = fieldOf(m);
        if (auto window = field ? field->window() : nullptr) (void)window->makeFirstResponder(field);
    }

    static void entryLeft(GtkEventControllerFocus*, gpointer data) {
        if (auto field = fieldOf(static_cast<ViewMirror*>(data))) field->endEditing();
    }

    // --- windows

    WindowMirror& mirrorFor(const std::shared_ptr<Window>& window) {
        auto& slot = windows[window.get()];
        if (slot && slot->window.lock() != window) slot.reset();  // another window at the same address
        if (slot) return *slot;
        slot = std::make_unique<WindowMirror>();
        WindowMirror* m = slot.get();
        m->impl = this;
        m->window = window;
        m->gtk = ref(gtk_window_new());
        m->box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        gtk_window_set_child(GTK_WINDOW(m->gtk), m->box);
        if ((window->styleMask() & kWindowStyleTitled) && !(window->styleMask() & kWindowStyleResizable)) {
            // A menu bar cannot be narrower than its titles, which would widen a window that cannot grow
            // past its content: its menus open from a button in the header bar instead.
            GtkWidget* header = gtk_header_bar_new();
            m->menuButton = gtk_menu_button_new();
            gtk_menu_button_set_icon_name(GTK_MENU_BUTTON(m->menuButton), "open-menu-symbolic");
            gtk_menu_button_set_create_popup_func(GTK_MENU_BUTTON(m->menuButton), &Impl::makeMenuPopup, m, nullptr);
            gtk_header_bar_pack_start(GTK_HEADER_BAR(header), m->menuButton);
            gtk_window_set_titlebar(GTK_WINDOW(m->gtk), header);
            GtkGesture* press = gtk_gesture_click_new();
            // In the capture phase the press is seen on its way down, before the button opens its
            // menu, so the items are validated by the time they show.
            gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(press), GTK_PHASE_CAPTURE);
            g_signal_connect(press, "pressed", G_CALLBACK(&Impl::menuBarPressed), m);
            gtk_widget_add_controller(m->menuButton, GTK_EVENT_CONTROLLER(press));
        } else if (window->styleMask() & kWindowStyleTitled) {
            m->menubar = gtk_popover_menu_bar_new_from_model(G_MENU_MODEL(menuModel));
            gtk_box_append(GTK_BOX(m->box), m->menubar);
            // Every menu is validated before the bar opens one.
            GtkGesture* press = gtk_gesture_click_new();
            gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(press), GTK_PHASE_CAPTURE);
            g_signal_connect(press, "pressed", G_CALLBACK(&Impl::menuBarPressed), m);
            gtk_widget_add_controller(m->menubar, GTK_EVENT_CONTROLLER(press));
        }
        m->toolbar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
        gtk_widget_set_visible(m->toolbar, FALSE);
        gtk_box_append(GTK_BOX(m->box), m->toolbar);
        // Puts the shared action group under the prefix "menu", which is why the menu lines name
        // their actions "menu.i0", "menu.i1" and so on.
        gtk_widget_insert_action_group(m->gtk, "menu", G_ACTION_GROUP(actions));
        g_signal_connect(m->gtk, "close-request", G_CALLBACK(&Impl::closeRequested), m);
        g_signal_connect(m->gtk, "map", G_CALLBACK(&Impl::windowMapped), m);
        g_signal_connect(m->gtk, "notify::is-active", G_CALLBACK(&Impl::activeChanged), m);
        m->shortcuts = gtk_shortcut_controller_new();
        // Capture lets the main menu's key equivalents go before the focused widget; otherwise an
        // entry could use up the key first.
        gtk_event_controller_set_propagation_phase(m->shortcuts, GTK_PHASE_CAPTURE);
        gtk_shortcut_controller_set_scope(GTK_SHORTCUT_CONTROLLER(m->shortcuts), GTK_SHORTCUT_SCOPE_GLOBAL);
        gtk_widget_add_controller(m->gtk, m->shortcuts);
        // Left in the default bubble phase, so it gets the keys that the focused widget did not
        // use. Typing in an entry therefore does not arrive twice.
        GtkEventController* keys = gtk_event_controller_key_new();
        g_signal_connect(keys, "key-pressed", G_CALLBACK(&Impl::keyPressed), m);
        gtk_widget_add_controller(m->gtk, keys);
        // F10 opens the menu bar from the keyboard: the menus are validated first.
        GtkEventController* menuKey = gtk_event_controller_key_new();
        gtk_event_controller_set_propagation_phase(menuKey, GTK_PHASE_CAPTURE);
        g_signal_connect(menuKey, "key-pressed", G_CALLBACK(&Impl::menuKeyPressed), m);
        gtk_widget_add_controller(m->gtk, menuKey);
        return *m;
    }

    // Brings one window in step. sheetParent is null for an ordinary window; for a sheet it makes
    // the GTK window modal and transient for its parent's.
    void syncWindow(const std::shared_ptr<Window>& window, const std::shared_ptr<Window>& sheetParent) {
        WindowMirror& m = mirrorFor(window);
        GtkWindow* gtk = GTK_WINDOW(m.gtk);
        const char* shownTitle = gtk_window_get_title(gtk);
        if (!shownTitle || window->title() != shownTitle) gtk_window_set_title(gtk, window->title().c_str());
        gtk_window_set_decorated(gtk, !window->isBorderless());
        gtk_window_set_resizable(gtk, (window->styleMask() & kWindowStyleResizable) != 0);
        gtk_window_set_deletable(gtk, (window->styleMask() & kWindowStyleClosable) != 0);
        if (sheetParent) {
            auto& parent = mirrorFor(sheetParent);
            if (gtk_window_get_transient_for(gtk) != GTK_WINDOW(parent.gtk)) gtk_window_set_transient_for(gtk, GTK_WINDOW(parent.gtk));
            gtk_window_set_modal(gtk, TRUE);
        }
        syncMenuBar(m);
        syncToolbar(m, window);
        auto content = window->contentView();
        // The old content goes, taking its widget out of the box, before a new one is made. The
        // new widget is appended and so stands below the menu bar and the toolbar.
        if (m.content && (!content || m.content->view.lock() != content)) m.content.reset();
        if (content && !m.content) {
            m.content = makeView(&m, content, true);
            gtk_box_append(GTK_BOX(m.box), m.content->widget);
        }
        if (m.content) syncView(*m.content, content);
        Size size = window->frame().size();
        // appliedSize is also set when the user resizes, so the size that came from GTK is not
        // sent back to it, which would fight a resize in progress.
        if (!m.appliedSize || *m.appliedSize != size) applySize(m, size);
        if (window->isFullScreen() != static_cast<bool>(gtk_window_is_fullscreen(gtk))) {
            if (window->isFullScreen()) gtk_window_fullscreen(gtk);
            else gtk_window_unfullscreen(gtk);
        }
        // Presented once, after title, bars, content and size are in place, so it does not first
        // appear empty or at the wrong size. Later calls to the front come from update().
        if (!m.shown) {
            m.shown = true;
            gtk_window_present(gtk);
        }
    }

    // A person (or the window manager) resized the window: the model's frame follows, with its did-resize.
    static void contentResized(GtkDrawingArea*, int width, int height, gpointer data) {
        auto* m = static_cast<ViewMirror*>(data);
        auto view = m->view.lock();
        auto window = view ? view->window() : nullptr;
        // A view that is no longer its window's content may still get a last resize; it must not
        // change the window's frame.
        if (!window || !m->window || window->contentView() != view) return;
        // Noted before the frame is set, so that syncWindow finds the two equal and does not give
        // the size back to GTK. When the resize was the echo of applySize, the frame already
        // matches and nothing more is done.
        m->window->appliedSize = Size{double(width), double(height)};
        const Rect& frame = window->frame();
        if (frame.width == width && frame.height == height) return;
        ++m->impl->handled;
        window->setFrame({frame.x, frame.y, double(width), double(height)});
        base::RunLoop::main().wakeUp();
    }

    // The window's size for a content of size: the bars above it come on top.
    static void applySize(WindowMirror& m, Size size) {
        m.appliedSize = size;
        // A window that cannot grow is as large as its content, which is the model's size.
        auto window = m.window.lock();
        if (m.content && window && !(window->styleMask() & kWindowStyleResizable))
            gtk_widget_set_size_request(m.content->widget, static_cast<int>(std::lround(size.width)),
                                        static_cast<int>(std::lround(size.height)));
        // The default size counts the whole window, so the height of the bars is added. On a
        // mapped window it is measured: 640 in all and 600 of content leave 40. Before that, the
        // natural heights of the visible bars are summed, say 25 and 40, and a content of 600 asks
        // for 665.
        int bars = 0;
        if (m.content && gtk_widget_get_mapped(m.gtk)) {
            bars = gtk_widget_get_height(m.gtk) - gtk_widget_get_height(m.content->widget);
        } else {
            for (GtkWidget* bar : {m.menubar, m.toolbar}) {
                if (!bar || !gtk_widget_get_visible(bar)) continue;
                int minimum = 0, natural = 0;
                gtk_widget_measure(bar, GTK_ORIENTATION_VERTICAL, -1, &minimum, &natural, nullptr, nullptr);
                bars += natural;
            }
        }
        gtk_window_set_default_size(GTK_WINDOW(m.gtk), static_cast<int>(std::lround(size.width)),
                                    static_cast<int>(std::lround(size.height)) + std::max(bars, 0));
    }

    static void windowMapped(GtkWidget* widget, gpointer data) {
        auto* m = static_cast<WindowMirror*>(data);
        GdkFrameClock* clock = gtk_widget_get_frame_clock(widget);
        // A window may be mapped again with the same clock or with another. The same one keeps its
        // handler; for another, the handler moves over, so that one clock at a time reports
        // painting.
        if (!clock || clock == m->clock) return;
        if (m->clock) {
            g_signal_handlers_disconnect_by_data(m->clock, m);
            g_object_unref(m->clock);
        }
        m->clock = GDK_FRAME_CLOCK(g_object_ref(clock));
        g_signal_connect(clock, "after-paint", G_CALLBACK(&Impl::windowPainted), m);
    }

    // Once a frame is painted the widgets stand where they were laid out, and the functions that
    // give rectangles begin to answer.
    static void windowPainted(GdkFrameClock*, gpointer data) { static_cast<WindowMirror*>(data)->layoutPending = false; }

    static gboolean closeRequested(GtkWindow*, gpointer data) {
        auto* m = static_cast<WindowMirror*>(data);
        Impl* impl = m->impl;
        if (auto window = m->window.lock()) {
            ++impl->handled;
            (void)window->performClose();  // the delegate may refuse; the window stays then
            base::RunLoop::main().wakeUp();
        }
        // TRUE keeps GTK from destroying the window itself; the mirror owns it and drops it once
        // the model no longer shows the window.
        return TRUE;  // the model hides the window, the mirror follows
    }

    static void activeChanged(GtkWindow* gtk, GParamSpec*, gpointer data) {
        auto* m = static_cast<WindowMirror*>(data);
        auto window = m->window.lock();
        // A window that is key already is left alone, which stops the echo when update() presented
        // it. Losing the focus is not passed on.
        if (!window || !gtk_window_is_active(gtk) || window->isKeyWindow() || !window->isVisible()) return;
        ++m->impl->handled;
        // Recorded before the window is made key, so that the next update() finds nothing to
        // present.
        m->impl->presentedKey = window;
        window->orderFront();
        window->makeKeyWindow();
        window->makeMainWindow();
    }

    static gboolean keyPressed(GtkEventControllerKey*, guint keyval, guint, GdkModifierType state, gpointer data) {
        auto* m = static_cast<WindowMirror*>(data);
        auto window = m->window.lock();
        if (!window) return FALSE;
        Event event = keyEventFrom(keyval, state, window);
        if (event.characters.empty()) return FALSE;  // modifier keys alone
        m->impl->turnIn(std::move(event));
        return TRUE;
    }

    // --- the main menu

    void rebuildMenu(const std::shared_ptr<Menu>& main) {
        // The GMenu object is emptied and kept, since menu bars and the menu button hold on to
        // that very object.
        if (menuModel) g_menu_remove_all(menuModel);
        else menuModel = G_MENU(g_object_ref_sink(g_menu_new()));
        if (!actions) actions = G_SIMPLE_ACTION_GROUP(g_object_ref_sink(g_simple_action_group_new()));
        // The old actions' names follow from the number of entries, so they have to be removed
        // before entries is cleared.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            std::string name = "i" + std::to_string(i);
            g_action_map_remove_action(G_ACTION_MAP(actions), name.c_str());
        }
        entries.clear();
        if (main) fillMenu(menuModel, main);
    }

    // Adds the menu's items to the model, and for each item that can be chosen an entry and an
    // action of the same number. Submenus are filled by recursion into the same list, so numbers
    // run on through the whole tree.
    void fillMenu(GMenu* into, const std::shared_ptr<Menu>& menu) {
        GMenu* section = g_menu_new();
        // GMenu has no separators; lines are drawn between sections. An empty section is dropped,
        // so a separator at the start, at the end or next to another one leaves no stray line. A
        // fresh section is made each time, which is why the last one is released after the loop.
        auto flush = [&] {
            if (g_menu_model_get_n_items(G_MENU_MODEL(section)) > 0) g_menu_append_section(into, nullptr, G_MENU_MODEL(section));
            g_object_unref(section);
            section = g_menu_new();
        };
        for (const auto& item : menu->items()) {
            if (item->isHidden()) continue;
            if (item->isSeparatorItem()) {
                flush();
                continue;
            }
            // An item with a submenu opens it and is not performed, so it gets no entry and no
            // action.
            if (auto sub = item->submenu()) {
                GMenu* child = g_menu_new();
                fillMenu(child, sub);
                g_menu_append_submenu(section, item->title().c_str(), G_MENU_MODEL(child));
                g_object_unref(child);
                continue;
            }
            std::size_t index = entries.size();
            entries.push_back({menu, item});
            std::string name = "i" + std::to_string(index);
            // An item whose state is on (or mixed) shows a check mark: a boolean state of its action.
            GSimpleAction* action = item->state() == ControlState::Off
                                        ? g_simple_action_new(name.c_str(), nullptr)
                                        : g_simple_action_new_stateful(name.c_str(), nullptr, g_variant_new_boolean(TRUE));
            g_signal_connect_data(action, "activate", G_CALLBACK(&Impl::menuActivated),
                                  new std::pair<Impl*, std::size_t>(this, index),
                                  [](gpointer p, GClosure*) { delete static_cast<std::pair<Impl*, std::size_t>*>(p); },
                                  GConnectFlags(0));
            g_action_map_add_action(G_ACTION_MAP(actions), G_ACTION(action));
            // The group holds its own reference to the action by now, and the same goes for menu
            // items and submenus added to a GMenu.
            g_object_unref(action);
            GMenuItem* entry = g_menu_item_new(item->title().c_str(), ("menu." + name).c_str());
            if (guint key = keyvalForKey(item->keyEquivalent())) {
                std::uint64_t flags = item->keyEquivalentModifierMask();
                // A single capital letter as the key means that Shift is held: "S" with the
                // Command mask becomes Ctrl+Shift+S. Without this it would look the same as "s",
                // since keyvalForKey lowers the letter.
                if (item->keyEquivalent().size() == 1 && g_ascii_isupper(item->keyEquivalent()[0])) flags |= kEventModifierFlagShift;
                char* accel = gtk_accelerator_name(key, gdkFromFlags(flags));
                g_menu_item_set_attribute(entry, "accel", "s", accel);
                g_free(accel);
            }
            g_menu_append_item(section, entry);
            g_object_unref(entry);
        }
        flush();
        g_object_unref(section);
    }

    // Validation of the main menu's items (the responder chain, the delegates), shown as the actions' states.
    void validateMenus() {
        auto main = Application::shared().mainMenu();
        if (!main) return;
        // Has a name and a std::function type so that it can call itself for submenus. The main
        // menu's direct items open the menus, so the walk starts at their submenus.
        std::function<void(const std::shared_ptr<Menu>&)> walk = [&](const std::shared_ptr<Menu>& menu) {
            menu->update();
            for (const auto& item : menu->items())
                if (auto sub = item->submenu()) walk(sub);
        };
        for (const auto& item : main->items())
            if (auto sub = item->submenu()) walk(sub);
        mirrorMenuStates();
    }

    // The items' enabled states (as the last validation left them) on their actions.
    void mirrorMenuStates() {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            auto item = entries[i].item.lock();
            std::string name = "i" + std::to_string(i);
            GAction* action = g_action_map_lookup_action(G_ACTION_MAP(actions), name.c_str());
            // An item that has died counts as disabled until the menu is rebuilt. The action is
            // touched only on a change, because this runs in most mirrorings and a set would
            // notify the menu widgets.
            bool enabled = item && item->isEnabled();
            if (action && g_action_get_enabled(action) != enabled) g_simple_action_set_enabled(G_SIMPLE_ACTION(action), enabled);
        }
    }

    // Only F10 matters here, but FALSE is returned for it as well, so the key goes on to the menu
    // bar.
    static gboolean menuKeyPressed(GtkEventControllerKey*, guint keyval, guint, GdkModifierType, gpointer data) {
        if (keyval == GDK_KEY_F10) static_cast<WindowMirror*>(data)->impl->validateMenus();
        return FALSE;  // the menu bar opens as usual
    }

    // The header bar's menus are made when the button first opens them, and again after they change: a
    // popover menu holds widgets for every item of every menu, which a window mostly never shows.
    static void makeMenuPopup(GtkMenuButton* button, gpointer data) {
        gtk_menu_button_set_menu_model(button, G_MENU_MODEL(static_cast<WindowMirror*>(data)->impl->menuModel));
    }

    static void menuBarPressed(GtkGestureClick*, int, double, double, gpointer data) {
        static_cast<WindowMirror*>(data)->impl->validateMenus();
    }

    static void menuActivated(GSimpleAction*, GVariant*, gpointer data) {
        auto& [impl, index] = *static_cast<std::pair<Impl*, std::size_t>*>(data);
        // The number was fixed when the action was made, so it is checked against the present
        // entries before use.
        if (index >= impl->entries.size()) return;
        auto menu = impl->entries[index].menu.lock();
        auto item = impl->entries[index].item.lock();
        if (!menu || !item) return;
        ++impl->handled;
        // Validated again at the last moment, since things may have changed while the menu was
        // open. An item that has become disabled or hidden is not performed, and neither is one
        // that has left its menu, for which the index is negative.
        menu->update();
        if (item->isEnabled() && !item->isHidden()) {
            auto at = menu->indexOfItem(*item);
            if (at >= 0) (void)menu->performActionForItemAtIndex(static_cast<std::size_t>(at));  // unanswered: no error
        }
        base::RunLoop::main().wakeUp();
    }

    // The key equivalents of the main menu as the window's accelerators: a match is the same key event the
    // scripted user sends, so validation and the responder chain decide.
    static gboolean acceleratorFired(GtkWidget*, GVariant*, gpointer data) {
        auto* m = static_cast<WindowMirror*>(data);
        auto window = m->window.lock();
        if (!window) return FALSE;
        GdkEvent* current = gtk_event_controller_get_current_event(m->shortcuts);
        // The event is rebuilt from the key press itself, so an activation that comes from
        // anything else has nothing to send and is refused.
        if (!current || gdk_event_get_event_type(current) != GDK_KEY_PRESS) return FALSE;
        Event event = keyEventFrom(gdk_key_event_get_keyval(current), gdk_event_get_modifier_state(current), window);
        m->impl->turnIn(std::move(event));
        return TRUE;
    }

    void syncMenuBar(WindowMirror& m) {
        // Each window remembers which menu it was built from. The shared signature starts with the
        // main menu's address and is not empty, so a new window, whose own is empty, gets its
        // shortcuts on its first sync.
        if (m.menuSignature == menuSignature) return;
        m.menuSignature = menuSignature;
        if (m.menubar) {
            // The keyboard focus may still be on an item of a closed menu, which goes with the old items.
            GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(m.gtk));
            if (focus && !gtk_widget_is_ancestor(focus, m.box)) gtk_window_set_focus(GTK_WINDOW(m.gtk), nullptr);
            gtk_popover_menu_bar_set_menu_model(GTK_POPOVER_MENU_BAR(m.menubar), G_MENU_MODEL(menuModel));
        }
        if (m.menuButton) gtk_menu_button_set_menu_model(GTK_MENU_BUTTON(m.menuButton), nullptr);  // made again when opened
        auto* controller = GTK_SHORTCUT_CONTROLLER(m.shortcuts);
        // Removes the first shortcut until none is left, so indexes need no care.
        // g_list_model_get_item returns a reference, which is released each time.
        while (g_list_model_get_n_items(G_LIST_MODEL(controller)) > 0) {
            auto* shortcut = static_cast<GtkShortcut*>(g_list_model_get_item(G_LIST_MODEL(controller), 0));
            gtk_shortcut_controller_remove_shortcut(controller, shortcut);
            g_object_unref(shortcut);
        }
        for (const auto& entry : entries) {
            auto item = entry.item.lock();
            if (!item) continue;
            guint key = keyvalForKey(item->keyEquivalent());
            if (!key) continue;
            std::uint64_t flags = item->keyEquivalentModifierMask();
            if (item->keyEquivalent().size() == 1 && g_ascii_isupper(item->keyEquivalent()[0])) flags |= kEventModifierFlagShift;
            // The shortcut takes over the trigger and the action, and the controller takes over
            // the shortcut, so nothing is released here. The callback's data is the window's
            // mirror, which outlives the controller's window.
            GtkShortcut* shortcut = gtk_shortcut_new(gtk_keyval_trigger_new(key, gdkFromFlags(flags)),
                                                     gtk_callback_action_new(&Impl::acceleratorFired, &m, nullptr));
            gtk_shortcut_controller_add_shortcut(controller, shortcut);
        }
    }

    // --- toolbars

    void syncToolbar(WindowMirror& m, const std::shared_ptr<Window>& window) {
        auto toolbar = window->toolbar();
        bool visible = toolbar && toolbar->isVisible();
        gtk_widget_set_visible(m.toolbar, visible);
        if (!visible) return;
        std::string signature;
        for (const auto& item : toolbar->visibleItems()) {
            char id[32];
            std::snprintf(id, sizeof id, "%p|", static_cast<const void*>(item.get()));
            signature += id + item->label() + "|" + item->imageName() + "|";
        }
        if (signature != m.toolbarSignature) {
            m.toolbarSignature = signature;
            toolbar->validateVisibleItems();  // before the items are shown
            while (GtkWidget* child = gtk_widget_get_first_child(m.toolbar)) gtk_box_remove(GTK_BOX(m.toolbar), child);
            for (const auto& item : toolbar->visibleItems()) {
                GtkWidget* widget;
                if (item->itemIdentifier() == kToolbarFlexibleSpaceItemIdentifier) {
                    widget = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
                    gtk_widget_set_hexpand(widget, TRUE);
                } else if (item->itemIdentifier() == kToolbarSpaceItemIdentifier) {
                    widget = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
                    gtk_widget_set_size_request(widget, 16, -1);
                } else {
                    // The item's picture above its label; the picture shows while the item has one.
                    widget = gtk_button_new();
                    gtk_button_set_has_frame(GTK_BUTTON(widget), FALSE);
                    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
                    GtkWidget* picture = gtk_drawing_area_new();
                    gtk_widget_set_halign(picture, GTK_ALIGN_CENTER);
                    gtk_widget_set_visible(picture, FALSE);
                    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(picture), &drawToolbarImage, nullptr, nullptr);
                    gtk_box_append(GTK_BOX(column), picture);
                    gtk_box_append(GTK_BOX(column), gtk_label_new(item->label().c_str()));
                    gtk_button_set_child(GTK_BUTTON(widget), column);
                    // A borrowed pointer: the picture is a descendant of this button and lives as
                    // long as it does.
                    g_object_set_data(G_OBJECT(widget), "zk-picture", picture);
                    if (!item->imageName().empty()) showToolbarImage(picture, Image::named(item->imageName()));
                    // The handler owns this pair and frees it when the signal is disconnected, at
                    // the latest with the button. The item is held weakly, so a button still on
                    // screen does not keep it alive.
                    auto* weak = new std::pair<Impl*, std::weak_ptr<ToolbarItem>>(this, item);
                    g_signal_connect_data(widget, "clicked", G_CALLBACK(&Impl::toolbarClicked), weak,
                                          [](gpointer p, GClosure*) {
                                              delete static_cast<std::pair<Impl*, std::weak_ptr<ToolbarItem>>*>(p);
                                          },
                                          GConnectFlags(0));
                }
                // Used as an identity: toolbarWidget compares it with an item's address and does
                // not follow it.
                g_object_set_data(G_OBJECT(widget), "zk-item", item.get());
                gtk_box_append(GTK_BOX(m.toolbar), widget);
            }
        }
        // Walks the widgets and the items side by side, which works because the strip was built
        // with one widget per item in this order. Spaces are boxes, not buttons, and are passed
        // over.
        GtkWidget* child = gtk_widget_get_first_child(m.toolbar);
        for (const auto& item : toolbar->visibleItems()) {
            if (!child) break;
            if (GTK_IS_BUTTON(child)) {
                auto* picture = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(child), "zk-picture"));
                // Named images were set when the strip was built, and the name is part of the
                // signature. A segmented control's image can change without that, so it is looked
                // up each time.
                if (picture && item->imageName().empty()) showToolbarImage(picture, toolbarImage(*item));
                gtk_widget_set_sensitive(child, item->isEnabled());
                setToolTip(child, item->toolTip());
            }
            child = gtk_widget_get_next_sibling(child);
        }
    }

    static void toolbarClicked(GtkButton*, gpointer data) {
        auto& [impl, weak] = *static_cast<std::pair<Impl*, std::weak_ptr<ToolbarItem>>*>(data);
        auto item = weak.lock();
        auto toolbar = item ? item->toolbar() : nullptr;
        if (!toolbar) return;
        ++impl->handled;
        // Validated before the click, so that an item disabled in the meantime does nothing, and
        // after it, because the action may have changed what is available.
        toolbar->validateVisibleItems();
        if (item->isEnabled()) (void)item->performClick();  // an action nobody answers is no error for a click
        toolbar->validateVisibleItems();
        base::RunLoop::main().wakeUp();
    }

    // --- alerts

    void syncAlert(const std::shared_ptr<Alert>& alert, const std::shared_ptr<Window>& on) {
        auto& slot = alerts[alert.get()];
        // An alert's dialog is built once from its texts and buttons; later calls for the same
        // alert change nothing.
        if (slot && slot->alert.lock() == alert) return;
        slot = std::make_unique<AlertMirror>();
        AlertMirror* m = slot.get();
        m->impl = this;
        m->alert = alert;
        m->dialog = ref(gtk_window_new());
        GtkWindow* dialog = GTK_WINDOW(m->dialog);
        gtk_window_set_title(dialog, alert->messageText().c_str());
        gtk_window_set_modal(dialog, TRUE);
        gtk_window_set_resizable(dialog, FALSE);
        if (on) gtk_window_set_transient_for(dialog, GTK_WINDOW(mirrorFor(on).gtk));
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
        gtk_widget_set_margin_start(box, 16);
        gtk_widget_set_margin_end(box, 16);
        gtk_widget_set_margin_top(box, 16);
        gtk_widget_set_margin_bottom(box, 16);
        GtkWidget* message = gtk_label_new(alert->messageText().c_str());
        gtk_widget_add_css_class(message, "title-4");
        gtk_label_set_wrap(GTK_LABEL(message), TRUE);
        gtk_box_append(GTK_BOX(box), message);
        if (!alert->informativeText().empty()) {
            GtkWidget* informative = gtk_label_new(alert->informativeText().c_str());
            gtk_label_set_wrap(GTK_LABEL(informative), TRUE);
            gtk_box_append(GTK_BOX(box), informative);
        }
        if (alert->hasAccessoryTextField()) {
            m->entry = gtk_entry_new();
            gtk_editable_set_text(GTK_EDITABLE(m->entry), alert->accessoryText()->c_str());
            gtk_box_append(GTK_BOX(box), m->entry);
        }
        GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
        gtk_widget_set_halign(row, GTK_ALIGN_END);
        // The first button stands rightmost, as the desktop orders them.
        for (std::size_t i = alert->buttons().size(); i-- > 0;) {
            const auto& b = alert->buttons()[i];
            GtkWidget* button = gtk_button_new_with_label(b.title.c_str());
            // Carries the model's index, since the order in the row is reversed and says nothing
            // about it.
            g_object_set_data(G_OBJECT(button), "zk-index", GSIZE_TO_POINTER(i));
            g_signal_connect(button, "clicked", G_CALLBACK(&Impl::alertButtonClicked), m);
            if (i == 0) gtk_widget_add_css_class(button, "suggested-action");
            gtk_box_append(GTK_BOX(row), button);
        }
        GtkEventController* buttonsKeys = gtk_event_controller_key_new();
        g_signal_connect(buttonsKeys, "key-pressed", G_CALLBACK(&Impl::alertKey), m);
        // In the capture phase the buttons' keys are seen before the text field or a focused
        // button can use up Return or Escape.
        gtk_event_controller_set_propagation_phase(buttonsKeys, GTK_PHASE_CAPTURE);
        gtk_widget_add_controller(m->dialog, buttonsKeys);
        gtk_box_append(GTK_BOX(box), row);
        gtk_window_set_child(dialog, box);
        g_signal_connect(m->dialog, "close-request", G_CALLBACK(&Impl::alertCloseRequested), m);
        gtk_window_present(dialog);
    }

    // Where the button, the key and the close request meet. A second press on an alert that has
    // been answered is ignored. The typed text is handed over first, so that it is there when the
    // answer is acted on.
    void press(AlertMirror* m, std::size_t index) {
        auto alert = m->alert.lock();
        if (!alert || !alert->isShown()) return;
        if (m->entry) alert->setAccessoryText(gtk_editable_get_text(GTK_EDITABLE(m->entry)));
        ++handled;
        alert->pressButton(index);
        base::RunLoop::main().wakeUp();
    }

    static void alertButtonClicked(GtkButton* button, gpointer data) {
        auto* m = static_cast<AlertMirror*>(data);
        m->impl->press(m, GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(button), "zk-index")));
    }

    static gboolean alertKey(GtkEventControllerKey*, guint keyval, guint, GdkModifierType state, gpointer data) {
        auto* m = static_cast<AlertMirror*>(data);
        auto alert = m->alert.lock();
        // Keys with Ctrl, Alt or Super are left to others; Shift is allowed.
        if (!alert || (state & (GDK_CONTROL_MASK | GDK_ALT_MASK | GDK_SUPER_MASK))) return FALSE;
        std::string characters = charactersForKeyval(keyval);
        for (std::size_t i = 0; i < alert->buttons().size(); ++i) {
            // The test for an empty equivalent is needed: a modifier key alone gives empty
            // characters, which would match a button without a key.
            if (!alert->buttons()[i].keyEquivalent.empty() && alert->buttons()[i].keyEquivalent == characters) {
                m->impl->press(m, i);
                return TRUE;
            }
        }
        return FALSE;
    }

    static gboolean alertCloseRequested(GtkWindow*, gpointer data) {
        auto* m = static_cast<AlertMirror*>(data);
        auto alert = m->alert.lock();
        if (!alert) return TRUE;
        // Closing the dialog counts as pressing the button whose key is Escape. The dialog itself
        // goes when the model no longer shows the alert.
        for (std::size_t i = 0; i < alert->buttons().size(); ++i)
            if (alert->buttons()[i].keyEquivalent == "\x1b") {
                m->impl->press(m, i);
                break;
            }
        return TRUE;  // an alert without a Cancel button stays until a button is pressed
    }

    // --- open and save panels: the desktop's file chooser

    void syncPanel(const std::shared_ptr<SavePanel>& panel) {
        auto& slot = panels[panel.get()];
        // The chooser is set up once from the panel; later changes to the panel are not carried
        // over while it is open.
        if (slot && slot->panel.lock() == panel) return;
        slot = std::make_unique<PanelMirror>();
        PanelMirror* m = slot.get();
        m->panel = panel;
        auto open = std::dynamic_pointer_cast<OpenPanel>(panel);
        // A panel that is not an OpenPanel saves. An open panel asks for a folder only if it takes
        // directories and no files; if it takes both, it is shown as a file chooser.
        GtkFileChooserAction action = !open ? GTK_FILE_CHOOSER_ACTION_SAVE
                                      : open->canChooseDirectories() && !open->canChooseFiles()
                                          ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                          : GTK_FILE_CHOOSER_ACTION_OPEN;
        auto parent = panel->sheetParent();
        if (!parent) parent = Application::shared().mainWindow();
        GtkWindow* transient = nullptr;
        // Looks the parent up without creating a mirror. A parent that is not mirrored leaves the
        // chooser without one.
        if (auto shown = parent ? windows.find(parent.get()) : windows.end(); shown != windows.end())
            transient = GTK_WINDOW(shown->second->gtk);
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
            panel->message().empty() ? panel->kind().c_str() : panel->message().c_str(), transient, action,
            panel->prompt().c_str(), "Cancel");
        m->chooser = GTK_NATIVE_DIALOG(chooser);
        GtkFileChooser* files = GTK_FILE_CHOOSER(chooser);
        if (!panel->directoryURL().empty()) {
            GFile* folder = g_file_new_for_path(panel->directoryURL().c_str());
            (void)gtk_file_chooser_set_current_folder(files, folder, nullptr);  // a missing folder shows the default
            g_object_unref(folder);
        }
        if (!open && !panel->nameFieldStringValue().empty())
            gtk_file_chooser_set_current_name(files, panel->nameFieldStringValue().c_str());
        if (open) gtk_file_chooser_set_select_multiple(files, open->allowsMultipleSelection());
        if (!panel->allowedFileTypes().empty()) {
            GtkFileFilter* filter = gtk_file_filter_new();
            for (const auto& type : panel->allowedFileTypes()) gtk_file_filter_add_suffix(filter, type.c_str());
            gtk_file_chooser_add_filter(files, filter);
            g_object_unref(filter);
        }
        G_GNUC_END_IGNORE_DEPRECATIONS
        gtk_native_dialog_set_modal(m->chooser, TRUE);
        g_signal_connect(m->chooser, "response", G_CALLBACK(&Impl::panelResponse), m);
        gtk_native_dialog_show(m->chooser);
    }

    // Collects the chosen paths and answers the panel. The chooser is destroyed later, when the
    // panel no longer waits and update() erases the mirror.
    static void panelResponse(GtkNativeDialog* dialog, int response, gpointer data) {
        auto* m = static_cast<PanelMirror*>(data);
        auto panel = m->panel.lock();
        if (!panel) return;
        std::vector<std::string> paths;
        if (response == GTK_RESPONSE_ACCEPT) {
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            GListModel* files = gtk_file_chooser_get_files(GTK_FILE_CHOOSER(dialog));
            G_GNUC_END_IGNORE_DEPRECATIONS
            for (guint i = 0; i < g_list_model_get_n_items(files); ++i) {
                auto* file = static_cast<GFile*>(g_list_model_get_item(files, i));
                // g_file_get_path gives null for a file that has no local path. Such files are
                // left out, and if none remains the panel is answered as cancelled even though the
                // user accepted.
                if (char* path = g_file_get_path(file)) {
                    paths.emplace_back(path);
                    g_free(path);
                }
                g_object_unref(file);
            }
            g_object_unref(files);
        }
        if (gRunning) ++gRunning->impl_->handled;
        panel->answer(response == GTK_RESPONSE_ACCEPT && !paths.empty() ? kModalResponseOK : kModalResponseCancel,
                      std::move(paths));
        base::RunLoop::main().wakeUp();
    }

    // --- popovers: a GtkPopover on the positioning view's widget

    ViewMirror* findView(ViewMirror* m, const View* view) {
        if (!m) return nullptr;
        if (m->view.lock().get() == view) return m;
        for (const auto& child : m->children)
            if (auto* found = findView(child.get(), view)) return found;
        return nullptr;
    }

    // Finds a view's mirror by going to its window first. When that window is not mirrored by
    // itself, the popovers' contents are searched, since a popover's window is shown as a
    // GtkPopover.
    ViewMirror* viewMirror(const View& view) const {
        auto window = view.window();
        if (!window) return nullptr;
        for (const auto& [key, mirror] : windows)
            if (mirror->window.lock() == window) return const_cast<Impl*>(this)->findView(mirror->content.get(), &view);
        for (const auto& [key, mirror] : popovers)
            if (auto* found = const_cast<Impl*>(this)->findView(mirror->content.get(), &view)) return found;
        return nullptr;
    }

    void syncPopover(const std::shared_ptr<Popover>& popover) {
        auto anchor = popover->positioningView();
        ViewMirror* anchorMirror = anchor ? viewMirror(*anchor) : nullptr;
        auto& slot = popovers[popover.get()];
        // The GtkPopover is a child of the anchor's widget, so it cannot stay when the anchor has
        // got another widget or is no longer shown. It is then dropped and made anew on the
        // present one.
        if (slot && (slot->popover.lock() != popover || !anchorMirror ||
                     gtk_widget_get_parent(slot->gtk) != anchorMirror->widget))
            slot.reset();
        if (!anchorMirror) return;
        if (!slot) {
            slot = std::make_unique<PopoverMirror>();
            slot->popover = popover;
            slot->gtk = ref(gtk_popover_new());
            gtk_widget_set_parent(slot->gtk, anchorMirror->widget);
            gtk_popover_set_autohide(GTK_POPOVER(slot->gtk), popover->behavior() != PopoverBehavior::ApplicationDefined);
            g_signal_connect(slot->gtk, "closed", G_CALLBACK(&Impl::popoverClosed), slot.get());
        }
        PopoverMirror& m = *slot;
        auto content = popover->contentView();
        // Taken out of the popover before the old mirror is destroyed, so the new content finds
        // the place free.
        if (m.content && m.content->view.lock() != content) {
            gtk_popover_set_child(GTK_POPOVER(m.gtk), nullptr);
            m.content.reset();
        }
        if (content && !m.content) {
            // There is no WindowMirror to give, so views in a popover take no part in the tracking
            // of pending layout.
            m.content = makeView(nullptr, content);
            gtk_popover_set_child(GTK_POPOVER(m.gtk), m.content->widget);
        }
        if (m.content) syncView(*m.content, content);
        Rect r = popover->positioningRect();
        double height = anchor->bounds().height;
        // Flips y as for subviews: in an anchor 40 high, a rectangle at y 10 and 10 high begins 20
        // from the top. An empty rectangle gets a size of 1, so there is something to point to.
        GdkRectangle pointing{static_cast<int>(r.x), static_cast<int>(height - r.y - r.height),
                              std::max(1, static_cast<int>(r.width)), std::max(1, static_cast<int>(r.height))};
        // A new place lays the popover out again: only when it moved.
        GdkRectangle shown;
        if (!gtk_popover_get_pointing_to(GTK_POPOVER(m.gtk), &shown) || shown.x != pointing.x || shown.y != pointing.y ||
            shown.width != pointing.width || shown.height != pointing.height)
            gtk_popover_set_pointing_to(GTK_POPOVER(m.gtk), &pointing);
        GtkPositionType side = GTK_POS_BOTTOM;
        // The models' y grows upwards, so the edge with the largest y is GTK's top.
        switch (popover->preferredEdge()) {
            case RectEdge::MaxY: side = GTK_POS_TOP; break;
            case RectEdge::MinY: side = GTK_POS_BOTTOM; break;
            case RectEdge::MaxX: side = GTK_POS_RIGHT; break;
            case RectEdge::MinX: side = GTK_POS_LEFT; break;
        }
        gtk_popover_set_position(GTK_POPOVER(m.gtk), side);
        if (!gtk_widget_get_visible(m.gtk)) gtk_popover_popup(GTK_POPOVER(m.gtk));
    }

    // Closed by GTK (a click outside a transient popover): the model closes it as its own click-outside would.
    static void popoverClosed(GtkPopover*, gpointer data) {
        auto* m = static_cast<PopoverMirror*>(data);
        auto popover = m->popover.lock();
        // If the model has closed the popover already there is nothing to tell it.
        if (!popover || !popover->isShown()) return;
        if (gRunning) ++gRunning->impl_->handled;
        popover->performClose();
        base::RunLoop::main().wakeUp();
    }

    // --- the whole screen

    void update() {
        ZK_DCHECK_ON_SEQUENCE(sequence);
        // GTK calls made in here can send signals whose handlers call update() again. That inner
        // call returns at once, as it would otherwise change the mirror maps while they are being
        // walked. The guard object resets the flag however the function is left.
        if (updating) return;
        updating = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{updating};
        Application& app = Application::shared();

        // The menus are looked at again only when another main menu is set or a menu's shown part changed.
        auto main = app.mainMenu();
        const std::uint64_t menuChanges = MenuItem::shownChangeCount();
        if (!menuModel || main != signedMenu.lock() || menuChanges != signedChanges) {
            signedMenu = main;
            signedChanges = menuChanges;
            std::string signature = main ? signatureOf(*main) : std::string();
            char id[32];
            std::snprintf(id, sizeof id, "%p", static_cast<const void*>(main.get()));
            signature = id + signature;
            // The change count may move without the menu being different, for example when some
            // pop-up's menu changed. The signature settles it, and a rebuild is spared if the text
            // is the same.
            if (signature != menuSignature || !menuModel) {
                rebuildMenu(main);
                menuSignature = signature;
                validateMenus();
            } else {
                mirrorMenuStates();
            }
        } else {
            mirrorMenuStates();
        }

        // The windows that carry popovers are noted so that the walk below passes them over; their
        // content is put into a GtkPopover by syncPopover.
        std::vector<std::shared_ptr<Popover>> shownPopovers = Popover::shownPopovers();
        std::vector<const Window*> popoverWindows;
        for (const auto& p : shownPopovers)
            if (auto w = p->window()) popoverWindows.push_back(w.get());

        std::vector<const Window*> live;
        std::vector<std::shared_ptr<SavePanel>> waitingPanels;
        std::vector<std::shared_ptr<StatusItem>> statusItems;
        auto visible = app.windows();
        // The toolbars validate after every event the application dispatches, and when the key window changes
        // (what the responder chain reaches changes with it).
        if (auto key = app.keyWindow(); key != validatedForKey.lock()) {
            validatedForKey = key;
            for (const auto& window : visible)
                if (auto toolbar = window->toolbar(); toolbar && toolbar->isVisible()) toolbar->validateVisibleItems();
        }
        // Goes from last to first, so of several new windows the first in the list is presented
        // last.
        for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
            const auto& window = *it;
            if (auto item = std::dynamic_pointer_cast<StatusItem>(window)) {
                statusItems.push_back(item);
                continue;
            }
            if (std::find(popoverWindows.begin(), popoverWindows.end(), window.get()) != popoverWindows.end()) continue;
            if (auto panel = std::dynamic_pointer_cast<SavePanel>(window)) {
                if (panel->awaitsPerson()) waitingPanels.push_back(panel);
                continue;  // scripted answers need no chooser
            }
            // Hidden windows are not put in live, so their GTK windows are destroyed below and
            // built again from the models when the application is shown.
            if (app.isHidden() && window->canHide()) continue;
            syncWindow(window, nullptr);
            live.push_back(window.get());
            if (auto sheet = window->attachedSheetWindow()) {
                if (auto panel = std::dynamic_pointer_cast<SavePanel>(sheet)) {
                    if (panel->awaitsPerson()) waitingPanels.push_back(panel);
                } else {
                    syncWindow(sheet, window);
                    live.push_back(sheet.get());
                }
            }
        }
        // A sheet is kept as well, because it was added to live next to its window. erase returns
        // the next position, so the loop does not step past an element.
        for (auto it = windows.begin(); it != windows.end();) {
            if (std::find(live.begin(), live.end(), it->first) == live.end() || it->second->window.expired())
                it = windows.erase(it);
            else
                ++it;
        }

        // The key window in front (a person's choice of window comes back through is-active).
        auto key = app.keyWindow();
        // Noted as presented even when the window has no mirror, so this runs once for each change
        // of key window and does not steal the focus at each mirroring.
        if (key && key != presentedKey.lock()) {
            presentedKey = key;
            if (auto found = windows.find(key.get()); found != windows.end()) gtk_window_present(GTK_WINDOW(found->second->gtk));
        }

        // Alerts: application-modal ones and sheets.
        std::vector<std::pair<std::shared_ptr<Alert>, std::shared_ptr<Window>>> shownAlerts;
        for (const auto& alert : app.modalAlerts())
            if (alert->isShown()) shownAlerts.emplace_back(alert, app.keyWindow() ? app.keyWindow() : app.mainWindow());
        for (const auto& window : visible)
            if (auto sheet = window->attachedSheet(); sheet && sheet->isShown()) shownAlerts.emplace_back(sheet, window);
        for (auto it = alerts.begin(); it != alerts.end();) {
            bool still = std::any_of(shownAlerts.begin(), shownAlerts.end(),
                                     [&](const auto& a) { return a.first.get() == it->first; });
            if (!still || it->second->alert.expired()) it = alerts.erase(it);
            else ++it;
        }
        for (const auto& [alert, on] : shownAlerts) {
            // A parent is passed on only if it has a mirror; syncAlert would otherwise have
            // mirrorFor create one for a window that is not on the screen.
            auto parent = on && windows.contains(on.get()) ? on : nullptr;
            syncAlert(alert, parent);
        }

        // Erasing comes before syncing here, as it does for alerts and popovers, so a new panel is
        // not set beside a chooser that is already over.
        for (auto it = panels.begin(); it != panels.end();) {
            bool still = std::any_of(waitingPanels.begin(), waitingPanels.end(),
                                     [&](const auto& p) { return p.get() == it->first; });
            if (!still || it->second->panel.expired()) it = panels.erase(it);
            else ++it;
        }
        for (const auto& panel : waitingPanels) syncPanel(panel);

        for (auto it = popovers.begin(); it != popovers.end();) {
            bool still = std::any_of(shownPopovers.begin(), shownPopovers.end(),
                                     [&](const auto& p) { return p.get() == it->first; });
            if (!still || it->second->popover.expired()) it = popovers.erase(it);
            else ++it;
        }
        for (const auto& popover : shownPopovers) syncPopover(popover);

        // The tray shows one status item: the first collected, which is the last in the
        // application's list. Null tells it that there is none.
        if (tray) tray->update(statusItems.empty() ? nullptr : statusItems.front());
    }
};

namespace {
// The module's maker, registered as the module loads.
const bool kRegistered = (registerDesktopBackend([]() -> std::unique_ptr<Backend> { return DesktopBackend::open(); }), true);
}  // namespace

DesktopBackend::DesktopBackend() : impl_(std::make_unique<Impl>()) {}

// Gives null when a backend is running or GTK finds no display. The wait host is installed before
// the tray is made and gRunning is set last, when everything is in place.
std::unique_ptr<DesktopBackend> DesktopBackend::open() {
    ZK_DCHECK_MAIN_THREAD();
    if (gRunning) return nullptr;  // one backend holds the display at a time
    // The windows' application id (their X11 class, their Wayland app id) is the program's name, which the
    // desktop entry's StartupWMClass names.
    if (!g_get_prgname()) {
        if (const auto* name = base::Bundle::main()->objectForInfoDictionaryKey("CFBundleExecutable").asString())
            g_set_prgname(name->c_str());
    }
    if (!gtk_init_check()) return nullptr;
    // A selectable label that gets the focus (a window's first focus may go to one) keeps its text unselected.
    g_object_set(gtk_settings_get_default(), "gtk-label-select-on-focus", FALSE, nullptr);
    auto backend = std::unique_ptr<DesktopBackend>(new DesktopBackend);
    Impl& d = *backend->impl_;
    // The callback refers to Impl, whose address stays the same when the backend's unique_ptr is
    // moved to the caller. The host must be taken from the run loop before Impl is gone.
    d.host = std::make_shared<MainContextHost>(d.handled, [&d] { d.update(); });
    base::RunLoop::main().setWaitHost(d.host);
    d.tray = std::make_unique<StatusNotifierItem>([&d](const std::shared_ptr<View>& view) {
        // Counts the activation even when click() finds the view in no window, so the loop still
        // sees that something came in.
        ++d.handled;
        d.click(view);
    });
    gRunning = backend.get();
    return backend;
}

DesktopBackend* DesktopBackend::running() { return gRunning; }

// The run loop lets go of the host first, since the host refers to the counter and to Impl. It is
// detached only if it is still the one installed, so that a host set by someone else stays.
DesktopBackend::~DesktopBackend() {
    if (gRunning == this) gRunning = nullptr;
    auto& loop = base::RunLoop::main();
    if (loop.waitHost() == impl_->host) loop.setWaitHost(nullptr);
    impl_.reset();
    // Let GTK finish the windows' destruction.
    while (g_main_context_iteration(g_main_context_default(), FALSE)) {
    }
}

void DesktopBackend::update() { impl_->update(); }

// Providers are asked in the order they were added, and only when a view's widget is made; views
// that are already mirrored keep the widget they have.
void DesktopBackend::addWidgetProvider(WidgetProvider provider) { providers().push_back(std::move(provider)); }

// The window stays owned by its mirror, so the pointer is good until a later mirroring drops it.
// Null means that the window has not been mirrored or is no longer shown.
void* DesktopBackend::nativeWindow(const Window& window) const {
    auto it = impl_->windows.find(&window);
    return it == impl_->windows.end() ? nullptr : it->second->gtk;
}

void* DesktopBackend::nativeWidget(const View& view) const {
    auto* m = impl_->viewMirror(view);
    return m ? m->widget : nullptr;
}

std::uint64_t DesktopBackend::x11Window(const Window& window) const {
    return x11WindowOf(static_cast<GtkWidget*>(nativeWindow(window)));
}

std::optional<Rect> DesktopBackend::rectInNativeWindow(const View& view) const {
    auto* m = impl_->viewMirror(view);
    auto window = view.window();
    auto* gtk = window ? static_cast<GtkWidget*>(nativeWindow(*window)) : nullptr;
    // Gives no answer rather than an old one: after a change of layout the positions are right
    // again only once a frame has been painted. Views in a popover have no window mirror and get
    // no answer either.
    if (!m || !gtk || !gtk_widget_get_mapped(m->widget) || !m->window || m->window->layoutPending) return std::nullopt;
    graphene_rect_t bounds;
    if (!gtk_widget_compute_bounds(m->widget, gtk, &bounds) || bounds.size.width <= 0) return std::nullopt;
    double dx = 0, dy = 0;
    // The surface can be larger than the window's widget, with room for shadows around it. An
    // origin of 10, 20 and an offset of 26, 23 give 36, 43 in the surface.
    gtk_native_get_surface_transform(GTK_NATIVE(gtk), &dx, &dy);
    return Rect{bounds.origin.x + dx, bounds.origin.y + dy, bounds.size.width, bounds.size.height};
}

namespace {

// The same calculation for a widget that belongs to no view, such as a toolbar button. A null
// widget is accepted, so toolbarWidget's result can be passed on unchecked.
std::optional<Rect> boundsIn(GtkWidget* widget, GtkWidget* window) {
    if (!widget || !gtk_widget_get_mapped(widget)) return std::nullopt;
    graphene_rect_t bounds;
    if (!gtk_widget_compute_bounds(widget, window, &bounds) || bounds.size.width <= 0) return std::nullopt;
    double dx = 0, dy = 0;
    gtk_native_get_surface_transform(GTK_NATIVE(window), &dx, &dy);
    return Rect{bounds.origin.x + dx, bounds.origin.y + dy, bounds.size.width, bounds.size.height};
}

GtkWidget* toolbarWidget(GtkWidget* toolbar, const Window& window, std::string_view identifier) {
    auto bar = window.toolbar();
    auto item = bar ? bar->itemWithIdentifier(identifier) : nullptr;
    if (!toolbar || !item) return nullptr;
    // Compares the address stored when the strip was built, so an item the toolbar has but the
    // strip does not show is not found.
    for (GtkWidget* child = gtk_widget_get_first_child(toolbar); child; child = gtk_widget_get_next_sibling(child))
        if (g_object_get_data(G_OBJECT(child), "zk-item") == item.get()) return child;
    return nullptr;
}

}  // namespace

std::optional<Rect> DesktopBackend::toolbarItemRect(const Window& window, std::string_view identifier) const {
    auto it = impl_->windows.find(&window);
    if (it == impl_->windows.end() || it->second->layoutPending) return std::nullopt;
    return boundsIn(toolbarWidget(it->second->toolbar, window, identifier), it->second->gtk);
}

// Answers from the button's sensitivity in GTK, not from the model, so it tells what the user sees
// since the last mirroring.
bool DesktopBackend::isToolbarItemEnabled(const Window& window, std::string_view identifier) const {
    auto it = impl_->windows.find(&window);
    if (it == impl_->windows.end()) return false;
    GtkWidget* widget = toolbarWidget(it->second->toolbar, window, identifier);
    return widget && gtk_widget_get_sensitive(widget);
}

// Finds the item by its number in entries and reads the action of that name. Hidden items,
// separators and items with a submenu have no entry and give nothing.
std::optional<DesktopBackend::MenuItemLook> DesktopBackend::menuItemLook(const MenuItem& item) const {
    for (std::size_t i = 0; i < impl_->entries.size(); ++i) {
        if (impl_->entries[i].item.lock().get() != &item) continue;
        std::string name = "i" + std::to_string(i);
        GAction* action = g_action_map_lookup_action(G_ACTION_MAP(impl_->actions), name.c_str());
        if (!action) return std::nullopt;
        MenuItemLook look;
        look.enabled = g_action_get_enabled(action);
        // fillMenu gives an action a state only when the item is on or mixed, so no state means no
        // check mark.
        if (GVariant* state = g_action_get_state(action)) {
            look.checked = g_variant_get_boolean(state);
            g_variant_unref(state);
        }
        return look;
    }
    return std::nullopt;
}

std::optional<Rect> DesktopBackend::menuBarRect(const Window& window) const {
    auto it = impl_->windows.find(&window);
    if (it == impl_->windows.end()) return std::nullopt;
    // Stands for either form of the menus: the bar, or the button in the header bar of a window
    // that cannot be resized. Untitled windows have neither.
    GtkWidget* bar = it->second->menubar ? it->second->menubar : it->second->menuButton;
    if (!bar || it->second->layoutPending || !gtk_widget_get_mapped(bar)) return std::nullopt;
    graphene_rect_t bounds;
    if (!gtk_widget_compute_bounds(bar, it->second->gtk, &bounds) || bounds.size.height <= 0) return std::nullopt;
    double dx = 0, dy = 0;
    gtk_native_get_surface_transform(GTK_NATIVE(it->second->gtk), &dx, &dy);
    return Rect{bounds.origin.x + dx, bounds.origin.y + dy, bounds.size.width, bounds.size.height};
}

// True once the button has been opened and its popover made; syncMenuBar takes it away again when
// the menus change.
bool DesktopBackend::hasHeaderMenus(const Window& window) const {
    auto it = impl_->windows.find(&window);
    if (it == impl_->windows.end() || !it->second->menuButton) return false;
    return gtk_menu_button_get_popover(GTK_MENU_BUTTON(it->second->menuButton)) != nullptr;
}

// Mapped alone is not enough: the first layout must have been painted too, so that positions can
// be asked for right afterwards.
bool DesktopBackend::isMapped(const Window& window) const {
    auto it = impl_->windows.find(&window);
    return it != impl_->windows.end() && gtk_widget_get_mapped(it->second->gtk) && !it->second->layoutPending;
}

bool DesktopBackend::isActive(const Window& window) const {
    auto* gtk = static_cast<GtkWidget*>(nativeWindow(window));
    return gtk && gtk_window_is_active(GTK_WINDOW(gtk));
}

bool DesktopBackend::isMapped(const Alert& alert) const {
    auto it = impl_->alerts.find(&alert);
    return it != impl_->alerts.end() && gtk_widget_get_mapped(it->second->dialog);
}

std::uint64_t DesktopBackend::x11Window(const Alert& alert) const {
    auto it = impl_->alerts.find(&alert);
    return it == impl_->alerts.end() ? 0 : x11WindowOf(it->second->dialog);
}

bool DesktopBackend::showsChooser(const SavePanel& panel) const {
    auto it = impl_->panels.find(&panel);
    return it != impl_->panels.end() && gtk_native_dialog_get_visible(it->second->chooser);
}

bool DesktopBackend::showsPopover(const Popover& popover) const {
    auto it = impl_->popovers.find(&popover);
    return it != impl_->popovers.end() && gtk_widget_get_mapped(it->second->gtk);
}

// Grows with each thing the user does, sometimes by more than one, so compare two readings and do
// not take the difference as a number of actions.
std::uint64_t DesktopBackend::handledEvents() const { return impl_->handled.load(); }

bool DesktopBackend::trayRegistered() const { return impl_->tray && impl_->tray->isRegistered(); }

}  // namespace ui
