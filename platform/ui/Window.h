#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/SequenceChecker.h"
#include "ui/Color.h"
#include "ui/Event.h"
#include "ui/Rect.h"
#include "ui/Responder.h"
#include "ui/WindowDelegate.h"

namespace ui {

class Alert;
class Toolbar;
class View;
class WindowController;

inline constexpr std::string_view kWindowWillCloseNotification = "WindowWillCloseNotification";
inline constexpr std::string_view kWindowDidBecomeKeyNotification = "WindowDidBecomeKeyNotification";
inline constexpr std::string_view kWindowDidResignKeyNotification = "WindowDidResignKeyNotification";
inline constexpr std::string_view kWindowDidBecomeMainNotification = "WindowDidBecomeMainNotification";
inline constexpr std::string_view kWindowDidResignMainNotification = "WindowDidResignMainNotification";
inline constexpr std::string_view kWindowDidMoveNotification = "WindowDidMoveNotification";
inline constexpr std::string_view kWindowDidResizeNotification = "WindowDidResizeNotification";
inline constexpr std::string_view kWindowDidMiniaturizeNotification = "WindowDidMiniaturizeNotification";
inline constexpr std::string_view kWindowDidDeminiaturizeNotification = "WindowDidDeminiaturizeNotification";
inline constexpr std::string_view kWindowWillEnterFullScreenNotification = "WindowWillEnterFullScreenNotification";
inline constexpr std::string_view kWindowDidEnterFullScreenNotification = "WindowDidEnterFullScreenNotification";
inline constexpr std::string_view kWindowWillExitFullScreenNotification = "WindowWillExitFullScreenNotification";
inline constexpr std::string_view kWindowDidExitFullScreenNotification = "WindowDidExitFullScreenNotification";

// Style mask bits.
inline constexpr std::uint64_t kWindowStyleBorderless = 0;
inline constexpr std::uint64_t kWindowStyleTitled = 1 << 0;
inline constexpr std::uint64_t kWindowStyleClosable = 1 << 1;
inline constexpr std::uint64_t kWindowStyleMiniaturizable = 1 << 2;
inline constexpr std::uint64_t kWindowStyleResizable = 1 << 3;
inline constexpr std::uint64_t kWindowStyleFullScreen = 1 << 14;
inline constexpr std::uint64_t kWindowStyleStandard =
    kWindowStyleTitled | kWindowStyleClosable | kWindowStyleMiniaturizable | kWindowStyleResizable;

enum class WindowOrderingMode { Below = -1, Out = 0, Above = 1 };

// How the window animates as it appears and goes (a look only; the headless backend keeps it).
enum class WindowAnimationBehavior { Default, None, DocumentWindow, UtilityWindow, AlertPanel };

// Collection behaviour bits.
inline constexpr std::uint64_t kWindowCollectionBehaviorCanJoinAllSpaces = 1 << 0;
inline constexpr std::uint64_t kWindowCollectionBehaviorMoveToActiveSpace = 1 << 1;

// A window as a person would see it: title, frame, level, visibility and place in the z-order, key and
// main state, content view, sheets. Subclasses override canBecomeKeyWindow and sendEvent. Main thread only.
class Window : public Responder, public std::enable_shared_from_this<Window> {
public:
    static std::shared_ptr<Window> make(std::string title = {}, Rect frame = {},
                                        std::uint64_t styleMask = kWindowStyleStandard);
    // Subclasses are made with std::make_shared and then registered (made windows are registered by make).
    Window(std::string title, Rect frame, std::uint64_t styleMask);
    void registerWithApplication();
    ~Window() override;

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    const Rect& frame() const { return frame_; }
    // Moves or resizes (did-move / did-resize to the delegate and the centre) and saves the frame under the
    // autosave name.
    void setFrame(const Rect& frame);
    void setFrameOrigin(Point origin) { setFrame({origin.x, origin.y, frame_.width, frame_.height}); }
    // The content area is the whole frame here: resizes it, keeping the origin.
    void setContentSize(Size size) { setFrame({frame_.x, frame_.y, size.width, size.height}); }
    // Places the window in the middle of the main screen's visible frame.
    void center();
    std::uint64_t styleMask() const { return styleMask_; }
    void setStyleMask(std::uint64_t mask) { styleMask_ = mask; }
    bool isBorderless() const { return (styleMask_ & kWindowStyleTitled) == 0; }
    std::int64_t level() const { return level_; }
    void setLevel(std::int64_t level);
    // Opacity of the whole window, 0 to 1.
    double alphaValue() const { return alpha_; }
    // A direct change ends a running fade.
    void setAlphaValue(double alpha) {
        alpha_ = alpha;
        alphaAnimations_.clear();
    }
    // As the views' animators: inside an animation group the alpha animates for the group's duration; the
    // model value is set at once, the presentation value moves on the (virtual) clock.
    class Animator {
    public:
        explicit Animator(Window& window) : window_(window) {}
        void setAlphaValue(double alpha);

