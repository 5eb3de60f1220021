/*
 * Shows, prints and closes PDF windows and checks window visibility, the recorded print requests
 * and the document's file on disk. The controllers share one busy flag: it is up while a print
 * runs and makes further show and print requests fall away, whichever window they come from. The
 * running handler is the tests' way into that moment, as it is called while printDocument() is
 * still on the stack. The last test goes through the company, which makes windows by the factory
 * set in SetUp() and keeps them by identifier.
 */
#include "zkw/ZKNPDFWindowController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Files.h"
#include "sys/PDFView.h"
#include "sys/PrintOperation.h"
#include "ui/Window.h"
#include "uiNavigation/ZKNCompanyControllerServices.h"
#include "webContainerTestSupport.h"

namespace zkwtest {
namespace {

const base::Data kDocument = base::Data::fromString("%PDF-1.4 statement");

class ZKNPDFWindowControllerTest : public WebContainerTest {
protected:
    void SetUp() override {
        WebContainerTest::SetUp();
        sys::PrintOperation::clearRecordedRequests();
        // Lets the company make PDF windows; the cast gives the lambda the sub-window interface as
        // its return type.
        ZKNCompanyControllerServices::update([](ZKNCompanyControllerServices& company) {
            company.makePDFWindowController = [] {
                return std::static_pointer_cast<ZKNSubWindowControllerInterface>(ZKNPDFWindowController::make());
            };
        });
    }
    void TearDown() override {
        // The handler goes first, since it refers to locals of a test that has already ended.
        sys::PrintOperation::setRunningHandler({});
        sys::PrintOperation::clearRecordedRequests();
        for (auto& window : pdfWindows) window->close();
        pdfWindows.clear();
        WebContainerTest::TearDown();
    }
    // Windows made here are closed in TearDown(), so a test need not do so, even when an assertion
    // ends it early.
    std::shared_ptr<ZKNPDFWindowController> pdfWindow(const base::Data& document = kDocument) {
        auto window = ZKNPDFWindowController::make();
        window->setPDFDocument(document);
        pdfWindows.push_back(window);
        return window;
    }
    // Reads the text back from the file the view was given; an unreadable file gives an empty
    // string.
    static std::string shownText(const ZKNPDFWindowController& window) {
        auto read = base::Files::readFile(window.pdfView()->documentPath());
        return read ? read->toString() : std::string();
    }

    std::vector<std::shared_ptr<ZKNPDFWindowController>> pdfWindows;
};

TEST_F(ZKNPDFWindowControllerTest, ShowsAndPrintsItsDocument) {
    // Without document data both calls do nothing: no window appears and no print request is
    // recorded.
    auto empty = pdfWindow(base::Data());
    empty->showDocument();
    empty->printDocument();
    EXPECT_FALSE(empty->window()->isVisible());
    EXPECT_TRUE(sys::PrintOperation::recordedRequests().empty());

    auto shown = pdfWindow();
    shown->showDocument();
    EXPECT_TRUE(shown->window()->isVisible());
    EXPECT_TRUE(shown->window()->isKeyWindow());
    EXPECT_EQ(shownText(*shown), "%PDF-1.4 statement");
    EXPECT_FALSE(ZKNPDFWindowController::isBusy());

    auto printed = pdfWindow();
    printed->printDocument();
    EXPECT_TRUE(printed->window()->isKeyWindow());
    ASSERT_EQ(sys::PrintOperation::recordedRequests().size(), 1u);
    const auto& request = sys::PrintOperation::recordedRequests().front();
    EXPECT_EQ(request.source, "pdf: " + printed->pdfView()->documentPath());
    EXPECT_TRUE(request.autoRotates);
    EXPECT_FALSE(request.scalesPages);
    EXPECT_FALSE(ZKNPDFWindowController::isBusy());

    // The document's file goes with the window.
    const std::string file = printed->pdfView()->documentPath();
    EXPECT_TRUE(base::Files::exists(file));
    printed->close();
    EXPECT_FALSE(base::Files::exists(file));
}

TEST_F(ZKNPDFWindowControllerTest, RequestsWhilePrintingAreDropped) {
    auto first = pdfWindow();
    auto second = pdfWindow();
    int during = 0;
    bool busyWhilePrinting = false;
    sys::PrintOperation::setRunningHandler([&](const sys::PrintOperation::Request&) {
        // Counts entries: had the nested print requests below been taken, the handler would have
        // been entered again and during would exceed 1.
        ++during;
        busyWhilePrinting = ZKNPDFWindowController::isBusy();
        first->printDocument();   // the same window again
        second->printDocument();  // or another one
        second->showDocument();
    });
    first->printDocument();
    EXPECT_EQ(during, 1);
    EXPECT_TRUE(busyWhilePrinting);
    EXPECT_EQ(sys::PrintOperation::recordedRequests().size(), 1u);
    EXPECT_FALSE(second->window()->isVisible());
    // Once printing returned, the next request is taken.
    sys::PrintOperation::setRunningHandler({});
    second->printDocument();
    EXPECT_EQ(sys::PrintOperation::recordedRequests().size(), 2u);
}

TEST_F(ZKNPDFWindowControllerTest, ANewPDFWindowClearsTheBusyFlag) {
    auto first = pdfWindow();
    std::shared_ptr<ZKNPDFWindowController> made;
    sys::PrintOperation::setRunningHandler([&](const sys::PrintOperation::Request&) {
        // make() lowers the flag for all controllers, even though the print of first is still
        // running at this point.
        made = ZKNPDFWindowController::make();
        EXPECT_FALSE(ZKNPDFWindowController::isBusy());
    });
    first->printDocument();
    ASSERT_TRUE(made);
    // Closed by hand because it did not come from pdfWindow() and TearDown() does not know it.
    made->close();
}

TEST_F(ZKNPDFWindowControllerTest, RegisteredUnderItsDocumentAndReused) {
    const std::string identifier = "https://app.zelkara-online.example/app/statement.pdf";
    auto window = company->newPDFWindowControllerForId(identifier);
    ASSERT_TRUE(std::dynamic_pointer_cast<ZKNPDFWindowController>(window));
    // A second request for the same identifier returns the window already registered; close()
    // takes it out, so the lookup at the end finds nothing.
    EXPECT_EQ(company->newPDFWindowControllerForId(identifier), window);
    EXPECT_EQ(company->subWindowControllerForId(identifier), window);
    window->setPDFDocument(kDocument);
    window->showDocument();
    window->close();
    EXPECT_FALSE(company->subWindowControllerForId(identifier));
}

}  // namespace
}  // namespace zkwtest
