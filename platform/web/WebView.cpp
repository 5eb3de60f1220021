/*
 * Stands between an application and the engine that runs its pages. Loads, scripts and closing go
 * down to the engine; the engine reports back through the EngineEvents methods, which update
 * frames, data sources, history and the resource table and tell the delegates. Some state waits
 * for those reports: didStartProvisionalLoad takes pending HTML, didCommitLoad a pending history
 * item. A delegate may call back into the view or release it, so the reports that call one hold a
 * reference to the view meanwhile. Once closed, the view starts no loads and turns policy answers
 * into Ignore.
 */
#include "web/WebView.h"

#include <algorithm>

#include "base/Ascii.h"
#include "base/Clock.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/Strings.h"
#include "net/URLError.h"
#include "ui/Window.h"
#include "web/DOMNode.h"
#include "web/DataSource.h"
#include "web/Document.h"
#include "web/Download.h"
#include "web/Frame.h"
#include "web/HistoryItem.h"

namespace web {

namespace {

// What a view without a delegate does.
PolicyDelegate& defaultPolicy() {
    // One object with the base class behaviour serves all views that have no policy delegate, so
    // the decision methods below need no separate path for them.
    static PolicyDelegate policy;
    return policy;
}

// Modifier flags and button are always 0, since EngineEvents carries neither. The URL and element
// keys are set only when there is a value, so a delegate must allow for their absence.
base::Dictionary actionDictionary(const net::URLRequest& request, NavigationType type, const std::optional<Element>& element) {
    base::Dictionary action{{std::string(kActionNavigationTypeKey), static_cast<std::int64_t>(type)},
                            {std::string(kActionModifierFlagsKey), std::int64_t{0}},
                            {std::string(kActionButtonKey), std::int64_t{0}}};
    if (request.url()) action.set(std::string(kActionOriginalURLKey), request.url()->absoluteString());
    if (element) action.set(std::string(kActionElementKey), element->dictionary());
    return action;
}

}  // namespace

std::shared_ptr<WebView> WebView::make(ui::Rect frame, std::string frameName, std::string groupName,
                                       std::shared_ptr<net::LoadingContext> context, std::unique_ptr<WebEngine> engine) {
    ZK_DCHECK_MAIN_THREAD();
    std::shared_ptr<WebView> view(
        new WebView(frame, std::move(frameName), std::move(groupName), std::move(context), std::move(engine)));
    // Attaching is a second step because the main frame takes a shared pointer to the view, which
    // does not exist until the constructor has returned.
    attachEngine(view);
    return view;
}

void WebView::attachEngine(const std::shared_ptr<WebView>& view) {
    // The main frame is made before the engine is attached, so that an engine which reports or
    // asks about it during attach finds it. It has no name element and no parent.
    view->mainFrame_ = std::make_shared<Frame>(view, view->frameName_, std::nullopt, std::weak_ptr<Frame>());
    view->engine_->attach(*view, *view, view->context_);
}

// A null context means the shared one and a null engine means whatever WebEngine::make() picks.
// The main frame is still null when this returns; attachEngine fills it in.
WebView::WebView(ui::Rect frame, std::string frameName, std::string groupName, std::shared_ptr<net::LoadingContext> context,
                 std::unique_ptr<WebEngine> engine)
    : ui::View(frame), frameName_(std::move(frameName)), groupName_(std::move(groupName)),
      context_(context ? std::move(context) : net::LoadingContext::shared()), engine_(engine ? std::move(engine) : WebEngine::make()) {}

WebView::~WebView() {
    // Calling close() here would not work: it needs self(), and shared_from_this() throws once the
    // last owner is gone. So only the engine is told, and no delegate hears of the child frames
    // going.
    if (!closed_ && engine_) engine_->close();
}

// Valid only while a shared_ptr owns the view, so not in the constructor or destructor. Callers
// store the result in `keep` to hold the view until they return, even if a delegate drops the last
// outside reference.
std::shared_ptr<WebView> WebView::self() { return std::static_pointer_cast<WebView>(shared_from_this()); }

std::string WebView::describe() const {
    auto url = mainFrameURL();
    std::string text = "WebView";
    if (auto title = mainFrameTitle(); !title.empty()) text += " \"" + title + "\"";
    if (url) text += " " + url->absoluteString();
    return text;
}

// Loading.

void WebView::loadRequest(net::URLRequest request) { loadInFrame(*mainFrame_, std::move(request), NavigationType::Other); }

void WebView::loadHTMLString(std::string html, std::optional<net::URL> baseURL) {
    loadHTMLInFrame(*mainFrame_, std::move(html), std::move(baseURL));
}

void WebView::stopLoading() { stopLoadingFrame(*mainFrame_); }

void WebView::reload() { mainFrame_->reload(); }

void WebView::loadInFrame(Frame& frame, net::URLRequest request, NavigationType type) {
    ZK_DCHECK_MAIN_THREAD();
    if (closed_) return;
    // HTML left over from an earlier loadHTMLString that never started must go, or
    // didStartProvisionalLoad would attach it to this request's data source.
    loadState(frame).pendingHTML.reset();
    engine_->loadRequest(frame, std::move(request), type);
}

void WebView::loadHTMLInFrame(Frame& frame, std::string html, std::optional<net::URL> baseURL) {
    ZK_DCHECK_MAIN_THREAD();
    if (closed_) return;
    // Copied because the text has two users: the data source made in didStartProvisionalLoad and
    // the engine. It is stored before the engine is called, since the engine may start the load
    // within that call.
    loadState(frame).pendingHTML = html;
    engine_->loadHTMLString(frame, std::move(html), std::move(baseURL));
}

void WebView::stopLoadingFrame(Frame& frame) {
    ZK_DCHECK_MAIN_THREAD();
    if (closed_) return;
    auto keep = self();
    engine_->stopLoading(frame);
}

// A frame without an entry counts as idle. The search goes down through all descendants, so a
// finished main document still counts as loading while a nested frame is busy.
bool WebView::anyFrameLoading(const Frame& frame) const {
    auto found = frameLoads_.find(&frame);
    if (found != frameLoads_.end() && found->second.loading) return true;
    return std::any_of(frame.childFrames().begin(), frame.childFrames().end(),
                       [&](const auto& child) { return anyFrameLoading(*child); });
}

bool WebView::isLoading() const { return anyFrameLoading(*mainFrame_); }

// The provisional load wins. While page A is shown and B is on its way this answers B's URL,
// though mainFrameTitle() still gives A's title; if B fails before its commit, the answer is A
// again.
std::optional<net::URL> WebView::mainFrameURL() const {
    if (auto provisional = mainFrame_->provisionalDataSource()) return provisional->request().url();
    if (auto committed = mainFrame_->dataSource()) return committed->request().url();
    return std::nullopt;
}

std::string WebView::mainFrameTitle() const {
    auto committed = mainFrame_->dataSource();
    return committed ? committed->pageTitle() : std::string();
}

// History.

void WebView::setMaintainsBackForwardList(bool maintains) {
    maintainsBackForwardList_ = maintains;
    // Switching off forgets the entries at once, so switching on again starts from an empty list.
    if (!maintains) backForwardList_.removeAllItems();
}

bool WebView::canGoBack() const { return backForwardList_.backItem() != nullptr; }

bool WebView::canGoForward() const { return backForwardList_.forwardItem() != nullptr; }

bool WebView::goBack() { return goToBackForwardItem(backForwardList_.backItem()); }

bool WebView::goForward() { return goToBackForwardItem(backForwardList_.forwardItem()); }

// True means that a load was requested, not that it succeeded. The list position does not move
// here: the item waits until didCommitLoad goes to it, so a load that fails early leaves the list
// as it was. Null, foreign and unparsable items are refused.
bool WebView::goToBackForwardItem(const std::shared_ptr<HistoryItem>& item) {
    if (!item || closed_ || !backForwardList_.containsItem(item)) return false;
    auto url = net::URL::parse(item->urlString());
    if (!url) return false;
    // Set before the load is requested, because the engine may commit before loadInFrame returns.
    pendingHistoryItem_ = item;
    loadInFrame(*mainFrame_, net::URLRequest(*url), NavigationType::BackForward);
    return true;
}

// User agent and preferences.

std::string WebView::userAgentForURL(const net::URL&) const {
    // A custom agent replaces the whole text, even when it is empty. Otherwise the application
    // name is appended: "Reader/2" gives "Mozilla/5.0 (X11; Linux x86_64) Reader/2". The URL plays
    // no part.
    if (customUserAgent_) return *customUserAgent_;
    std::string agent = "Mozilla/5.0 (X11; Linux x86_64)";
    if (!applicationName_.empty()) agent += " " + applicationName_;
    return agent;
}

void WebView::setPreferences(std::shared_ptr<WebPreferences> preferences) {
    // Null selects the standard set instead of being stored, because contextMenuItemsForElement
    // dereferences preferences_ without a test.
    preferences_ = preferences ? std::move(preferences) : WebPreferences::standardPreferences();
}

void WebView::setBridgeChannel(std::string scheme, std::vector<std::string> pagePatterns) {
    if (!closed_) engine_->setBridgeChannel(scheme, pagePatterns);
}

// Compares the bare lower-case type: " Text/HTML; charset=utf-8" is trimmed and lowered, loses
// everything from the semicolon, and matches as "text/html". Text types are shown unless excluded
// by name; other types must be in the list, so an empty type is not shown.
bool WebView::canShowMIMEType(std::string_view type) {
    std::string mime = base::asciiLowercased(base::trimWhiteSpaceAndNewlines(type));
    if (auto parameters = mime.find(';'); parameters != std::string::npos) mime = std::string(base::trimWhiteSpace(mime.substr(0, parameters)));
    if (mime.starts_with("text/")) return mime != "text/calendar" && mime != "text/vcard" && mime != "text/csv";
    static constexpr std::string_view shown[] = {"application/xhtml+xml", "application/xml", "application/json", "application/javascript",
                                                 "image/png", "image/jpeg", "image/gif", "image/webp", "image/svg+xml", "image/bmp",
                                                 "image/x-icon", "image/vnd.microsoft.icon"};
    return std::find(std::begin(shown), std::end(shown), mime) != std::end(shown);
}

// Scripting.

std::string WebView::evaluate(std::string_view script) {
    ZK_DCHECK_MAIN_THREAD();
    if (closed_) return "";
    // The script can reach a delegate that releases the view, so it is held until the result has
    // been read.
    auto keep = self();
    auto result = scriptHost().evaluate(*mainFrame_, script);
    // No result gives "", just as undefined, null and objects do, so a caller cannot tell these
    // cases apart.
    return result ? result->evaluationText() : std::string();
}

std::shared_ptr<ScriptObject> WebView::windowScriptObject() const { return mainFrame_->windowObject(); }

// Closing.

void WebView::close() {
    ZK_DCHECK_MAIN_THREAD();
    if (closed_) return;
    auto keep = self();
    // Loading stops before the frames go, and the engine closes after them because
    // closeChildFrames still calls it for each child. The main frame itself gets no
    // willCloseFrame.
    engine_->stopLoading(*mainFrame_);
    closeChildFrames(*mainFrame_);
    engine_->close();
    closed_ = true;
    windowObserver_.reset();
}

void WebView::viewDidMoveToWindow() {
    // Dropped first, so that a view moved from one window to another does not also close with the
    // old one, and a view without a window listens to none.
    windowObserver_.reset();
    auto window = this->window();
    if (!window) return;
    // The view owns the observer, so a strong capture would form a cycle and keep the view alive.
    std::weak_ptr<WebView> weak = self();
    windowObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::kWindowWillCloseNotification, std::static_pointer_cast<void>(window), [weak](const base::Notification&) {
            auto view = weak.lock();
            // The flag is read when the window closes, so it can be changed at any time before
            // that.
            if (view && view->shouldCloseWithWindow_) view->close();
        });
}

