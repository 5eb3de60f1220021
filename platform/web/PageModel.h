#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Data.h"
#include "base/Error.h"
#include "net/URLResponse.h"
#include "ui/Rect.h"
#include "web/DOMRange.h"
#include "web/PolicyDelegate.h"
#include "web/ScriptObject.h"

namespace web {

class DOMNode;
class Document;
class Frame;
class WebView;

namespace detail {
class HeadlessEngine;
}

// The page side of the headless engine: plays a page's scripts in C++. A model is attached to a
// frame's document when the document names it in a meta element (<meta name="zk-page-model"
// content="NAME">, a name given to registerNamed) or when its URL matches a pattern given to
// attachToURLPattern; a fresh model per document. It starts right after the frame's window object was
// cleared (the delegates have installed their scripting objects) and runs the load event once the
// document's frames have loaded.
//
// It answers the scripts native code evaluates (exact texts, patterns, or a handler; the small built-in
// interpreter over its window object answers the rest), keeps objects on its window (for instance an
// embedded controller with functions), and acts as page script does: navigates (to bridge URLs too),
// opens windows, changes its title and ready state, calls scripting objects, raises panels.
class PageModel : public std::enable_shared_from_this<PageModel> {
public:
    static constexpr std::string_view kMetaName = "zk-page-model";
    using Factory = std::function<std::shared_ptr<PageModel>()>;
    // Answers a script, or leaves it (absent) to the next answerer.
    using ScriptHandler = std::function<std::optional<ScriptResult>(PageModel&, std::string_view script)>;
    using Hook = std::function<void(PageModel&)>;

    // Removes its registration when destroyed.
    class Registration {
    public:
        Registration() = default;
        explicit Registration(std::uint64_t id) : id_(id) {}
        Registration(Registration&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
        Registration& operator=(Registration&& other) noexcept;
        ~Registration();

    private:
        std::uint64_t id_ = 0;
    };

    [[nodiscard]] static Registration registerNamed(std::string name, Factory factory);
    // An ECMAScript regular expression searched in the document's URL; a named model of the page wins.
    [[nodiscard]] static Registration attachToURLPattern(std::string pattern, Factory factory);
    // The model for a document: by its meta name, else by its URL. None when nothing fits.
    static std::optional<Factory> factoryFor(const std::optional<std::string>& name, std::string_view url);

    PageModel();
    virtual ~PageModel();

    // Answers, tried in the order given: exact script texts (white space at the ends ignored), then
    // patterns (regular expressions searched in the script), then the handler.
    void answer(std::string script, ScriptValue result);
    void answerMatching(std::string pattern, ScriptValue result);
    void setScriptHandler(ScriptHandler handler) { handler_ = std::move(handler); }
    // Hit testing of the main frame's page: the document node under a point of the view.
    using NodeAtPoint = std::function<std::shared_ptr<DOMNode>(ui::Point)>;
    void setNodeAtPoint(NodeAtPoint handler) { nodeAtPoint_ = std::move(handler); }
    std::shared_ptr<DOMNode> nodeAtPoint(ui::Point point) const { return nodeAtPoint_ ? nodeAtPoint_(point) : nullptr; }
    // Every script evaluated in the page, in order.
    const std::vector<std::string>& evaluatedScripts() const { return evaluated_; }

    // The page's first script (after the window object was cleared) and its load event. By default they
    // run the hooks.
    virtual void didStart();
    virtual void didLoad();
    void setOnStart(Hook hook) { onStart_ = std::move(hook); }
    void setOnLoad(Hook hook) { onLoad_ = std::move(hook); }

    bool isAttached() const;
    std::shared_ptr<Frame> frame() const { return frame_.lock(); }
    std::shared_ptr<WebView> webView() const;
    std::shared_ptr<ScriptObject> window() const { return window_; }
    std::shared_ptr<Document> document() const;

    // The object at a member path of the window ("zkw.embeddedController"), made (with the objects on
    // the way) when missing.
    std::shared_ptr<ScriptObject> objectAtKeyPath(std::string_view keyPath);
    // Reads a member path of the window / calls a method of the object at a path ("ZKWMacApp", "signOut").
    [[nodiscard]] ScriptResult valueAtKeyPath(std::string_view keyPath);
    [[nodiscard]] ScriptResult callMethod(std::string_view objectKeyPath, std::string_view method, const ScriptArguments& arguments = {});

    // document.title and document.readyState (a function at document.onreadystatechange is called).
    void setTitle(std::string title);
    void setReadyState(std::string state);
    std::string readyState() const;
    // A message makes leaving the page ask the UI delegate first.
    void setBeforeUnloadMessage(std::optional<std::string> message) { beforeUnload_ = std::move(message); }
    const std::optional<std::string>& beforeUnloadMessage() const { return beforeUnload_; }

    // Page actions. URLs are resolved against the document's base URL. A target names a frame of the view
    // ("_top", "_parent", a frame name); "_blank" or an unknown name asks for a new window.
    void navigate(std::string_view url, NavigationType type = NavigationType::LinkClicked, std::string_view target = {});
    // A navigation with a request the page made itself: a form sent with its method and body.
    void navigateWithRequest(net::URLRequest request, NavigationType type = NavigationType::FormSubmitted, std::string_view target = {});
    // Follows the document's link (its target too); false when there is no such link.
    bool clickLink(std::size_t index);
    bool clickLinkWithId(std::string_view identifier);
    // A resource the page loads itself (a request of its scripts, an image): through the resource
    // delegate, with the view's cookies and user agent; `done` gets the reply and body, or the error.
    using ResourceDone = std::function<void(std::shared_ptr<net::URLResponse>, base::Data, std::optional<base::Error>)>;
    void loadResource(std::string_view url, ResourceDone done);
    // The same with a request the page made itself (method, headers and body: a script's POST).
    void loadResourceWithRequest(net::URLRequest request, ResourceDone done);
    // window.open: a new window through the policy and UI delegates.
    void openWindow(std::string_view url, std::string frameName = "_blank");
    std::shared_ptr<WebView> showModalDialog(std::string_view url);
    void alert(const std::string& message);
    bool confirm(const std::string& message);
    std::optional<std::string> prompt(const std::string& message, const std::string& defaultText = {});
    void print();
    void closeWindow();
    // A file-upload button: the UI delegate's open panel answers through `chosen`.
    void chooseFiles(bool allowMultiple, std::function<void(std::optional<std::vector<std::string>>)> chosen);
    // A selection change the editing delegate may veto; answers whether it happened.
    bool changeSelection(std::optional<DOMRange> proposed, bool stillSelecting = false);
    const std::optional<DOMRange>& selection() const { return selection_; }

private:
    friend class detail::HeadlessEngine;
    // The engine: the model starts, answers and detaches.
    void attach(detail::HeadlessEngine& engine, const std::shared_ptr<Frame>& frame, std::shared_ptr<ScriptObject> window);
    void detach();
    std::optional<ScriptResult> answerScript(std::string_view script);

    struct Rule {
        std::string script;
        bool pattern = false;
        ScriptValue result;
    };
    std::vector<Rule> rules_;
    ScriptHandler handler_;
    NodeAtPoint nodeAtPoint_;
    std::vector<std::string> evaluated_;
    Hook onStart_;
    Hook onLoad_;
    detail::HeadlessEngine* engine_ = nullptr;
    std::weak_ptr<Frame> frame_;
    std::shared_ptr<ScriptObject> window_;
    std::optional<std::string> beforeUnload_;
    std::optional<DOMRange> selection_;
};

}  // namespace web
