/*
 * Keeps a tree of views and the geometry, layers, drawing, hit testing and animated values that go
 * with it. Parents hold their children in subviews_ and children point back weakly, so the upward
 * walks follow superview() until it is empty. A frame is in the superview's bounds coordinates,
 * and a step up adds the frame origin and subtracts the bounds origin; display, hitTest,
 * visibleRect and the point conversions rest on that rule. addSubview and removeFromSuperview keep
 * layers and window pointers in step with the tree. The animator sets the final value at once and
 * leaves a record from which the presentation getters compute the value on the way.
 */
#include "ui/View.h"

#include <algorithm>

#include "base/Clock.h"
#include "base/Error.h"
#include "base/NotificationCenter.h"
#include "ui/AnimationContext.h"
#include "ui/Layer.h"
#include "ui/Window.h"

namespace ui {

// A view has to be owned by a shared_ptr, because hitTest, removeFromSuperview and others call
// shared_from_this.
std::shared_ptr<View> View::make(Rect frame) { return std::make_shared<View>(frame); }

// The layer exists from the start, wanted or not, so the layer tree follows the view tree even
// before layer backing is turned on.
View::View(Rect frame) : frame_(frame), bounds_{0, 0, frame.width, frame.height}, layer_(Layer::make()) {}
View::~View() = default;

void View::setFrame(const Rect& frame) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    bool resized = frame.width != frame_.width || frame.height != frame_.height;
    const Size old{frame_.width, frame_.height};
    frame_ = frame;
    if (resized) {
        // Only the size follows the frame; a bounds origin set earlier stays. This must come
        // before the subview loop, because resizeWithOldSuperviewSize reads the new size from
        // these bounds.
        bounds_.width = frame.width;
        bounds_.height = frame.height;
    }
    needsDisplay_ = true;
    updateTrackingAreas();
    if (resized && autoresizesSubviews_) {
        const auto subviews = subviews_;  // a subview's resize may change the list
        for (const auto& view : subviews) view->resizeWithOldSuperviewSize(old);
    }
}

namespace {

// Shares delta among the flexible parts of one axis (leading margin, size, trailing margin), in
// proportion to their lengths, or equally when those are all zero.
void stretch(double delta, bool flexLead, bool flexSize, bool flexTrail, double& lead, double& size, double trail) {
    const int count = int(flexLead) + int(flexSize) + int(flexTrail);
    if (count == 0 || delta == 0) return;
    // With lead 20, size 60, trail 20, a flexible size and trail, and delta 40, total is 80: size
    // gains 30 and becomes 90, lead stays 20, and the remaining 10 falls to the trailing margin,
    // which is not stored.
    const double total = (flexLead ? std::max(lead, 0.0) : 0) + (flexSize ? std::max(size, 0.0) : 0) +
                         (flexTrail ? std::max(trail, 0.0) : 0);
    // A negative length, such as the trailing margin of a view that sticks out of its superview,
    // counts as zero and takes no share.
    auto share = [&](double length) { return total > 0 ? delta * std::max(length, 0.0) / total : delta / count; };
    const double leadShare = flexLead ? share(lead) : 0;
    const double sizeShare = flexSize ? share(size) : 0;
    lead += leadShare;
    // Shrinking by more than the view has left stops at zero instead of giving a negative size.
    size = std::max(size + sizeShare, 0.0);
}

}  // namespace

void View::resizeWithOldSuperviewSize(Size oldSuperviewSize) {
    auto parent = superview();
    if (!parent || autoresizingMask_ == kViewNotSizable) return;
    const Size now{parent->bounds().width, parent->bounds().height};
    Rect frame = frame_;
    stretch(now.width - oldSuperviewSize.width, autoresizingMask_ & kViewMinXMargin, autoresizingMask_ & kViewWidthSizable,
            autoresizingMask_ & kViewMaxXMargin, frame.x, frame.width, oldSuperviewSize.width - frame.x - frame.width);
    stretch(now.height - oldSuperviewSize.height, autoresizingMask_ & kViewMinYMargin, autoresizingMask_ & kViewHeightSizable,
            autoresizingMask_ & kViewMaxYMargin, frame.y, frame.height, oldSuperviewSize.height - frame.y - frame.height);
    // A frame that comes out the same is not set again, which spares a redraw and a pass over the
    // subviews.
    if (frame != frame_) setFrame(frame);
}

