/*
 * Resolves frame names within the frame tree and passes load requests to the owning web view,
 * which does the loading. The view is held weakly, so once it is gone loads, stops and reloads
 * silently do nothing. The data source read here belongs to the committed load, not the
 * provisional one.
 */
#include "web/Frame.h"

#include "base/SequenceChecker.h"
#include "web/DataSource.h"
#include "web/Document.h"
#include "web/ScriptObject.h"
#include "web/WebView.h"

namespace web {

Frame::Frame(std::weak_ptr<WebView> webView, std::string name, std::optional<Element> frameElement, std::weak_ptr<Frame> parent)
    : webView_(std::move(webView)), name_(std::move(name)), frameElement_(std::move(frameElement)), parent_(std::move(parent)) {}

Frame::~Frame() = default;

// Reserved names are tested before real ones, so a frame actually named "_top" can't be found by
// that name. Otherwise the search is depth first, this frame before its children. "_parent" on a
// frame without a parent gives the frame itself, while "_top" gives null once the view is gone.
std::shared_ptr<Frame> Frame::findFrameNamed(std::string_view name) {
    ZK_DCHECK_MAIN_THREAD();
    if (name == "_self" || name == "_current" || name.empty()) return shared_from_this();
    if (name == "_parent") {
        auto parent = parentFrame();
        return parent ? parent : shared_from_this();
    }
    if (name == "_top") {
        auto view = webView();
        return view ? view->mainFrame() : nullptr;
    }
    if (name_ == name) return shared_from_this();
    for (const auto& child : children_) {
        if (auto found = child->findFrameNamed(name); found && found->name() == name) return found;
    }
    return nullptr;
}

std::shared_ptr<Document> Frame::document() const { return dataSource_ ? dataSource_->document() : nullptr; }

void Frame::loadRequest(net::URLRequest request) {
    ZK_DCHECK_MAIN_THREAD();
    if (auto view = webView()) view->loadInFrame(*this, std::move(request), NavigationType::Other);
}

void Frame::loadHTMLString(std::string html, std::optional<net::URL> baseURL) {
    ZK_DCHECK_MAIN_THREAD();
    if (auto view = webView()) view->loadHTMLInFrame(*this, std::move(html), std::move(baseURL));
}

void Frame::stopLoading() {
    ZK_DCHECK_MAIN_THREAD();
    if (auto view = webView()) view->stopLoadingFrame(*this);
}

// Does nothing before the first commit. A page loaded from a string is loaded again from that
// string, with its request's URL as base; other pages repeat a copy of their request that bypasses
// the local cache, leaving the stored request unchanged.
void Frame::reload() {
    ZK_DCHECK_MAIN_THREAD();
    if (!dataSource_) return;
    if (dataSource_->htmlString()) {
        loadHTMLString(*dataSource_->htmlString(), dataSource_->request().url());
        return;
    }
    net::URLRequest request = dataSource_->request();
    request.setCachePolicy(net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData);
    if (auto view = webView()) view->loadInFrame(*this, std::move(request), NavigationType::Reload);
}

}  // namespace web