void WebView::closeChildFrames(Frame& frame) {
    // The list is moved out before the loop because a delegate may touch frame.children_ while it
    // runs. The local list also keeps each child alive until its calls are done.
    auto children = std::move(frame.children_);
    frame.children_.clear();
    for (const auto& child : children) {
        // Depth first: grandchildren are announced and closed before the child that holds them.
        closeChildFrames(*child);
        if (auto delegate = frameLoadDelegate()) delegate->willCloseFrame(*this, *child);
        engine_->frameWillClose(*child);
        // The table is keyed by address. An entry left behind could be picked up by a later frame
        // allocated at the same place.
        frameLoads_.erase(child.get());
    }
}

// The user interface layer.

std::vector<std::shared_ptr<ui::MenuItem>> WebView::contextMenuItemsForElement(const base::Dictionary& element) {
    if (!preferences_->areContextMenusEnabled()) return {};
    std::vector<std::shared_ptr<ui::MenuItem>> items;
    // A link takes precedence over a selection: an element that is both gets the two link items
    // and no Copy. Back, Forward and Reload appear only when it is neither.
    if (element.contains(kElementLinkURLKey)) {
        items.push_back(ui::MenuItem::make(std::string(kContextMenuOpenLinkInNewWindow)));
        items.push_back(ui::MenuItem::make(std::string(kContextMenuCopyLink)));
    } else if (element.get(kElementIsSelectedKey).boolValue()) {
        items.push_back(ui::MenuItem::make(std::string(kContextMenuCopy)));
    } else {
        auto back = ui::MenuItem::make(std::string(kContextMenuBack));
        // Back and Forward stay in the menu and are disabled when there is nowhere to go, so the
        // layout is constant.
        back->setEnabled(canGoBack());
        auto forward = ui::MenuItem::make(std::string(kContextMenuForward));
        forward->setEnabled(canGoForward());
        items.push_back(back);
        items.push_back(forward);
        items.push_back(ui::MenuItem::separatorItem());
        items.push_back(ui::MenuItem::make(std::string(kContextMenuReload)));
    }
    // The delegate's answer is final: it may add, drop or reorder items, and an empty answer means
    // an empty menu.
    if (auto delegate = uiDelegate()) return delegate->contextMenuItemsForElement(*this, element, std::move(items));
    return items;
}

