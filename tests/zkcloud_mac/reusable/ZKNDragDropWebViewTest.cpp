/*
 * Runs drags of grid rows from press to drop against a scripted page and checks what the web view
 * asks of that page. A press is put to the page's script first; if it agrees, the view remembers
 * the row under the point and starts a dragging session. When the session ends, the row under the
 * drop point is compared with the remembered one, and a different row, or none, makes the view run
 * the page's tear-off script with the screen point. The application and the cursor stack are
 * process-wide, so the fixture resets both before and after each test.
 */
#include "reusable/ZKNDragDropWebView.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "reusable/ColorView.h"
#include "support/RunLoopPump.h"
#include "ui/Application.h"
#include "ui/Cursor.h"
#include "ui/DraggingSession.h"
#include "ui/TableView.h"
#include "ui/Window.h"
#include "web/DOMNode.h"
#include "web/Frame.h"
#include "web/PageModel.h"
#include "zkw/ZKWWebUIDelegate.h"

namespace {

constexpr const char* kModel = "transaction-grid";
constexpr const char* kTearOff = "zkw.embeddedController.tearOffTransaction(";

// A grid page: two rows of a table, the first with a link inside its cell, laid out in bands of the view
// 40 points high from the top (y 0-39 the link of row 1, 40-79 row 1's cell, 80-119 row 2's cell, the rest
// the page's body). The page answers checkGridClick() with `gridAnswer`.
class ZKNDragDropWebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::reset();
        ui::Cursor::resetStack();
        auto document = web::DOMNode::make("#document");
        auto html = web::DOMNode::make("HTML", document);
        body = web::DOMNode::make("BODY", html);
        auto table = web::DOMNode::make("TABLE", body);
        auto tbody = web::DOMNode::make("TBODY", table);
        row1 = web::DOMNode::make("TR", tbody);
        auto cell1 = web::DOMNode::make("TD", row1);
        link = web::DOMNode::make("SPAN", web::DOMNode::make("A", cell1));
        row2 = web::DOMNode::make("TR", tbody);
        auto cell2 = web::DOMNode::make("TD", row2);
        bands = {link, cell1, cell2};
        // The page is built when a load names this model in its meta tag, so model is null until
        // then. A later load with the same name replaces model, and tearOffs() then reads the
        // newer page.
        registration = web::PageModel::registerNamed(kModel, [this] {
            auto page = std::make_shared<web::PageModel>();
            // Only the grid question gets a result here. Tear-off calls return nothing, but the
            // page still lists them in evaluatedScripts(). gridAnswer is read at each call, so a
            // test can change it between presses.
            page->setScriptHandler([this](web::PageModel&, std::string_view script) -> std::optional<web::ScriptResult> {
                if (script == ZKNDragDropWebView::kCheckGridClickScript) return web::ScriptResult(web::ScriptValue(gridAnswer));
                return std::nullopt;
            });
            page->setNodeAtPoint([this](ui::Point point) -> std::shared_ptr<web::DOMNode> {
                // This check must come before the cast, because a negative value has no valid
                // unsigned index. Inside the view, y = 90 gives 90 / 40 = band 2, row 2's cell,
                // while y = 300 gives 7, past the list, and so the body.
                if (point.x < 0 || point.y < 0 || point.x > 800 || point.y > 600) return nullptr;
                const auto band = static_cast<std::size_t>(point.y / 40);
                return band < bands.size() ? bands[band] : body;
            });
            model = page;
            return page;
        });
        view = ZKNDragDropWebView::make({0, 0, 800, 600});
        window->setContentView(view);
        view->loadHTMLString(std::string("<html><head><meta name=\"zk-page-model\" content=\"") + kModel +
                                 "\"></head><body><table><tr><td><a><span>Invoice 12</span></a></td></tr></table></body></html>",
                             net::URL::parse("https://app.zelkara-online.example/app/"));
        // The load finishes on the run loop. model is waited for as well, because tearOffs()
        // dereferences it.
        ASSERT_TRUE(zktest::pumpUntil([this] { return model && !view->isLoading(); }));
    }
    void TearDown() override {
        view->close();
        window->close();
        ui::Cursor::resetStack();
        ui::Application::reset();
    }

    // The page's tear-off calls, in order.
    std::vector<std::string> tearOffs() const {
        std::vector<std::string> calls;
        for (const auto& script : model->evaluatedScripts())
            if (script.starts_with(kTearOff)) calls.push_back(script);
        return calls;
    }

    // The origin is away from (0, 0) so that screen and window points differ. A drop that skipped
    // the conversion would land on the wrong band.
    std::shared_ptr<ui::Window> window = ui::Window::make("Company", {100, 200, 800, 600});
    std::shared_ptr<ZKNDragDropWebView> view;
    std::shared_ptr<web::PageModel> model;
    web::PageModel::Registration registration;
    std::string gridAnswer = "true";
    std::shared_ptr<web::DOMNode> body, row1, row2, link;
    std::vector<std::shared_ptr<web::DOMNode>> bands;
};