    private:
        Window& window_;
    };
    Animator animator() { return Animator(*this); }
    bool isAnimating() const { return !alphaAnimations_.empty(); }
    double presentationAlphaValue() const;
    // AnimationContext is the only caller: the group's animations of this window end.
    void endAnimationsOfGroup(std::uint64_t group);
    std::uint64_t collectionBehavior() const { return collectionBehavior_; }
    void setCollectionBehavior(std::uint64_t behavior) { collectionBehavior_ = behavior; }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    const Color& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& color) { backgroundColor_ = color; }
    // Whether a person can move it, and whether dragging its background moves it.
    bool isMovable() const { return movable_; }
    void setMovable(bool movable) { movable_ = movable; }
    bool isMovableByWindowBackground() const { return movableByBackground_; }
    void setMovableByWindowBackground(bool movable) { movableByBackground_ = movable; }
    // Windows that stay when the application hides.
    bool canHide() const { return canHide_; }
    void setCanHide(bool canHide) { canHide_ = canHide; }
    WindowAnimationBehavior animationBehavior() const { return animationBehavior_; }
    void setAnimationBehavior(WindowAnimationBehavior behavior) { animationBehavior_ = behavior; }

    // The frame is kept in the user defaults under "Window Frame <name>" as "x y width height".
    bool setFrameAutosaveName(std::string name);
    const std::string& frameAutosaveName() const { return autosaveName_; }
    // Takes the frame saved under name; false when none is saved.
    bool setFrameUsingName(const std::string& name);
    void saveFrameUsingName(const std::string& name) const;

    void setDelegate(const std::shared_ptr<WindowDelegate>& delegate) { delegate_ = delegate; }  // weakly
    std::shared_ptr<WindowDelegate> delegate() const { return delegate_.lock(); }
    // The controller that manages the window (set by WindowController); none for a window without one.
    std::shared_ptr<WindowController> windowController() const { return windowController_.lock(); }
    void setWindowController(const std::weak_ptr<WindowController>& controller) { windowController_ = controller; }

    void setToolbar(const std::shared_ptr<Toolbar>& toolbar);
    std::shared_ptr<Toolbar> toolbar() const { return toolbar_; }

    void setContentView(const std::shared_ptr<View>& view);
    std::shared_ptr<View> contentView() const { return contentView_; }
    std::shared_ptr<Responder> firstResponder() const { return firstResponder_.lock(); }
    // Asks the old first responder to resign and the new one to accept; none makes the window itself first.
    bool makeFirstResponder(const std::shared_ptr<Responder>& responder);

    // Borderless windows cannot become key unless a subclass says so.
    virtual bool canBecomeKeyWindow() const { return !isBorderless(); }
    virtual bool canBecomeMainWindow() const { return !isBorderless(); }