std::uint64_t WebView::dragDestinationActionMask(const base::Dictionary& draggingInfo) {
    auto delegate = uiDelegate();
    // Same answer as the UIDelegate default, so a delegate that does not override the method
    // changes nothing.
    return delegate ? delegate->dragDestinationActionMaskForDraggingInfo(*this, draggingInfo) : kDragDestinationActionAny;
}

std::uint64_t WebView::dragSourceActionMask(ui::Point point) {
    auto delegate = uiDelegate();
    return delegate ? delegate->dragSourceActionMaskForPoint(*this, point) : kDragSourceActionAny;
}

base::Dictionary WebView::elementAtPoint(ui::Point point) {
    // A closed engine is not asked. The dictionary is then empty, as it is when the engine finds
    // no node at the point.
    auto node = closed_ ? nullptr : engine_->nodeAtPoint(point);
    if (!node) return {};
    return base::Dictionary{{std::string(kWebElementDOMNodeKey), base::Value(std::move(node))}};
}

// Finished downloads are only skipped here; beginDownload is what removes them from downloads_.
std::vector<std::shared_ptr<Download>> WebView::downloads() const {
    std::vector<std::shared_ptr<Download>> running;
    for (const auto& download : downloads_) {
        if (!download->isFinished()) running.push_back(download);
    }
    return running;
}