TEST_F(ZKNDragDropWebViewTest, APressThePageRefusesStartsNoDrag) {
    // Only the word true lets the drag start; an empty answer, yes and 1 all count as a refusal. A
    // refusal must also clear the dragging flag, which is why it is set before each press.
    for (const char* answer : {"false", "", "yes", "1", "undefined"}) {
        SCOPED_TRACE(answer);
        gridAnswer = answer;
        view->setIsDragging(true);  // left over from an earlier drag
        view->createDragSessionAtPoint({10, 50});
        EXPECT_FALSE(view->isDragging());
        EXPECT_FALSE(ui::DraggingSession::current());
        EXPECT_TRUE(ui::Cursor::pushedCursors().empty());
    }
    gridAnswer = "TRUE";  // any case
    view->createDragSessionAtPoint({10, 50});
    EXPECT_TRUE(view->isDragging());
    EXPECT_TRUE(ui::DraggingSession::current());
}

TEST_F(ZKNDragDropWebViewTest, ADragCarriesThePictureAndTheClosedHand) {
    // The web engine asks the user-interface delegate which drags the point allows; that starts the drag.
    auto delegate = std::make_shared<ZKWWebUIDelegate>();
    view->setUIDelegate(delegate);
    EXPECT_EQ(view->dragSourceActionMask({200, 50}), web::kDragSourceActionAny);
    auto session = ui::DraggingSession::current();
    ASSERT_TRUE(session);
    EXPECT_TRUE(view->isDragging());
    EXPECT_EQ(view->startRowNode(), row1);
    ASSERT_EQ(session->items().size(), 1u);
    const auto& item = session->items().front();
    EXPECT_EQ(item.imageName, "txn_drag");
    EXPECT_TRUE(item.pasteboardItem.empty());
    // The picture is placed relative to the press at (200, 50): 200 - 15 = 185 and 50 - 60 = -10.
    EXPECT_EQ(item.draggingFrame, (ui::Rect{185, -10, 120, 75}));
    EXPECT_EQ(session->event().type, ui::EventType::LeftMouseDown);
    EXPECT_EQ(session->event().clickCount, 1);
    EXPECT_EQ(session->event().modifierFlags, 0u);
    EXPECT_EQ(session->event().locationInWindow, (ui::Point{200, 50}));
    EXPECT_GT(session->event().timestamp, 0);
    EXPECT_FALSE(session->animatesToStartingPositionsOnCancelOrFail());
    EXPECT_EQ(session->source(), view);
    EXPECT_EQ(ui::Cursor::current(), ui::Cursor::closedHand());

    session->moveTo({400, 400});
    // The start pushed one closed hand and the move has pushed another. Both must be gone after
    // the end, or the arrow would not be current again.
    EXPECT_EQ(ui::Cursor::pushedCursors().size(), 2u);
    EXPECT_EQ(ui::Cursor::current(), ui::Cursor::closedHand());
    EXPECT_FALSE(view->ignoreModifierKeys(*session));
    // No destination may take the drag, in the application or outside it.
    for (auto context : {ui::DraggingContext::WithinApplication, ui::DraggingContext::OutsideApplication})
        EXPECT_EQ(view->sourceOperationMask(*session, context), ui::kDragOperationNone);
    // The screen point (110, 290) is (10, 90) in the window, on row 2. The result is still no
    // operation, because the tear-off runs through the page and not through a drop target.
    EXPECT_EQ(session->endAt({110, 290}), ui::kDragOperationNone);
    EXPECT_EQ(ui::Cursor::current(), ui::Cursor::arrow());
    EXPECT_TRUE(view->isDragging());  // the web container clears it
}

