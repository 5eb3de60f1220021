/*
 * Shows a help document in a window built in code. Naming a document looks up its path first, then
 * asks for the window, which is loaded on first use and gets this controller as its delegate. The
 * PDF view is not kept in a field but found again through the content view on each call.
 */
#include "uiNavigation/HelpPDFWindowController.h"

#include <algorithm>

#include "base/Bundle.h"
#include "base/Locale.h"
#include "base/SequenceChecker.h"
#include "sys/PDFView.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace {
constexpr ui::Rect kWindowFrame{0, 0, 640, 760};
}  // namespace

std::shared_ptr<HelpPDFWindowController> HelpPDFWindowController::make(std::string windowNibName) {
    return std::make_shared<HelpPDFWindowController>(std::move(windowNibName));
}

HelpPDFWindowController::HelpPDFWindowController(std::string windowNibName) : ui::WindowController(std::move(windowNibName)) {}

HelpPDFWindowController::~HelpPDFWindowController() = default;

void HelpPDFWindowController::loadWindow() {
    ZK_DCHECK_MAIN_THREAD();
    auto window = ui::Window::make("", kWindowFrame,
                                   ui::kWindowStyleTitled | ui::kWindowStyleClosable | ui::kWindowStyleResizable);
    auto content = ui::View::make({0, 0, kWindowFrame.width, kWindowFrame.height});
    auto pdf = sys::PDFView::make({0, 0, kWindowFrame.width, kWindowFrame.height});
    pdf->setAutoScales(true);
    // The PDF view must stay the first subview, since pdfView() looks only there.
    content->addSubview(pdf);
    window->setContentView(content);
    setWindow(window);
}

void HelpPDFWindowController::windowDidLoad() {
    ZK_DCHECK_MAIN_THREAD();
    // shared_from_this() needs an object already owned by a shared_ptr, so controllers have to
    // come from make().
    auto me = std::dynamic_pointer_cast<HelpPDFWindowController>(shared_from_this());
    window()->setDelegate(std::static_pointer_cast<ui::WindowDelegate>(me));
}

std::shared_ptr<sys::PDFView> HelpPDFWindowController::pdfView() {
    ZK_DCHECK_MAIN_THREAD();
    auto shown = window();
    auto content = shown ? shown->contentView() : nullptr;
    if (!content || content->subviews().empty()) return nullptr;
    // The cast gives null when the first subview is of another class.
    return std::dynamic_pointer_cast<sys::PDFView>(content->subviews().front());
}

std::string HelpPDFWindowController::currentLocalization() {
    std::string identifier = base::Locale::currentLocale().identifier();
    std::ranges::replace(identifier, '_', '-');
    return identifier;
}

std::optional<std::string> HelpPDFWindowController::pathOfPDF(const std::string& name, const std::string& localization) {
    auto bundle = base::Bundle::main();
    if (auto path = bundle->pathForResource(name, "pdf", {}, localization)) return path;
    return bundle->pathForResource(name, "pdf", {}, "Base");
}

void HelpPDFWindowController::setNameOfPDF(const std::string& name, const std::string& title) {
    ZK_DCHECK_MAIN_THREAD();
    // Stored before the window is asked for, so nameOfPDF() answers the new name even when there
    // is no window to show.
    nameOfPDF_ = name;
    const auto path = pathOfPDF(name, currentLocalization());
    auto shown = window();
    if (!shown) return;
    shown->setTitle(title);
    // The window comes forward whether or not a path was found.
    shown->makeKeyAndOrderFront();
    if (auto pdf = pdfView()) pdf->setDocumentPath(path.value_or(""));
}