// EngineEvents: policy.

void WebView::decidePolicyForNavigation(Frame& frame, Frame* initiator, const net::URLRequest& request, NavigationType type,
                                        const std::optional<Element>& element, Decision decided) {
    auto keep = self();
    std::weak_ptr<Frame> weakFrame = frame.shared_from_this();
    // The answer may come long after this call returns, so the listener holds the view strongly.
    // The frame is held weakly, so that an open question does not keep alive a frame its parent
    // has dropped.
    auto listener = std::make_shared<PolicyDecisionListener>([this, keep, weakFrame, decided = std::move(decided)](PolicyAction action) {
        auto frame = weakFrame.lock();
        // A late answer for a closed view or a vanished frame becomes Ignore, but `decided` still
        // runs, because the engine is owed one answer.
        if (closed_ || !frame) action = PolicyAction::Ignore;
        // Without Use the load will not go on to take the HTML, so it is dropped before it can
        // reach a later load.
        if (action != PolicyAction::Use && frame) loadState(*frame).pendingHTML.reset();
        decided(action);
    });
    auto delegate = policyDelegate();
    (delegate ? *delegate : defaultPolicy()).decidePolicyForNavigationAction(*this, actionDictionary(request, type, element), request, frame,
                                                                              initiator, listener);
}

