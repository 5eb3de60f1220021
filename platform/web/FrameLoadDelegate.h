#pragma once

#include <memory>
#include <string>

#include "base/Error.h"

namespace web {

class Frame;
class ScriptObject;
class WebView;

// A frame's load, in this order: provisional start, server redirects, commit, window object cleared
// (before any of the page's own scripts), title, then finish (after the frame's child frames) or a failure
// (provisional before the commit, else the load's). Main thread.
class FrameLoadDelegate {
public:
    virtual ~FrameLoadDelegate() = default;
    virtual void didStartProvisionalLoadForFrame(WebView&, Frame&) {}
    virtual void didReceiveServerRedirectForProvisionalLoadForFrame(WebView&, Frame&) {}
    virtual void didCommitLoadForFrame(WebView&, Frame&) {}
    virtual void didClearWindowObject(WebView&, const std::shared_ptr<ScriptObject>& /*windowObject*/, Frame&) {}
    virtual void didReceiveTitle(WebView&, const std::string& /*title*/, Frame&) {}
    virtual void didFinishLoadForFrame(WebView&, Frame&) {}
    virtual void didFailLoadWithError(WebView&, const base::Error&, Frame&) {}
    virtual void didFailProvisionalLoadWithError(WebView&, const base::Error&, Frame&) {}
    // Before a child frame goes (its parent committed a new document, or the view closes).
    virtual void willCloseFrame(WebView&, Frame&) {}
};

}  // namespace web
