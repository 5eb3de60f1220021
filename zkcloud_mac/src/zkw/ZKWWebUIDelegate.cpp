/*
 * Answers the web view's requests for windows, panels, printing, drags and saving. Ordinary popups
 * come from the parent's company session, so without a parent or a company the page gets no
 * window. A modal dialog takes two calls: createWebViewModalDialogWithRequest makes the popup and
 * sets it as its window's delegate, and webViewRunModal later finds it through that delegate and
 * loops until it asks to stop. The parent is held weakly and looked up again on each use. The
 * other requests are answered on the spot, apart from the upload panel, which may answer later
 * from a sheet.
 */
#include "zkw/ZKWWebUIDelegate.h"

#include <exception>

#include "base/Clock.h"
#include "base/DateFormatter.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Locale.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "base/SequenceChecker.h"
#include "base/TimeZone.h"
#include "config/ZKPAppConfig.h"
#include "sys/DistributedNotificationCenter.h"
#include "sys/PrintOperation.h"
#include "ui/Application.h"
#include "ui/OpenPanel.h"
#include "ui/Window.h"
#include "ui/WindowDelegate.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNCompanyControllerServices.h"
#include "uiNavigation/ZKNSubWindowControllerInterface.h"
#include "utilities/ZKPLogger.h"
#include "web/DataSource.h"
#include "web/Frame.h"
#include "web/WebView.h"
#include "zkw/ZKNDragDropWebViewInterface.h"
#include "zkw/ZKWPopupWindowControllerInterface.h"
#include "zkw/ZKWWebUIDelegateParent.h"

namespace {

// Null when there is no popup or when it lacks the scripted popup interface; the cast accepts a
// null pointer.
std::shared_ptr<web::WebView> webViewOf(const std::shared_ptr<ZKNSubWindowControllerInterface>& popup) {
    auto scripted = std::dynamic_pointer_cast<ZKWPopupWindowControllerInterface>(popup);
    return scripted ? scripted->webView() : nullptr;
}

}  // namespace

std::shared_ptr<web::WebView> ZKWWebUIDelegate::createWebViewWithRequest(web::WebView&, const std::optional<net::URLRequest>& request) {
    ZK_DCHECK_MAIN_THREAD();
    auto parent = webViewController();
    auto company = parent ? parent->companyController() : nullptr;
    auto popup = company ? company->newPopupWindowController() : nullptr;
    // Any missing link in the chain from parent to company to popup ends here, and the page's
    // request for a window yields none.
    if (!popup) return nullptr;
    if (request) popup->loadRequest(*request);
    return webViewOf(popup);
}

std::shared_ptr<web::WebView> ZKWWebUIDelegate::createWebViewModalDialogWithRequest(web::WebView&,
                                                                                    const std::optional<net::URLRequest>& request) {
    ZK_DCHECK_MAIN_THREAD();
    // A popup of its own, not filed with the company session.
    const auto maker = ZKNCompanyControllerServices::shared()->makePopupWindowController;
    // The factory is a replaceable hook and may be unset, so it is tested before the call.
    auto popup = maker ? maker() : nullptr;
    auto modal = std::dynamic_pointer_cast<ZKWPopupWindowControllerInterface>(popup);
    if (!modal) return nullptr;
    modal->setModalPopup(true);
    // webViewRunModal reaches the popup only through the window's delegate; without this line it
    // would find none and return without running the dialog.
    if (auto window = popup->window()) window->setDelegate(std::dynamic_pointer_cast<ui::WindowDelegate>(popup));
    if (request) popup->loadRequest(*request);
    return modal->webView();
}

void ZKWWebUIDelegate::webViewShow(web::WebView& webView) {
    ZK_DCHECK_MAIN_THREAD();
    if (auto window = webView.window()) window->orderBack();
}

void ZKWWebUIDelegate::webViewRunModal(web::WebView& webView) {
    ZK_DCHECK_MAIN_THREAD();
    auto window = webView.window();
    // The window's delegate must be the popup itself. A window with another delegate, or a view
    // without a window, leaves before a modal session is begun.
    auto popup = window ? std::dynamic_pointer_cast<ZKWPopupWindowControllerInterface>(window->delegate()) : nullptr;
    if (!popup) return;
    auto& app = ui::Application::shared();
    const std::uint64_t session = app.beginModalSessionForWindow(window);
    // The popup is given the session before the loop starts, so it already has it while page
    // events are handled.
    popup->setModalSession(session);
    auto& loop = base::RunLoop::main();
    // Each pass gives the modal session a turn and then the run loop. The popup's flag is the only
    // way out, so a popup that never sets it keeps this call from returning.
    while (!popup->terminateLoop()) {
        // An exception from one turn is logged and the loop goes on; letting it escape would skip
        // endModalSession below and leave the session open.
        try {
            (void)app.runModalSession(session);  // the popup ends the loop, not the session's answer
        } catch (const std::exception& e) {
            ZKP_LOG_ERROR(base::format("Exception in the modal loop: %@", std::string_view(e.what())));
        }
        // The turn just run may have closed the popup. Asking again here avoids waiting in the run
        // loop once more before leaving.
        if (popup->terminateLoop()) break;
        (void)loop.runMode(base::kDefaultRunLoopMode, loop.limitDateForMode(base::kDefaultRunLoopMode));  // nothing to do is fine
    }
    app.endModalSession(session);
    // The session is over, so the popup must not keep its number.
    popup->setModalSession(std::nullopt);
}

void ZKWWebUIDelegate::runJavaScriptAlertPanelWithMessage(web::WebView&, const std::string& message, web::Frame&) {
    ZK_DCHECK_MAIN_THREAD();
    if (auto parent = webViewController()) parent->handleJavaScriptAlert(message);
}