std::shared_ptr<Window> View::window() const { return window_.lock(); }

void View::addSubview(const std::shared_ptr<View>& view) { addSubview(view, WindowOrderingPosition::Above, nullptr); }

void View::addSubview(const std::shared_ptr<View>& view, WindowOrderingPosition place, const std::shared_ptr<View>& other) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (!view || view.get() == this) return;
    // A cycle would make the upward walks endless and let the views keep each other alive.
    if (isDescendantOf(*view)) throw base::InternalInconsistency("A view cannot hold its own ancestor.");
    // This comes before the search for other: if the view is already a subview here, taking it out
    // shifts the positions.
    view->removeFromSuperview();
    auto it = other ? std::find(subviews_.begin(), subviews_.end(), other) : subviews_.end();
    // When other is missing or not a subview, Above means the end of the list, which is the front,
    // and Below the start. In the list A, B, placing a view above A gives index 1 and the order A,
    // view, B.
    if (it == subviews_.end()) it = place == WindowOrderingPosition::Above ? subviews_.end() : subviews_.begin();
    else if (place == WindowOrderingPosition::Above) ++it;
    // Taken as a number before the insert, which invalidates the iterator; the sublayer then goes
    // in at the same index.
    const auto index = static_cast<std::size_t>(it - subviews_.begin());
    subviews_.insert(it, view);
    layer_->insertSublayer(view->layer_, index);
    // Set before the window, so viewDidMoveToWindow already finds the new superview.
    view->superview_ = weak_from_this();
    view->setWindowForHierarchy(window());
}

void View::removeFromSuperview() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto parent = superview();
    if (!parent) return;
    // The parent's list may hold the last reference, so this one keeps the view alive until the
    // end of the call.
    auto self = shared_from_this();
    std::erase(parent->subviews_, self);
    layer_->removeFromSuperlayer();
    superview_.reset();
    setWindowForHierarchy(nullptr);
}

bool View::isLayerBacked() const {
    for (const View* v = this; v; v = v->superview().get())
        if (v->wantsLayer_) return true;
    return false;
}

std::shared_ptr<Layer> View::layer() const { return isLayerBacked() ? layer_ : nullptr; }

void View::setLayer(const std::shared_ptr<Layer>& layer) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (!layer || layer == layer_) return;
    auto old = layer_;
    auto parent = old->superlayer();
    std::size_t index = 0;
    if (parent) {
        // The place among the siblings is noted while the old layer is still there, so that the
        // new one can take it over.
        const auto& siblings = parent->sublayers();
        index = static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), old) - siblings.begin());
    }
    // Loops over a copy, so moving a sublayer cannot disturb the iteration.
    for (const auto& sub : std::vector(old->sublayers())) layer->addSublayer(sub);
    old->removeFromSuperlayer();
    if (parent) parent->insertSublayer(layer, index);
    layer_ = layer;
}

bool View::isDescendantOf(const View& ancestor) const {
    for (const View* v = this; v; v = v->superview().get())
        if (v == &ancestor) return true;
    return false;
}

void View::setWindowForHierarchy(const std::shared_ptr<Window>& window) {
    bool changed = window_.lock() != window;
    window_ = window;
    // Subviews go first, so the whole subtree has its new window when viewDidMoveToWindow runs.
    // Moving a view between superviews of one window passes through removeFromSuperview, so the
    // hook runs twice, first with no window.
    for (const auto& sub : subviews_) sub->setWindowForHierarchy(window);
    if (changed) viewDidMoveToWindow();
}

