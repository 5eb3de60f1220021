#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Value.h"
#include "ui/Event.h"
#include "ui/Rect.h"

namespace ui {

class DraggingSession;

// Where a drag may end: inside this application or anywhere else.
enum class DraggingContext { OutsideApplication = 0, WithinApplication = 1 };

// One dragged thing: what it writes to the drag pasteboard, its picture (an image name of the
// application) and the picture's frame in the source view.
struct DraggingItem {
    base::Dictionary pasteboardItem;
    std::string imageName;
    Rect draggingFrame;
};

// The source of a drag session; every answer but the operation mask is optional.
class DraggingSource {
public:
    virtual ~DraggingSource() = default;
    virtual std::uint64_t sourceOperationMask(DraggingSession& session, DraggingContext context) = 0;
    virtual void draggingSessionMovedToPoint(DraggingSession& session, Point screenPoint) { (void)session, (void)screenPoint; }
    virtual void draggingSessionEndedAtPoint(DraggingSession& session, Point screenPoint, std::uint64_t operation) {
        (void)session, (void)screenPoint, (void)operation;
    }
    virtual bool ignoreModifierKeys(DraggingSession& session) { (void)session; return false; }
};

// A drag under way, begun with its items, the mouse-down event that starts it and its source (held
// weakly). The person moving and dropping it is scripted: moveTo and endAt tell the source, and the
// operation done is the one the source allows in the context (no destination takes a drop of nothing).
// Only one session runs at a time; current() is it. Main thread only.
class DraggingSession {
public:
    static std::shared_ptr<DraggingSession> begin(std::vector<DraggingItem> items, Event event,
                                                  const std::shared_ptr<DraggingSource>& source);
    // The session under way, none after it ended.
    static std::shared_ptr<DraggingSession> current();

    const std::vector<DraggingItem>& items() const { return items_; }
    const Event& event() const { return event_; }
    std::shared_ptr<DraggingSource> source() const { return source_.lock(); }
    bool animatesToStartingPositionsOnCancelOrFail() const { return animates_; }
    void setAnimatesToStartingPositionsOnCancelOrFail(bool animates) { animates_ = animates; }
    bool hasEnded() const { return ended_; }

    void moveTo(Point screenPoint);
    // Ends the drag at the point, in the given context; answers the operation done.
    std::uint64_t endAt(Point screenPoint, DraggingContext context = DraggingContext::OutsideApplication);

private:
    std::vector<DraggingItem> items_;
    Event event_;
    std::weak_ptr<DraggingSource> source_;
    bool animates_ = true;
    bool ended_ = false;
};

}  // namespace ui
