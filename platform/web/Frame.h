#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/URL.h"
#include "net/URLRequest.h"
#include "web/Element.h"

namespace web {

class DataSource;
class Document;
class ScriptObject;
class WebView;

// A frame of a web view: the main frame, or a child frame made for an <iframe> or <frame> of its
// parent's document. It has a name, the element that made it, its committed and provisional data
// sources and its window object. Main thread only.
class Frame : public std::enable_shared_from_this<Frame> {
public:
    Frame(std::weak_ptr<WebView> webView, std::string name, std::optional<Element> frameElement, std::weak_ptr<Frame> parent);
    ~Frame();

    std::shared_ptr<WebView> webView() const { return webView_.lock(); }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The <iframe>/<frame> element; none for the main frame.
    const std::optional<Element>& frameElement() const { return frameElement_; }
    std::shared_ptr<Frame> parentFrame() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<Frame>>& childFrames() const { return children_; }
    bool isMainFrame() const { return parent_.expired() && !frameElement_; }
    // This frame or a descendant with that name; "_self" and "_current" are this frame, "_parent" the
    // parent, "_top" the main frame.
    std::shared_ptr<Frame> findFrameNamed(std::string_view name);

    // The committed load, and the one under way before it commits.
    const std::shared_ptr<DataSource>& dataSource() const { return dataSource_; }
    const std::shared_ptr<DataSource>& provisionalDataSource() const { return provisionalDataSource_; }
    std::shared_ptr<Document> document() const;
    // The script world's window of the current document; null before the first commit.
    const std::shared_ptr<ScriptObject>& windowObject() const { return windowObject_; }

    // Whether the frame's view scrolls its document (kept across loads).
    bool allowsScrolling() const { return allowsScrolling_; }
    void setAllowsScrolling(bool allows) { allowsScrolling_ = allows; }

    void loadRequest(net::URLRequest request);
    void loadHTMLString(std::string html, std::optional<net::URL> baseURL);
    void stopLoading();
    void reload();

private:
    friend class WebView;
    std::weak_ptr<WebView> webView_;
    std::string name_;
    std::optional<Element> frameElement_;
    std::weak_ptr<Frame> parent_;
    std::vector<std::shared_ptr<Frame>> children_;
    std::shared_ptr<DataSource> dataSource_;
    std::shared_ptr<DataSource> provisionalDataSource_;
    std::shared_ptr<ScriptObject> windowObject_;
    bool allowsScrolling_ = true;
};

}  // namespace web
