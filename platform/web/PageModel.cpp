/*
 * Stands in for a page's scripts with native code. A process-wide registry, guarded by a mutex,
 * maps names and URL patterns to factories. An attached model answers script text from its rules
 * and handler, reads and changes the page's objects through window_, and sends navigation,
 * resource loads and dialogs to the engine. Those engine actions need attach() first and, apart
 * from closing the window and changing the selection, a frame that is still alive; without them
 * they do nothing or give an empty, false or failed answer.
 */
#include "web/PageModel.h"

#include <mutex>

#include "base/RegularExpression.h"
#include "base/SequenceChecker.h"
#include "base/Strings.h"
#include "net/URLError.h"
#include "web/DataSource.h"
#include "web/Document.h"
#include "web/Frame.h"
#include "web/WebView.h"
#include "web/detail/HeadlessEngine.h"

namespace web {

namespace {

// The id is what ties an entry to its Registration, so of two entries with the same key only the
// right one is removed.
struct Entry {
    std::uint64_t id;
    bool byName;
    std::string key;  // name or pattern
    PageModel::Factory factory;
};

base::Mutex& registryMutex() {
    // A local static is built on first use, so registering from another file's static initializer
    // works whatever the initialization order.
    static base::Mutex mutex;
    return mutex;
}

std::vector<Entry>& registry() {
    static std::vector<Entry> entries;
    return entries;
}

std::uint64_t addEntry(bool byName, std::string key, PageModel::Factory factory) {
    static std::uint64_t next = 1;
    std::lock_guard lock(registryMutex());
    // Ids start at 1, which leaves 0 to mean a registration that holds nothing. The counter is
    // advanced under the lock, so ids stay unique across threads.
    std::uint64_t id = next++;
    registry().push_back({id, byName, std::move(key), std::move(factory)});
    return id;
}

}  // namespace

PageModel::Registration& PageModel::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        this->~Registration();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

PageModel::Registration::~Registration() {
    // A moved-from registration has id 0 and must not touch the registry.
    if (!id_) return;
    std::lock_guard lock(registryMutex());
    std::erase_if(registry(), [&](const Entry& entry) { return entry.id == id_; });
    id_ = 0;
}

PageModel::Registration PageModel::registerNamed(std::string name, Factory factory) {
    return Registration(addEntry(true, std::move(name), std::move(factory)));
}

PageModel::Registration PageModel::attachToURLPattern(std::string pattern, Factory factory) {
    return Registration(addEntry(false, std::move(pattern), std::move(factory)));
}

// Tries the name first, then the URL patterns; a name that matches nothing still falls through to
// the patterns. The name is trimmed, so " clock " finds the entry "clock". The factory is returned
// as a copy, so the caller can run it after the lock is released and after its entry has been
// removed.
std::optional<PageModel::Factory> PageModel::factoryFor(const std::optional<std::string>& name, std::string_view url) {
    std::lock_guard lock(registryMutex());
    const auto& entries = registry();
    // The latest registration wins.
    if (name) {
        std::string wanted(base::trimWhiteSpaceAndNewlines(*name));
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (it->byName && it->key == wanted) return it->factory;
        }
    }
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->byName) continue;
        auto expression = base::RegularExpression::make(it->key);
        // A pattern that yields no expression is skipped, and older entries still get their turn.
        if (expression && expression->matches(url)) return it->factory;
    }
    return std::nullopt;
}

PageModel::PageModel() = default;
PageModel::~PageModel() = default;

void PageModel::answer(std::string script, ScriptValue result) {
    // Trimmed here and again on lookup, so white space around a script doesn't prevent an exact
    // match.
    rules_.push_back({std::string(base::trimWhiteSpaceAndNewlines(script)), false, std::move(result)});
}

void PageModel::answerMatching(std::string pattern, ScriptValue result) { rules_.push_back({std::move(pattern), true, std::move(result)}); }

// Exact rules come first, then patterns, then the handler. Within each kind the earliest rule
// wins, the reverse of the registry's order, so adding a second answer for the same script has no
// effect. Patterns see the script untrimmed. Every script is recorded in evaluated_, even when
// nothing answers it.
std::optional<ScriptResult> PageModel::answerScript(std::string_view script) {
    evaluated_.emplace_back(script);
    std::string_view trimmed = base::trimWhiteSpaceAndNewlines(script);
    for (const auto& rule : rules_) {
        if (!rule.pattern && rule.script == trimmed) return ScriptResult(rule.result);
    }
    for (const auto& rule : rules_) {
        if (!rule.pattern) continue;
        auto expression = base::RegularExpression::make(rule.script);
        if (expression && expression->matches(script)) return ScriptResult(rule.result);
    }
    if (handler_) {
        // Runs a copy, so a handler that replaces handler_ during the call doesn't destroy the
        // function being executed. The start and load hooks are copied for the same reason.
        auto handler = handler_;
        return handler(*this, script);
    }
    return std::nullopt;
}