void View::setHidden(bool hidden) {
    hidden_ = hidden;
    needsDisplay_ = true;
}

bool View::isHiddenOrHasHiddenAncestor() const {
    for (const View* v = this; v; v = v->superview().get())
        if (v->hidden_) return true;
    return false;
}

void View::display(GraphicsContext& context) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (hidden_) return;
    // The caller has placed the origin at the frame's corner; after this shift the bounds origin
    // lands there. The last line undoes it, so the caller's translation comes back unchanged.
    context.translate(-bounds_.x, -bounds_.y);
    viewWillDraw();
    context.saveGState();  // what drawRect turns or leaves in the path stays with it
    drawRect(context, bounds_);
    context.restoreGState();
    needsDisplay_ = false;
    // First to last, so later subviews are drawn over earlier ones. The copy keeps the loop valid
    // if drawing changes the list.
    for (const auto& sub : std::vector(subviews_)) {
        if (sub->isHidden()) continue;
        context.translate(sub->frame_.x, sub->frame_.y);
        sub->display(context);
        context.translate(-sub->frame_.x, -sub->frame_.y);
    }
    context.translate(bounds_.x, bounds_.y);
}

void View::drawRect(GraphicsContext&, const Rect&) {}

std::shared_ptr<View> View::hitTest(Point point) {
    // The frame is tested before the subviews, so a part of a subview outside this frame cannot be
    // hit.
    if (hidden_ || !frame_.contains(point)) return nullptr;
    // With the frame at (10, 10) and the bounds origin at (0, 50), the point (20, 30) becomes (10,
    // 70).
    Point local{point.x - frame_.x + bounds_.x, point.y - frame_.y + bounds_.y};
    // Last to first, the reverse of drawing, so the view in front wins.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
        if (auto hit = (*it)->hitTest(local)) return hit;
    return shared_from_this();
}

Point View::convertPointToWindow(Point p) const {
    for (const View* v = this; v; v = v->superview().get()) {
        p.x += v->frame_.x - v->bounds_.x;
        p.y += v->frame_.y - v->bounds_.y;
    }
    return p;
}

Point View::convertPointFromWindow(Point p) const {
    // The conversion only shifts, so subtracting where the local (0, 0) lands reverses it.
    Point origin = convertPointToWindow({0, 0});
    return {p.x - origin.x, p.y - origin.y};
}

Rect View::frameInWindow() const {
    // Starting from the bounds origin cancels this view's own bounds offset, leaving the corner of
    // its frame.
    Point origin = convertPointToWindow({bounds_.x, bounds_.y});
    return {origin.x, origin.y, frame_.width, frame_.height};
}

Point View::centerInWindow() const {
    Rect r = frameInWindow();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

std::uint64_t View::addTrackingArea(const Rect& rect, std::uint64_t options, base::Dictionary userInfo) {
    // Identifiers are not reused after a removal, but they are unique only within one view; Window
    // pairs them with the view.
    std::uint64_t id = nextTrackingId_++;
    trackingAreas_.push_back({id, rect, options, std::move(userInfo)});
    return id;
}

void View::setBounds(const Rect& bounds) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (bounds == bounds_) return;
    bounds_ = bounds;
    needsDisplay_ = true;
    // Posted last, so observers read the new bounds.
    if (postsBoundsChanged_)
        base::NotificationCenter::defaultCenter().post(kViewBoundsDidChangeNotification, shared_from_this());
}

Rect View::visibleRect() const {
    // Intersect the bounds with each ancestor's bounds, carried into this view's coordinates.
    Rect visible = bounds_;
    Point offset{0, 0};  // this view's bounds origin in the ancestor's bounds coordinates, minus the origin
    const View* child = this;
    for (const View* v = superview().get(); v; child = v, v = v->superview().get()) {
        offset.x += child->frame_.x - child->bounds_.x;
        offset.y += child->frame_.y - child->bounds_.y;
        // A view with frame y -30 and bounds origin 0, in a parent whose bounds run from 0 to 100,
        // has offset -30, so the clip runs from 30 to 130 in its own coordinates.
        const Rect clip{v->bounds_.x - offset.x, v->bounds_.y - offset.y, v->bounds_.width, v->bounds_.height};
        visible = visible.intersection(clip);
        if (visible.isEmpty()) return {};
    }
    return visible;
}