TEST_F(ZKNDragDropWebViewTest, TheDropPointDecidesTheTearOff) {
    struct Case {
        const char* name;
        ui::Point press;  // in the view
        ui::Point drop;   // on the screen; the window's origin is (100, 200)
        const char* tearOff;
    };
    // Drops are converted by taking off the window's origin: (110, 210) becomes (10, 10), the link
    // of row 1, so a press on that row's cell counts as unmoved. (300, 500) becomes (200, 300),
    // the body, and (1500, 1200.5) falls outside the view, where there is no node. The script gets
    // the unconverted screen point with six decimals.
    const Case cases[] = {
        {"back on the starting row, on its link", {10, 50}, {110, 210}, nullptr},
        {"back on the starting row, from its link", {10, 10}, {110, 250}, nullptr},
        {"on the other row", {10, 50}, {110, 290}, "zkw.embeddedController.tearOffTransaction(110.000000, 290.000000);"},
        {"on the page outside the grid", {10, 90}, {300, 500}, "zkw.embeddedController.tearOffTransaction(300.000000, 500.000000);"},
        {"outside the window", {10, 50}, {1500, 1200.5}, "zkw.embeddedController.tearOffTransaction(1500.000000, 1200.500000);"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The page keeps its scripts across the cases, so each case compares with the count from
        // before its own press.
        const auto before = tearOffs().size();
        view->createDragSessionAtPoint(c.press);
        auto session = ui::DraggingSession::current();
        ASSERT_TRUE(session);
        (void)session->endAt(c.drop);
        const auto calls = tearOffs();
        if (!c.tearOff) {
            EXPECT_EQ(calls.size(), before);
        } else {
            ASSERT_EQ(calls.size(), before + 1);
            EXPECT_EQ(calls.back(), c.tearOff);
        }
    }
}

TEST_F(ZKNDragDropWebViewTest, ANestedPressDragsItsWholeRowAndAPageWithoutRowsItsTopNode) {
    view->createDragSessionAtPoint({10, 10});  // the link inside row 1's cell
    EXPECT_EQ(view->startRowNode(), row1);
    view->createDragSessionAtPoint({10, 90});
    EXPECT_EQ(view->startRowNode(), row2);
    // No row above the node: the walk ends at the document.
    view->createDragSessionAtPoint({10, 300});
    ASSERT_TRUE(view->startRowNode());
    EXPECT_EQ(view->startRowNode()->nodeName(), "#document");
    // Outside the view the page has no node at all, so there is nothing to walk up from and the
    // result is null, not the document.
    EXPECT_EQ(view->rowNodeAtPoint({900, 900}), nullptr);
}

TEST_F(ZKNDragDropWebViewTest, WithoutAWindowTheDropIsAtTheOrigin) {
    auto loose = ZKNDragDropWebView::make({0, 0, 800, 600});
    loose->loadHTMLString(std::string("<html><head><meta name=\"zk-page-model\" content=\"") + kModel + "\"></head></html>",
                          net::URL::parse("https://app.zelkara-online.example/app/"));
    ASSERT_TRUE(zktest::pumpUntil([&] { return !loose->isLoading(); }));
    loose->createDragSessionAtPoint({10, 10});  // row 1, as is the origin
    auto session = ui::DraggingSession::current();
    ASSERT_TRUE(session);
    (void)session->endAt({900, 900});
    // Without a window the drop counts as (0, 0), which is on row 1 like the press, so nothing is
    // torn off. Had (900, 900) been used as it is, no row would have been found and a call would
    // appear here. model is the loose view's page by now, so this reads the right list.
    EXPECT_TRUE(tearOffs().empty());
    loose->close();
}

TEST_F(ZKNDragDropWebViewTest, TheFocusRingIsTheSuperviewsWhenItHasOne) {
    view->showFocusRing(true);  // the window's content view: nothing to forward to
    auto frame = ColorView::make({0, 0, 800, 600});
    frame->addSubview(view);
    view->showFocusRing(true);
    EXPECT_TRUE(frame->isShowingFocusRing());
    view->showFocusRing(false);
    EXPECT_FALSE(frame->isShowingFocusRing());
    // A superview that is no ColorView has no ring to show. The request must end there and must
    // not reach the earlier superview.
    auto plain = ui::View::make({0, 0, 800, 600});
    plain->addSubview(view);
    view->showFocusRing(true);
    EXPECT_FALSE(frame->isShowingFocusRing());
}

}  // namespace