void PageModel::didStart() {
    if (onStart_) {
        auto hook = onStart_;
        hook(*this);
    }
}

void PageModel::didLoad() {
    if (onLoad_) {
        auto hook = onLoad_;
        hook(*this);
    }
}

// The engine is held as a plain pointer and not owned, so detach() has to be called before the
// engine is destroyed.
void PageModel::attach(detail::HeadlessEngine& engine, const std::shared_ptr<Frame>& frame, std::shared_ptr<ScriptObject> window) {
    engine_ = &engine;
    frame_ = frame;
    window_ = std::move(window);
}

// Clears only the engine. The window and the frame reference stay, so values can still be read and
// set after detaching.
void PageModel::detach() { engine_ = nullptr; }

bool PageModel::isAttached() const { return engine_ && !frame_.expired(); }

std::shared_ptr<WebView> PageModel::webView() const {
    auto frame = frame_.lock();
    return frame ? frame->webView() : nullptr;
}

std::shared_ptr<Document> PageModel::document() const {
    auto frame = frame_.lock();
    return frame ? frame->document() : nullptr;
}

// Walks the path from the window and creates what is missing. For "app.settings" with no "app",
// both objects are made and the second is returned. A step that holds something other than an
// object, such as a number, is overwritten with a new object.
std::shared_ptr<ScriptObject> PageModel::objectAtKeyPath(std::string_view keyPath) {
    ZK_DCHECK_MAIN_THREAD();
    if (!window_) return nullptr;
    auto object = window_;
    for (auto step : base::split(keyPath, '.')) {
        auto value = object->valueForKey(step);
        if (value && value->isObject()) {
            object = value->object();
            continue;
        }
        auto made = ScriptObject::make();
        (void)object->setValue(step, ScriptValue(made));  // plain members cannot raise
        object = made;
    }
    return object;
}

ScriptResult PageModel::valueAtKeyPath(std::string_view keyPath) {
    if (!window_) return ScriptValue();
    return window_->valueForKeyPath(keyPath);
}

ScriptResult PageModel::callMethod(std::string_view objectKeyPath, std::string_view method, const ScriptArguments& arguments) {
    auto target = valueAtKeyPath(objectKeyPath);
    // An error raised while reading the path is returned unchanged. A value that isn't an object
    // raises a new one: if "app" holds a value whose typeOf() is "number", the text is "TypeError:
    // app is number".
    if (!target) return target;
    if (!target->isObject()) return raise("TypeError: " + std::string(objectKeyPath) + " is " + target->typeOf());
    return target->object()->callMethod(method, arguments);
}

// Updates the page's document object first, then tells the engine, so code reacting to the title
// change already reads the new title there. When detached, only the page's object changes.
void PageModel::setTitle(std::string title) {
    if (!window_) return;
    if (auto document = window_->valueForKey("document"); document && document->isObject()) {
        (void)document->object()->setValue("title", title);  // plain members cannot raise
    }
    auto frame = frame_.lock();
    if (engine_ && frame) engine_->titleChanged(*frame, title);
}

void PageModel::setReadyState(std::string state) {
    if (!window_) return;
    auto document = window_->valueForKey("document");
    if (!document || !document->isObject()) return;
    auto object = document->object();
    (void)object->setValue("readyState", std::move(state));  // plain members cannot raise
    auto handler = object->valueForKey("onreadystatechange");
    if (handler && handler->isFunction()) (void)handler->object()->call(object, {});  // what the page's handler raises stays in the page
}

std::string PageModel::readyState() const {
    if (!window_) return "";
    auto state = window_->valueForKeyPath("document.readyState");
    return state ? state->evaluationText() : std::string();
}

// Resolves the URL against the document's base when there is one; otherwise the text has to parse
// as a URL by itself. A URL that can't be resolved is dropped without notice.
void PageModel::navigate(std::string_view url, NavigationType type, std::string_view target) {
    auto frame = frame_.lock();
    if (!engine_ || !frame) return;
    auto document = this->document();
    std::optional<net::URL> resolved = document && document->baseURL() ? document->baseURL()->resolve(url) : net::URL::parse(url);
    if (!resolved) return;
    engine_->navigate(*frame, net::URLRequest(*resolved), type, std::nullopt, target);
}

void PageModel::navigateWithRequest(net::URLRequest request, NavigationType type, std::string_view target) {
    auto frame = frame_.lock();
    // The request's URL is used as it stands, with no base applied; a request without one is
    // ignored.
    if (!engine_ || !frame || !request.url()) return;
    engine_->navigate(*frame, std::move(request), type, std::nullopt, target);
}

