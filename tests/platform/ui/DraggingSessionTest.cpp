/*
 * Checks the life of a dragging session as its source hears it, and the stack behind the current
 * cursor. A session becomes current in begin() and ends through endAt() or through the start of
 * another one. Once it has ended, further moves and ends have no effect.
 */
#include "ui/DraggingSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/Cursor.h"
#include "ui/TableView.h"

namespace ui {
namespace {

class Source : public DraggingSource {
public:
    // Allows copying only within the application, so the result of endAt() depends on the context
    // passed to it.
    std::uint64_t sourceOperationMask(DraggingSession&, DraggingContext context) override {
        return context == DraggingContext::WithinApplication ? kDragOperationCopy : kDragOperationNone;
    }
    void draggingSessionMovedToPoint(DraggingSession&, Point point) override { heard.push_back("moved " + text(point)); }
    void draggingSessionEndedAtPoint(DraggingSession&, Point point, std::uint64_t operation) override {
        heard.push_back("ended " + text(point) + " " + std::to_string(operation));
    }
    // The casts keep decimals out of the log: std::to_string would turn 10.0 into "10.000000".
    static std::string text(Point p) { return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)); }
    std::vector<std::string> heard;
};

TEST(DraggingSessionTest, TheSourceHearsMovesAndTheEndOnce) {
    auto source = std::make_shared<Source>();
    DraggingItem item{{}, "picture", {1, 2, 3, 4}};
    auto session = DraggingSession::begin({item}, Event::mouse(EventType::LeftMouseDown, {5, 6}, nullptr), source);
    EXPECT_EQ(DraggingSession::current(), session);
    EXPECT_TRUE(session->animatesToStartingPositionsOnCancelOrFail());
    EXPECT_EQ(session->items().front().imageName, "picture");
    session->moveTo({10, 20});
    EXPECT_EQ(session->endAt({30, 40}, DraggingContext::WithinApplication), kDragOperationCopy);
    EXPECT_TRUE(session->hasEnded());
    EXPECT_FALSE(DraggingSession::current());
    session->moveTo({50, 50});
    EXPECT_EQ(session->endAt({50, 50}), 0u);
    // The 1 is the copy operation that endAt() returned. The later move and end at 50,50 left no
    // trace.
    EXPECT_EQ(source->heard, (std::vector<std::string>{"moved 10,20", "ended 30,40 1"}));

    // A new session ends the one before; a gone source hears nothing.
    auto first = DraggingSession::begin({}, {}, source);
    auto second = DraggingSession::begin({}, {}, nullptr);
    EXPECT_TRUE(first->hasEnded());
    EXPECT_EQ(second->endAt({0, 0}), 0u);
    // Still the two entries from above: a session ended by its successor reports nothing, though
    // its source is alive.
    EXPECT_EQ(source->heard.size(), 2u);
}

TEST(DraggingSessionTest, CursorStack) {
    // The stack is shared by the process, so the test empties it before it counts on the arrow.
    Cursor::resetStack();
    EXPECT_EQ(Cursor::current(), Cursor::arrow());
    Cursor::closedHand().push();
    Cursor::pointingHand().push();
    EXPECT_EQ(Cursor::current(), Cursor::pointingHand());
    Cursor::pop();
    EXPECT_EQ(Cursor::current(), Cursor::closedHand());
    EXPECT_EQ(Cursor::pushedCursors().size(), 1u);
    Cursor::pop();
    Cursor::pop();  // an empty stack stays empty
    EXPECT_EQ(Cursor::current(), Cursor::arrow());
}

}  // namespace
}  // namespace ui
