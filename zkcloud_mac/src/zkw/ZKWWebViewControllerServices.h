#pragma once

#include <functional>
#include <memory>

#include "base/SharedSlot.h"

namespace web {
class DownloadDelegate;
class FrameLoadDelegate;
class ResourceLoadDelegate;
class UIDelegate;
class WebView;
}  // namespace web
class ZKNWebCommandFactory;
class ZKWWebViewController;

// What a web container makes from the neighbouring parts of the client: its web view (the drag-and-drop
// web view), the delegate objects of that web view (each keeping a back reference to the container) and
// the command factory of its bridge. The application installs them at start; a maker left empty gives a
// plain web view, no delegate and the service's own command vocabulary (ZKWWebCommandFactory).
struct ZKWWebViewControllerServices : base::SharedValue<ZKWWebViewControllerServices> {
    struct Delegates {
        std::shared_ptr<web::UIDelegate> ui;
        // Installs the page's scripting object when a frame's window object is cleared.
        std::shared_ptr<web::FrameLoadDelegate> scripting;
        std::shared_ptr<web::DownloadDelegate> download;
        std::shared_ptr<web::ResourceLoadDelegate> resourceLoad;
    };

    std::function<std::shared_ptr<web::WebView>()> makeWebView;
    std::function<Delegates(const std::shared_ptr<ZKWWebViewController>&)> makeDelegates;
    std::function<std::shared_ptr<ZKNWebCommandFactory>()> makeCommandFactory;

    // The client's own delegates of a container's web view: the user-interface, resource-load and download
    // delegates with the container as their parent, and the page scripting object.
    static Delegates standardDelegates(const std::shared_ptr<ZKWWebViewController>& container);
};