void View::removeTrackingArea(std::uint64_t identifier) {
    std::erase_if(trackingAreas_, [&](const auto& a) { return a.identifier == identifier; });
}

void View::Animator::setAlphaValue(double alpha) {
    // Read before the new record is added: a fade from 1 to 0 caught halfway shows 0.5, and a fade
    // back to 1 starts from there without a jump.
    double from = view_.presentationAlphaValue();
    Animation a{};
    a.group = AnimationContext::beginAnimation(view_, a.duration);
    a.start = base::Clock::now().timeIntervalSince1970();
    a.fromAlpha = from;
    a.toAlpha = alpha;
    view_.animations_.push_back(a);
    view_.alpha_ = alpha;
}

void View::Animator::setFrame(const Rect& frame) {
    Rect from = view_.presentationFrame();
    Animation a{};
    a.group = AnimationContext::beginAnimation(view_, a.duration);
    a.start = base::Clock::now().timeIntervalSince1970();
    a.fromFrame = from;
    a.toFrame = frame;
    view_.animations_.push_back(a);
    // The model frame changes now, so subviews are laid out for the final size while
    // presentationFrame still moves.
    view_.setFrame(frame);
}

void View::Animator::setFrameOrigin(Point origin) {
    setFrame({origin.x, origin.y, view_.frame_.width, view_.frame_.height});
}

void View::endAnimationsOfGroup(std::uint64_t group) {
    std::erase_if(animations_, [&](const auto& a) { return a.group == group; });
}

bool View::isAnimating() const { return !animations_.empty(); }

namespace {
double mix(double a, double b, double t) { return a + (b - a) * t; }
}  // namespace

double View::presentationAlphaValue() const {
    // The newest alpha animation wins; records without toAlpha belong to frame animations and are
    // passed over.
    for (auto it = animations_.rbegin(); it != animations_.rend(); ++it)
        if (it->toAlpha) return mix(*it->fromAlpha, *it->toAlpha, AnimationContext::progress(it->start, it->duration));
    return alpha_;
}

Rect View::presentationFrame() const {
    for (auto it = animations_.rbegin(); it != animations_.rend(); ++it)
        if (it->toFrame) {
            double t = AnimationContext::progress(it->start, it->duration);
            const Rect &a = *it->fromFrame, &b = *it->toFrame;
            return {mix(a.x, b.x, t), mix(a.y, b.y, t), mix(a.width, b.width, t), mix(a.height, b.height, t)};
        }
    return frame_;
}

bool View::performKeyEquivalent(const Event& event) {
    if (hidden_) return false;
    // A copy, since the action of a key equivalent may add or remove subviews.
    for (const auto& sub : std::vector(subviews_))
        if (sub->performKeyEquivalent(event)) return true;
    return false;
}

std::string View::describe() const {
    std::string out = "View " + formatRect(frame_);
    if (!identifier_.empty()) out += " #" + identifier_;
    return out;
}

std::string View::describeTree(int indent) const {
    if (hidden_) return {};
    std::string out = std::string(static_cast<std::size_t>(indent), ' ') + describe() + "\n";
    for (const auto& sub : subviews_) out += sub->describeTree(indent + 2);
    return out;
}

std::shared_ptr<Responder> View::naturalNextResponder() const {
    if (auto parent = superview()) return parent;
    // Only the content view leads on to the window; the root of a detached tree ends the chain.
    if (auto win = window(); win && win->contentView().get() == this) return win;
    return nullptr;
}

}  // namespace ui
