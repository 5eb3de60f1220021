/*
 * Shows a PDF by writing its bytes to a uniquely named temporary file and pointing the PDF view at
 * that file. Showing and printing both go through presentDocument(), under a busy flag shared by
 * the whole class. The file's path is remembered in documentFile_ so that a new presentation,
 * closing the window or destroying the controller can remove it.
 */
#include "zkw/ZKNPDFWindowController.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/Random.h"
#include "base/SequenceChecker.h"
#include "sys/PDFView.h"
#include "ui/Window.h"
#include "utilities/ZKPLogger.h"

namespace {

constexpr ui::Rect kWindowFrame = {0, 0, 800, 900};

bool& busy() {
    static bool flag = false;
    return flag;
}

// Clears the flag however the work ends.
class BusyScope {
public:
    BusyScope() { busy() = true; }
    ~BusyScope() { busy() = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace

std::shared_ptr<ZKNPDFWindowController> ZKNPDFWindowController::make() { return std::make_shared<ZKNPDFWindowController>(); }

ZKNPDFWindowController::ZKNPDFWindowController() : ZKWAccessoryWindowController() { busy() = false; }

ZKNPDFWindowController::~ZKNPDFWindowController() { removeDocumentFile(); }

bool ZKNPDFWindowController::isBusy() { return busy(); }

void ZKNPDFWindowController::loadWindow() {
    ZK_DCHECK_MAIN_THREAD();
    auto window = ui::Window::make("", kWindowFrame);
    pdfView_ = sys::PDFView::make({0, 0, kWindowFrame.width, kWindowFrame.height});
    pdfView_->setAutoScales(true);
    window->setContentView(pdfView_);
    setWindow(window);
    // As the delegate, the controller hears of the window closing, which leads to terminate() and
    // the removal of the file.
    window->setDelegate(std::static_pointer_cast<ui::WindowDelegate>(selfAccessory()));
}

bool ZKNPDFWindowController::presentDocument() {
    ZK_DCHECK_MAIN_THREAD();
    if (pdfDocument_.empty()) return false;
    // Must come before pdfView_ is used: the first call loads the window, and loadWindow() makes
    // the view.
    auto shown = window();
    removeDocumentFile();
    const std::string folder = base::Paths::temporary();
    const std::string path = folder + "/" + base::format("Zelkara-%@.pdf", base::uuidString());
    auto written = base::Files::createDirectory(folder);
    if (written) written = base::Files::writeAtomically(path, pdfDocument_);
    if (!written) {
        ZKP_LOG_ERROR(base::format("Unable to keep the PDF document: %@", written.error().description()));
        return false;
    }
    // Remembered only once the write has succeeded; after a failed write documentFile_ stays empty
    // and there is nothing to remove.
    documentFile_ = path;
    pdfView_->setDocumentPath(path);
    shown->makeKeyAndOrderFront();
    return true;
}

void ZKNPDFWindowController::showDocument() {
    ZK_DCHECK_MAIN_THREAD();
    if (isBusy()) return;
    // Entered only after the check, so that a dropped request cannot clear the flag of the one
    // still running.
    BusyScope scope;
    (void)presentDocument();
}

void ZKNPDFWindowController::printDocument() {
    ZK_DCHECK_MAIN_THREAD();
    if (isBusy()) return;
    BusyScope scope;
    if (!presentDocument()) return;
    // The scope is still open here, so the flag stays set until print() returns.
    pdfView_->print(window()->title(), true, false);
}

void ZKNPDFWindowController::terminate() { removeDocumentFile(); }

void ZKNPDFWindowController::removeDocumentFile() {
    ZK_DCHECK_MAIN_THREAD();
    if (documentFile_.empty()) return;
    (void)base::Files::remove(documentFile_);  // a file already gone is fine
    documentFile_.clear();
}