bool ZKWWebUIDelegate::runJavaScriptConfirmPanelWithMessage(web::WebView&, const std::string& message, web::Frame&) {
    ZK_DCHECK_MAIN_THREAD();
    ZKP_LOG_WARNING(base::format("runJavaScriptConfirmPanelWithMessage not implemented %@", message));
    return true;
}

std::optional<std::string> ZKWWebUIDelegate::runJavaScriptTextInputPanelWithPrompt(web::WebView&, const std::string& prompt,
                                                                                   const std::string&, web::Frame&) {
    ZK_DCHECK_MAIN_THREAD();
    ZKP_LOG_WARNING(base::format("runJavaScriptTextInputPanelWithPrompt not implemented %@", prompt));
    return std::string(kNotImplemented);
}

bool ZKWWebUIDelegate::runBeforeUnloadConfirmPanelWithMessage(web::WebView&, const std::string& message, web::Frame&) {
    ZK_DCHECK_MAIN_THREAD();
    ZKP_LOG_INFO(base::format("runBeforeUnloadConfirmPanelWithMessage: %@", message));
    // True lets the page be left; its message goes to the log and the user is not asked.
    return true;
}

void ZKWWebUIDelegate::printFrameView(web::WebView& webView, web::Frame&) {
    ZK_DCHECK_MAIN_THREAD();
    auto operation = sys::PrintOperation::printOperationWithView(webView.shared_from_this(), webView.mainFrameTitle());
    operation->setShowsOrientationChoice(true);
    (void)operation->runOperation();  // the printer's answer is its own
}

void ZKWWebUIDelegate::runOpenPanelForFileButtonWithResultListener(web::WebView& webView,
                                                                   const std::shared_ptr<web::OpenPanelResultListener>& listener,
                                                                   bool allowMultipleFiles) {
    ZK_DCHECK_MAIN_THREAD();
    auto panel = ui::OpenPanel::make();
    panel->setCanChooseFiles(true);
    panel->setCanChooseDirectories(false);
    panel->setAllowsMultipleSelection(allowMultipleFiles);
    // Used for both ways of showing the panel. Capturing the panel and the listener by value keeps
    // them alive until a sheet is answered, which can be after this method has returned. The
    // listener hears about a cancel too, as it waits for one answer or the other.
    auto answered = [panel, listener](std::int64_t response) {
        if (response == ui::kModalResponseOK) listener->chooseFilenames(panel->URLs());
        else listener->cancel();
    };
    // With a window the panel is a sheet and the answer arrives through the callback; without one
    // the panel runs modally and its result is passed to the same callback at once.
    if (auto window = webView.window()) {
        panel->beginSheetModalForWindow(window, answered);
    } else {
        answered(panel->runModal());
    }
}

std::uint64_t ZKWWebUIDelegate::dragDestinationActionMaskForDraggingInfo(web::WebView&, const base::Dictionary&) {
    ZK_DCHECK_MAIN_THREAD();
    // Only the page's own drag handlers may take a drop, so the view does not open a dropped file
    // in place of the page.
    return web::kDragDestinationActionDHTML;
}

std::uint64_t ZKWWebUIDelegate::dragSourceActionMaskForPoint(web::WebView& webView, ui::Point point) {
    ZK_DCHECK_MAIN_THREAD();
    // Views without the drag-and-drop interface skip the session; the mask returned is the same
    // for both.
    if (auto dragging = dynamic_cast<ZKNDragDropWebViewInterface*>(&webView)) dragging->createDragSessionAtPoint(point);
    return web::kDragSourceActionAny;
}

std::string ZKWWebUIDelegate::savedFrameFileName(base::Date date) {
    const std::string at =
        ZKPAppConfig::sharedInstance()->localizedStringForKey("DOWNLOAD.FILENAME.AT", "at", std::nullopt).value_or("at");
    // Single quotes mark literal text in the pattern, so the localized word is not read as date
    // fields. Dots stand between the time fields: with the word "at", 14:07:09 ends the name in
    // "at 14.07.09.pdf".
    base::DateFormatter formatter(base::format("yyyy'-'MM'-'dd '%@' HH.mm.ss", at), base::Locale::currentLocale(),
                                  base::TimeZone::systemTimeZone());
    return base::format("Zelkara %@.pdf", formatter.stringFromDate(date));
}

void ZKWWebUIDelegate::saveFrameView(web::WebView&, web::Frame& frame, bool) {
    ZK_DCHECK_MAIN_THREAD();
    const auto& source = frame.dataSource();
    const base::Data data = source ? source->data() : base::Data();
    const std::string downloads = base::Paths::downloads();
    // Checked before a name is made, so a missing folder gives a log entry and a beep, with no
    // file and no notification.
    if (downloads.empty() || !base::Files::isDirectory(downloads)) {
        ZKP_LOG_ERROR("Unable to locate download directory");
        ui::Application::shared().beep();
        return;
    }
    const std::string path = downloads + "/" + savedFrameFileName(base::Clock::now());
    // Written atomically, so a failed write leaves no partial file under the final name.
    if (auto written = base::Files::writeAtomically(path, data); !written) {
        ZKP_LOG_ERROR(base::format("Unable to save the page: %@", written.error().description()));
        ui::Application::shared().beep();
        return;
    }
    // Reached only after a successful write, so whoever receives the notice can expect a file at
    // this path.
    sys::DistributedNotificationCenter::defaultCenter().postNotificationName(std::string(sys::kDownloadFileFinishedNotice), path);
}
