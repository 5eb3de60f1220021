/*
 * Runs scripted drags through one shared slot that holds the session under way. Beginning a drag
 * fills the slot, moves are passed on to the source, and ending empties the slot before the source
 * is asked anything.
 */
#include "base/SequenceChecker.h"
#include "ui/DraggingSession.h"

namespace ui {
namespace {

std::shared_ptr<DraggingSession>& running() {
    static std::shared_ptr<DraggingSession> session;
    return session;
}

}  // namespace

std::shared_ptr<DraggingSession> DraggingSession::begin(std::vector<DraggingItem> items, Event event,
                                                        const std::shared_ptr<DraggingSource>& source) {
    auto session = std::make_shared<DraggingSession>();
    session->items_ = std::move(items);
    session->event_ = std::move(event);
    session->source_ = source;
    // The replaced session is only marked ended: its source is not told, and later moveTo and
    // endAt calls on it do nothing.
    if (auto previous = running()) previous->ended_ = true;
    running() = session;
    return session;
}

std::shared_ptr<DraggingSession> DraggingSession::current() { return running(); }

void DraggingSession::moveTo(Point screenPoint) {
    ZK_DCHECK_MAIN_THREAD();
    if (ended_) return;
    if (auto source = source_.lock()) source->draggingSessionMovedToPoint(*this, screenPoint);
}

std::uint64_t DraggingSession::endAt(Point screenPoint, DraggingContext context) {
    ZK_DCHECK_MAIN_THREAD();
    if (ended_) return 0;
    // Set before the source is called, so an endAt from inside its callbacks returns 0 instead of
    // ending twice.
    ended_ = true;
    auto self = running();  // kept while the source hears the end
    if (self.get() == this) running().reset();
    auto source = source_.lock();
    const std::uint64_t operation = source ? source->sourceOperationMask(*this, context) : 0;
    if (source) source->draggingSessionEndedAtPoint(*this, screenPoint, operation);
    return operation;
}

}  // namespace ui