void WebView::decidePolicyForNewWindow(Frame&, const net::URLRequest& request, NavigationType type, const std::string& frameName,
                                       Decision decided) {
    auto keep = self();
    // Only closing overrides the answer. The window does not exist yet, so there is no frame of
    // its own to check and no pending HTML to clear.
    auto listener = std::make_shared<PolicyDecisionListener>([this, keep, decided = std::move(decided)](PolicyAction action) {
        decided(closed_ ? PolicyAction::Ignore : action);
    });
    auto delegate = policyDelegate();
    (delegate ? *delegate : defaultPolicy()).decidePolicyForNewWindowAction(*this, actionDictionary(request, type, std::nullopt), request,
                                                                             frameName, listener);
}

void WebView::decidePolicyForMIMEType(Frame& frame, const std::string& type, const net::URLRequest& request, Decision decided) {
    auto keep = self();
    // Pending HTML needs no clearing here: in the engine's order of reports
    // didStartProvisionalLoad has already taken it.
    auto listener = std::make_shared<PolicyDecisionListener>([this, keep, decided = std::move(decided)](PolicyAction action) {
        decided(closed_ ? PolicyAction::Ignore : action);
    });
    auto delegate = policyDelegate();
    (delegate ? *delegate : defaultPolicy()).decidePolicyForMIMEType(*this, type, request, frame, listener);
}

void WebView::unableToImplementPolicy(Frame& frame, const base::Error& error) {
    auto keep = self();
    if (auto delegate = policyDelegate()) delegate->unableToImplementPolicyWithError(*this, error, frame);
}

// EngineEvents: frame loads.

void WebView::didStartProvisionalLoad(Frame& frame, const net::URLRequest& request, NavigationType type) {
    auto keep = self();
    auto& state = loadState(frame);
    // Remembered for didCommitLoad, which chooses the history change by it.
    state.type = type;
    state.loading = true;
    // The committed data source stays in place beside this one, so the old page remains the
    // frame's document until the commit.
    frame.provisionalDataSource_ = std::make_shared<DataSource>(frame.shared_from_this(), request);
    frame.provisionalDataSource_->setHTMLString(std::move(state.pendingHTML));
    // A moved-from optional still holds a value. Without the reset, the next load would begin with
    // a leftover HTML string.
    state.pendingHTML.reset();
    if (auto delegate = frameLoadDelegate()) delegate->didStartProvisionalLoadForFrame(*this, frame);
}

void WebView::didCommitLoad(Frame& frame) {
    auto keep = self();
    // The old document's child frames are closed while the frame still has that document's data
    // source.
    closeChildFrames(frame);
    if (frame.provisionalDataSource_) frame.dataSource_ = std::move(frame.provisionalDataSource_);
    frame.provisionalDataSource_.reset();
    // The old page's script object must not pass for the new page's; didClearWindowObject supplies
    // the new one.
    frame.windowObject_.reset();
    if (&frame == mainFrame_.get() && frame.dataSource_) {
        auto type = loadState(frame).type;
        // Taken on every main frame commit, whatever its type, so an item from a back or forward
        // move that never committed is not kept for a later one.
        auto item = std::move(pendingHistoryItem_);
        pendingHistoryItem_.reset();
        // A back or forward move shifts the position and adds nothing: with A and B listed, going
        // back from B lands on A and both stay. A reload leaves the list alone. Other loads add an
        // entry, as does a BackForward load that has no pending item, provided the list is
        // maintained.
        if (type == NavigationType::BackForward && item) {
            backForwardList_.goToItem(item);
        } else if (type != NavigationType::Reload && maintainsBackForwardList_) {
            const auto& url = frame.dataSource_->request().url();
            // The title is empty for now; didReceiveTitle writes it into the current item.
            backForwardList_.addItem(std::make_shared<HistoryItem>(url ? url->absoluteString() : std::string(), std::string(),
                                                                   base::Clock::now().timeIntervalSince1970()));
        }
    }
    if (auto delegate = frameLoadDelegate()) delegate->didCommitLoadForFrame(*this, frame);
}