// The index counts the document's links, not its elements: with three links 0 to 2 are valid and 3
// returns false. link.element then gives the position of the link's element in elements(). True
// means the navigation was handed to the engine, not that a page loaded.
bool PageModel::clickLink(std::size_t index) {
    auto frame = frame_.lock();
    auto document = this->document();
    if (!engine_ || !frame || !document || index >= document->links().size()) return false;
    const auto& link = document->links()[index];
    if (!link.url) return false;
    engine_->navigate(*frame, net::URLRequest(*link.url), NavigationType::LinkClicked, document->elements()[link.element], link.target);
    return true;
}

bool PageModel::clickLinkWithId(std::string_view identifier) {
    auto document = this->document();
    if (!document) return false;
    for (std::size_t i = 0; i < document->links().size(); ++i) {
        // The first link with this id decides; if it has no URL the result is false, even when a
        // later link shares the id.
        if (document->elements()[document->links()[i].element].identifier() == identifier) return clickLink(i);
    }
    return false;
}

void PageModel::loadResource(std::string_view url, ResourceDone done) {
    auto frame = frame_.lock();
    auto document = this->document();
    auto resolved = document && document->baseURL() ? document->baseURL()->resolve(url) : net::URL::parse(url);
    // The failure is reported through done before this call returns, so callers must be ready for
    // their callback to run synchronously.
    if (!engine_ || !frame || !resolved) {
        if (done) done(nullptr, base::Data(), net::URLError::make(net::URLErrorBadURL, resolved));
        return;
    }
    net::URLRequest request(*resolved);
    engine_->loadResource(*frame, std::move(request), std::move(done));
}

void PageModel::loadResourceWithRequest(net::URLRequest request, ResourceDone done) {
    auto frame = frame_.lock();
    if (!engine_ || !frame || !request.url()) {
        if (done) done(nullptr, base::Data(), net::URLError::make(net::URLErrorBadURL, request.url()));
        return;
    }
    engine_->loadResource(*frame, std::move(request), std::move(done));
}

void PageModel::openWindow(std::string_view url, std::string frameName) {
    auto frame = frame_.lock();
    auto document = this->document();
    if (!engine_ || !frame) return;
    auto resolved = document && document->baseURL() ? document->baseURL()->resolve(url) : net::URL::parse(url);
    if (!resolved) return;
    (void)engine_->openWindow(*frame, net::URLRequest(*resolved), frameName, false);  // the window is the UI delegate's
}

std::shared_ptr<WebView> PageModel::showModalDialog(std::string_view url) {
    auto frame = frame_.lock();
    auto document = this->document();
    if (!engine_ || !frame) return nullptr;
    auto resolved = document && document->baseURL() ? document->baseURL()->resolve(url) : net::URL::parse(url);
    if (!resolved) return nullptr;
    // The last argument is the only difference in the engine call from openWindow(), apart from
    // the empty frame name; here the resulting view goes back to the caller.
    return engine_->openWindow(*frame, net::URLRequest(*resolved), "", true);
}

void PageModel::alert(const std::string& message) {
    auto frame = frame_.lock();
    if (engine_ && frame) engine_->events().runAlert(*frame, message);
}

bool PageModel::confirm(const std::string& message) {
    auto frame = frame_.lock();
    // Without an engine or a frame the answer is false, the same as a refusal.
    return engine_ && frame && engine_->events().runConfirm(*frame, message);
}

std::optional<std::string> PageModel::prompt(const std::string& message, const std::string& defaultText) {
    auto frame = frame_.lock();
    if (!engine_ || !frame) return std::nullopt;
    return engine_->events().runPrompt(*frame, message, defaultText);
}

void PageModel::print() {
    auto frame = frame_.lock();
    if (engine_ && frame) engine_->events().print(*frame);
}

void PageModel::closeWindow() {
    // Needs only the engine, so it works even when the frame is already gone.
    if (engine_) engine_->events().closeWebView();
}

void PageModel::chooseFiles(bool allowMultiple, std::function<void(std::optional<std::vector<std::string>>)> chosen) {
    auto frame = frame_.lock();
    if (!engine_ || !frame) {
        // Answers with no files at once, so a caller waiting for the choice isn't left without a
        // reply.
        if (chosen) chosen(std::nullopt);
        return;
    }
    engine_->events().runOpenPanel(*frame, allowMultiple, std::move(chosen));
}

// Asks with the current and the proposed selection, and stores the new one only after consent, so
// a refusal leaves selection_ as it was. An absent proposal, once accepted, clears the selection.
bool PageModel::changeSelection(std::optional<DOMRange> proposed, bool stillSelecting) {
    if (!engine_) return false;
    if (!engine_->events().shouldChangeSelection(selection_, proposed, SelectionAffinity::Downstream, stillSelecting)) return false;
    selection_ = std::move(proposed);
    return true;
}

}  // namespace web