    bool isVisible() const { return visible_; }
    bool isKeyWindow() const;
    bool isMainWindow() const;
    // Shows the window in front of the others of its level.
    void orderFront();
    void orderBack();
    // Shows it in front and makes it the key and main window (when it can be).
    void makeKeyAndOrderFront();
    void makeKeyWindow();
    void makeMainWindow();
    // Places the window just above or below other (front or back of its level when other is none or not
    // shown), or hides it (Out).
    void orderWindow(WindowOrderingMode mode, const std::shared_ptr<Window>& other);
    // Hides it; the frontmost remaining window that can become key becomes key and main.
    void orderOut();
    // As the close button: asks the delegate, then closes. Answers whether it closed.
    bool performClose();
    // Closes without asking: the delegate's will-close, "will close", then hidden.
    virtual void close();

    void miniaturize();
    void deminiaturize();
    bool isMiniaturized() const { return miniaturized_; }
    // Toggles between the frame and the visible frame of the main screen.
    void zoom();
    bool isZoomed() const { return zoomedFrom_.has_value(); }
    // Enters or leaves full screen, with will/did notifications either way.
    void toggleFullScreen();
    bool isFullScreen() const { return (styleMask_ & kWindowStyleFullScreen) != 0; }

    // Alert sheets: the window keeps its sheet until the sheet goes away.
    std::shared_ptr<Alert> attachedSheet() const { return sheet_; }
    void setAttachedSheet(const std::shared_ptr<Alert>& sheet) { sheet_ = sheet; }
    // Window sheets (panels and custom sheets): shown on this window until endSheet. A sheet begun while
    // another is shown waits for it.
    void beginSheet(const std::shared_ptr<Window>& sheet, std::function<void(std::int64_t)> completion = {});
    void endSheet(const std::shared_ptr<Window>& sheet, std::int64_t returnCode = kModalResponseStopCode);
    std::shared_ptr<Window> attachedSheetWindow() const;
    std::shared_ptr<Window> sheetParent() const { return sheetParent_.lock(); }
    static constexpr std::int64_t kModalResponseStopCode = -1000;

    // Event dispatch for this window: keys to the first responder, mouse events to the view under the
    // pointer; mouse moves update the tracking areas.
    virtual void sendEvent(const Event& event);
    // Key equivalents of the views (buttons), front to back.
    virtual bool performKeyEquivalent(const Event& event);

    // One line for the screen; panels describe themselves.
    virtual std::string describe() const;

protected:
    std::shared_ptr<Responder> naturalNextResponder() const override { return nullptr; }

private:
    void post(std::string_view name);
    void insertInOrder(std::ptrdiff_t index);
    void becomeKey();
    void becomeMain();
    void showNextSheet();
    void updateTracking(const Event& event);

    base::SequenceChecker sequence_;  // main thread only
    std::string title_;
    std::string identifier_;
    Rect frame_;
    std::uint64_t styleMask_;
    std::int64_t level_ = 0;
    bool opaque_ = true;
    double alpha_ = 1;
    struct AlphaAnimation {
        std::uint64_t group;
        double start;
        double duration;
        double from;
        double to;
    };
    std::vector<AlphaAnimation> alphaAnimations_;
    std::uint64_t collectionBehavior_ = 0;
    Color backgroundColor_{0.93, 0.93, 0.93, 1};
    bool movable_ = true;
    bool movableByBackground_ = false;
    bool canHide_ = true;
    WindowAnimationBehavior animationBehavior_ = WindowAnimationBehavior::Default;
    bool visible_ = false;
    bool miniaturized_ = false;
    std::optional<Rect> zoomedFrom_;
    std::optional<Rect> fullScreenFrom_;
    std::string autosaveName_;
    std::weak_ptr<WindowDelegate> delegate_;
    std::weak_ptr<WindowController> windowController_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Toolbar> toolbar_;
    std::weak_ptr<Responder> firstResponder_;
    std::shared_ptr<Alert> sheet_;
    struct PendingSheet {
        std::shared_ptr<Window> sheet;
        std::function<void(std::int64_t)> completion;
    };
    std::vector<PendingSheet> sheets_;  // the first is shown
    std::weak_ptr<Window> sheetParent_;
    std::vector<std::pair<std::weak_ptr<View>, std::uint64_t>> hovered_;  // tracking areas holding the pointer
};

}  // namespace ui