void WebView::didClearWindowObject(Frame& frame, const std::shared_ptr<ScriptObject>& windowObject) {
    auto keep = self();
    frame.windowObject_ = windowObject;
    if (auto delegate = frameLoadDelegate()) delegate->didClearWindowObject(*this, windowObject, frame);
}

void WebView::didReceiveTitle(Frame& frame, const std::string& title) {
    auto keep = self();
    if (auto document = frame.document()) document->setTitle(title);
    bool itemChanged = false;
    if (&frame == mainFrame_.get()) {
        // The commit comes before the title, so the current item is already that of this document.
        // There is none when the list is empty.
        if (auto item = backForwardList_.currentItem()) {
            item->setTitle(title);
            itemChanged = true;
        }
    }
    if (auto delegate = frameLoadDelegate()) delegate->didReceiveTitle(*this, title, frame);
    // Posted after the delegate has heard the title, and also when the title equals the old one.
    if (itemChanged) base::NotificationCenter::defaultCenter().post(kWebHistoryItemChangedNotification, keep);
}

void WebView::didFinishLoad(Frame& frame) {
    auto keep = self();
    // Clears this frame only; isLoading() stays true while another frame in the tree is loading.
    loadState(frame).loading = false;
    if (frame.dataSource_) frame.dataSource_->setLoading(false);
    if (auto delegate = frameLoadDelegate()) delegate->didFinishLoadForFrame(*this, frame);
}

void WebView::didFailProvisionalLoad(Frame& frame, const base::Error& error) {
    auto keep = self();
    loadState(frame).loading = false;
    // Only the attempted load is dropped. The committed document stays, and mainFrameURL() answers
    // its URL again.
    frame.provisionalDataSource_.reset();
    // A failed back or forward move gives up its item. History follows the main frame, so a
    // child's failure leaves the item alone.
    if (&frame == mainFrame_.get()) pendingHistoryItem_.reset();
    if (auto delegate = frameLoadDelegate()) delegate->didFailProvisionalLoadWithError(*this, error, frame);
}

void WebView::didFailLoad(Frame& frame, const base::Error& error) {
    auto keep = self();
    loadState(frame).loading = false;
    // The data source is kept, since the document was already committed when the load broke off.
    if (frame.dataSource_) frame.dataSource_->setLoading(false);
    if (auto delegate = frameLoadDelegate()) delegate->didFailLoadWithError(*this, error, frame);
}

std::shared_ptr<Frame> WebView::createChildFrame(Frame& parent, const std::string& name, const std::optional<Element>& frameElement) {
    auto child = std::make_shared<Frame>(self(), name, frameElement, parent.shared_from_this());
    // The parent's list keeps the child until the parent's next commit, or the closing of the
    // view, takes it out through closeChildFrames.
    parent.children_.push_back(child);
    return child;
}

// EngineEvents: resources.

EngineEvents::ResourceId WebView::resourceIdentifier(Frame& frame, const net::URLRequest& request, bool mainResource) {
    auto keep = self();
    ResourceId id = nextResource_++;
    Resource resource;
    resource.frame = frame.shared_from_this();
    resource.main = mainResource;
    // A main resource belongs to the load in progress, as the committed source is still the old
    // page. Other resources belong to the committed page, or to the provisional one before any
    // commit.
    resource.dataSource = mainResource ? frame.provisionalDataSource_ : (frame.dataSource_ ? frame.dataSource_ : frame.provisionalDataSource_);
    // The calls below dereference the data source, so a resource without one gets its own,
    // attached to no load of the frame.
    if (!resource.dataSource) resource.dataSource = std::make_shared<DataSource>(frame.shared_from_this(), request);
    if (auto delegate = resourceLoadDelegate()) resource.identifier = delegate->identifierForInitialRequest(*this, request, *resource.dataSource);
    // Without an identifier from the delegate the number itself serves: resource 7 is reported as
    // 7.
    if (resource.identifier.isNull()) resource.identifier = base::Value(static_cast<std::int64_t>(id));
    resources_[id] = std::move(resource);
    return id;
}

