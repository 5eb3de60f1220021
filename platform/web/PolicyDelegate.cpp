#include "web/PolicyDelegate.h"

#include "web/WebView.h"

namespace web {

void PolicyDelegate::decidePolicyForMIMEType(WebView&, const std::string& type, const net::URLRequest&, Frame&,
                                             const std::shared_ptr<PolicyDecisionListener>& listener) {
    if (WebView::canShowMIMEType(type)) listener->use();
    else listener->download();
}

}  // namespace web
