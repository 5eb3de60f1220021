/*
 * Decides whether a frame is the one an identifier means, by element identity or by text, without
 * changing either.
 */
#include "utilities/WebFrame+Helpers.h"

#include "web/WebView.h"

bool matchesIdentifier(const web::Frame& frame, const ZKNFrameIdentifier& identifier) {
    const auto& frameElement = frame.frameElement();
    if (const auto* element = std::get_if<web::Element>(&identifier)) {
        if (frameElement) return *frameElement == *element;
        // A frame without an element matches only as its web view's main frame, compared by
        // address; a frame with no web view never matches.
        auto webView = frame.webView();
        return webView && webView->mainFrame().get() == &frame;
    }
    if (const auto* text = std::get_if<std::string>(&identifier))
        return *text == frame.name() || (frameElement && frameElement->attribute("id") == *text);
    return false;
}