std::optional<net::URLRequest> WebView::resourceWillSendRequest(ResourceId id, net::URLRequest request,
                                                                const std::shared_ptr<net::URLResponse>& redirectResponse) {
    auto keep = self();
    auto found = resources_.find(id);
    // Absent tells the engine to stop, which suits a resource that has already finished or failed.
    if (found == resources_.end()) return std::nullopt;
    // A copy, because the delegate may cause resources_ to change and invalidate the iterator. The
    // copy also keeps the data source alive through the calls.
    Resource resource = found->second;
    // A user agent already in the request is kept. This comes before the delegate, which can thus
    // see the header and change it.
    if (request.url() && !request.valueForHTTPHeaderField("User-Agent")) request.setValue(userAgentForURL(*request.url()), "User-Agent");
    std::optional<net::URLRequest> result = std::move(request);
    if (auto delegate = resourceLoadDelegate())
        result = delegate->willSendRequest(*this, resource.identifier, std::move(*result), redirectResponse, *resource.dataSource);
    auto frame = resource.frame.lock();
    // The data source follows the request only while it is still the frame's provisional one;
    // after a commit or a newer load it is left alone. If A redirects to B, the source now holds B
    // and mainFrameURL() answers B, before the redirect is announced.
    if (result && resource.main && frame && frame->provisionalDataSource_ == resource.dataSource) {
        resource.dataSource->setRequest(*result);
        if (redirectResponse) {
            if (auto delegate = frameLoadDelegate()) delegate->didReceiveServerRedirectForProvisionalLoadForFrame(*this, *frame);
        }
    }
    return result;
}

void WebView::resourceDidReceiveResponse(ResourceId id, const std::shared_ptr<net::URLResponse>& response) {
    auto keep = self();
    auto found = resources_.find(id);
    if (found == resources_.end()) return;
    Resource resource = found->second;
    // Only the main resource's response is stored, and before the delegate call, so that the
    // delegate finds it in the data source.
    if (resource.main) resource.dataSource->setResponse(response);
    if (auto delegate = resourceLoadDelegate()) delegate->didReceiveResponse(*this, resource.identifier, response, *resource.dataSource);
}

void WebView::resourceDidReceiveData(ResourceId id, const base::Data& data) {
    auto keep = self();
    auto found = resources_.find(id);
    if (found == resources_.end()) return;
    Resource resource = found->second;
    // Data of the main resource is collected piece by piece; for other resources only the length
    // is passed on. The delegate gets the length of each piece, not the total: 100 bytes and then
    // 50 are reported as 100 and 50.
    if (resource.main) resource.dataSource->appendData(data);
    if (auto delegate = resourceLoadDelegate())
        delegate->didReceiveContentLength(*this, resource.identifier, static_cast<std::int64_t>(data.length()), *resource.dataSource);
}

void WebView::resourceDidFinish(ResourceId id) {
    auto keep = self();
    auto found = resources_.find(id);
    if (found == resources_.end()) return;
    Resource resource = std::move(found->second);
    // Erased before the delegate is told, so a further report for this id made during the call
    // finds nothing and is ignored.
    resources_.erase(found);
    if (auto delegate = resourceLoadDelegate()) delegate->didFinishLoadingFromDataSource(*this, resource.identifier, *resource.dataSource);
}

void WebView::resourceDidFail(ResourceId id, const base::Error& error) {
    auto keep = self();
    auto found = resources_.find(id);
    if (found == resources_.end()) return;
    Resource resource = std::move(found->second);
    // Removed first as in resourceDidFinish, so a resource ends once, either finished or failed.
    resources_.erase(found);
    if (auto delegate = resourceLoadDelegate()) delegate->didFailLoadingWithError(*this, resource.identifier, error, *resource.dataSource);
}

// EngineEvents: downloads.

std::shared_ptr<Download> WebView::beginDownload(const net::URLRequest& request, const std::shared_ptr<net::URLResponse>& response) {
    auto keep = self();
    // Finished downloads are cleared out here, which keeps the list from growing with each new
    // one.
    std::erase_if(downloads_, [](const auto& download) { return download->isFinished(); });
    net::URLRequest sent = request;
    if (sent.url() && !sent.valueForHTTPHeaderField("User-Agent")) sent.setValue(userAgentForURL(*sent.url()), "User-Agent");
    auto download = std::make_shared<Download>(std::move(sent), downloadDelegate_, context_);
    // Listed before it starts, so a delegate called during the start already finds it in
    // downloads().
    downloads_.push_back(download);
    // With a response the transfer is already under way and the engine feeds the data; start()
    // would request the file a second time.
    if (response) download->receiveResponse(response);
    else download->start();
    return download;
}

// EngineEvents: the user interface.

std::shared_ptr<WebView> WebView::createWebView(Frame&, const std::optional<net::URLRequest>& request, const std::string& frameName, bool modal) {
    auto keep = self();
    auto delegate = uiDelegate();
    if (!delegate) return nullptr;
    // The opener's delegate makes the view, but the new view's own delegate is asked to show it. A
    // new view without a delegate is returned unshown.
    auto view = modal ? delegate->createWebViewModalDialogWithRequest(*this, request) : delegate->createWebViewWithRequest(*this, request);
    if (!view) return nullptr;
    // "_blank" asks for a new window and is not a name, so the main frame keeps the name it has.
    if (!frameName.empty() && frameName != "_blank") view->mainFrame_->setName(frameName);
    if (auto shown = view->uiDelegate()) {
        if (modal) shown->webViewRunModal(*view);
        else shown->webViewShow(*view);
    }
    return view;
}

void WebView::closeWebView() {
    auto keep = self();
    // This only passes on the page's wish. The view stays open unless the delegate calls close().
    if (auto delegate = uiDelegate()) delegate->webViewClose(*this);
}

void WebView::runAlert(Frame& frame, const std::string& message) {
    auto keep = self();
    if (auto delegate = uiDelegate()) delegate->runJavaScriptAlertPanelWithMessage(*this, message, frame);
}

bool WebView::runConfirm(Frame& frame, const std::string& message) {
    auto keep = self();
    auto delegate = uiDelegate();
    // Without a delegate the page gets the UIDelegate defaults: a refused confirm here, an absent
    // prompt text, and permission to leave in runBeforeUnload.
    return delegate ? delegate->runJavaScriptConfirmPanelWithMessage(*this, message, frame) : false;
}

std::optional<std::string> WebView::runPrompt(Frame& frame, const std::string& prompt, const std::string& defaultText) {
    auto keep = self();
    auto delegate = uiDelegate();
    return delegate ? delegate->runJavaScriptTextInputPanelWithPrompt(*this, prompt, defaultText, frame) : std::nullopt;
}

bool WebView::runBeforeUnload(Frame& frame, const std::string& message) {
    auto keep = self();
    auto delegate = uiDelegate();
    return delegate ? delegate->runBeforeUnloadConfirmPanelWithMessage(*this, message, frame) : true;
}

void WebView::print(Frame& frame) {
    auto keep = self();
    if (auto delegate = uiDelegate()) delegate->printFrameView(*this, frame);
}

void WebView::runOpenPanel(Frame&, bool allowMultipleFiles, OpenPanelResultListener::Result result) {
    auto keep = self();
    // Made before the delegate is looked up, so that without one the request is cancelled instead
    // of staying open.
    auto listener = std::make_shared<OpenPanelResultListener>(std::move(result));
    if (auto delegate = uiDelegate()) delegate->runOpenPanelForFileButtonWithResultListener(*this, listener, allowMultipleFiles);
    else listener->cancel();
}

bool WebView::shouldChangeSelection(const std::optional<DOMRange>& current, const std::optional<DOMRange>& proposed,
                                    SelectionAffinity affinity, bool stillSelecting) {
    auto keep = self();
    auto delegate = editingDelegate();
    // With no editing delegate each selection change is allowed.
    return delegate ? delegate->shouldChangeSelectedDOMRange(*this, current, proposed, affinity, stillSelecting) : true;
}

}  // namespace web
