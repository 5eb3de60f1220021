/*
 * Shows a web view's main document in WebKit while the application keeps control of its loading.
 * The main document is fetched through net::, put to the navigation and MIME policies, collected
 * whole and then given to WebKit as bytes; WebKit's signals drive the commit, the title and the
 * finish from there. The page's http(s) resources and its calls to native objects arrive through
 * private URI schemes, find their engine in a process-wide map and are answered here. A callback
 * into EngineEvents may start another load or close the view, so the steps of a load compare a
 * remembered generation or decision number before they go on.
 */
#include "web/webkit/WebKitEngine.h"

#include <webkit/webkit.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "base/Ascii.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/JSON.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "base/SequenceChecker.h"
#include "net/HTTPCookie.h"
#include "net/HTTPURLResponse.h"
#include "net/URLConnection.h"
#include "net/URLError.h"
#include "ui/desktop/DesktopBackend.h"
#include "web/DataSource.h"
#include "web/Document.h"
#include "web/Download.h"
#include "web/ExportedObject.h"
#include "web/Frame.h"
#include "web/WebView.h"
#include "web/detail/FrameLoadRecord.h"

namespace web {
namespace {

// The origin of an http(s) URL as a page's requests name it in "Origin": scheme and lower-cased host, and
// the port where it is not the scheme's own.
std::string originOf(const net::URL& url) {
    std::string origin = base::asciiLowercased(url.scheme()) + "://" + base::asciiLowercased(url.host().value_or(""));
    const int port = url.effectivePort();
    if (url.port() && port != (url.hasScheme("https") ? 443 : 80)) origin += ":" + std::to_string(port);
    return origin;
}

constexpr const char* kBridgeScheme = "zk-bridge";
// A page's http(s) resource "https://host/path" is asked for as "zk-load-https://host/path".
constexpr std::string_view kLoadPrefix = "zk-load-";
constexpr const char* kLoadSchemes[] = {"zk-load-http", "zk-load-https"};
constexpr std::string_view kBridgePrefix = "zk-bridge://page/";
constexpr int kMaximumRedirects = 20;
// The limit for nested plain objects in encode(); it is also what ends the walk through an object
// that contains itself.
constexpr int kEncodingDepth = 8;
// The bridge channel (WebView::setBridgeChannel): a script of a world of its own, injected into the main
// frame of the allowed pages alone, hands the links to bridge URLs that the page follows to its message
// handler, which only that world sees. WebKit does not say which frame starts a navigation (nor does it
// fire navigation events for other documents' loads), so that is how a main frame's own bridge call is
// told from a frame's.
//
// The main frame's script navigations to the channel's scheme cannot be caught that way: WebKit lets them
// go to a handler of the scheme, whose empty answer tells, in the response's policy, whether they land in
// the main frame (then dropped, the document stays). Only the main document and its frames can navigate
// the main frame, and the documents of frames of another origin come sandboxed without top navigation
// (kForeignFrameSandbox), so a navigation that lands there is the main document's origin's own.
constexpr std::string_view kForeignFrameSandbox =
    "sandbox allow-scripts allow-same-origin allow-forms allow-popups allow-popups-to-escape-sandbox allow-modals "
    "allow-downloads allow-pointer-lock allow-presentation allow-orientation-lock";
constexpr const char* kChannelWorld = "zk-bridge-channel";
// The name is spelled out again inside kChannelScript, so the two must change together.
constexpr const char* kChannelHandler = "zkBridgeChannel";
// SCHEME is a placeholder, not a script variable: setBridgeChannel() replaces its first occurrence
// with the scheme as a quoted string. The listener takes primary-button clicks on links that stay
// in this window and leaves other targets to WebKit. Its preventDefault() keeps WebKit from
// following the link too, which would put the same navigation to the policy a second time.
constexpr std::string_view kChannelScript = R"JS((function (window) {
  'use strict';
  var handlers = window.webkit && window.webkit.messageHandlers, channel = handlers && handlers.zkBridgeChannel;
  if (!channel) return;
  var prefix = SCHEME + ':';
  // Last to hear a click: a link the page cancelled stays cancelled.
  window.addEventListener('click', function (event) {
    if (event.defaultPrevented || event.button !== 0) return;
    var link = event.target && event.target.closest ? event.target.closest('a[href]') : null;
    var url = link && link.href, target = link && link.target;
    if (typeof url !== 'string' || url.slice(0, prefix.length).toLowerCase() !== prefix) return;
    if (target && target !== '_self' && target !== '_top' && target !== '_parent') return;
    event.preventDefault();
    channel.postMessage(url);
  });
})(window);)JS";

base::Error cancelledError(const net::URLRequest& request) { return net::URLError::make(net::URLErrorCancelled, request.url()); }

// Stands for a load that a policy choice ended, as opposed to one that was cancelled or that
// failed on the network.
base::Error interruptedError(const net::URLRequest& request) {
    base::Dictionary info{{"NSLocalizedDescription", "Frame load interrupted"}};
    if (request.url()) info.set(std::string(base::kFailingURLStringKey), request.url()->redactedString());
    return base::Error(std::string(kWebKitErrorDomain), kWebKitErrorFrameLoadInterruptedByPolicyChange, std::move(info));
}

base::Error errorFromGError(const GError* error, const std::optional<net::URL>& url) {
    // WebKit's own cancellation becomes the same error that net:: uses, so the application has one
    // code to look for.
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED))
        return net::URLError::make(net::URLErrorCancelled, url);
    // The message can contain the failing URL, so it is redacted like the URL itself.
    base::Dictionary info{{"NSLocalizedDescription", net::URL::redacted(error->message ? error->message : "")}};
    if (url) info.set(std::string(base::kFailingURLStringKey), url->redactedString());
    return base::Error(std::string(kWebKitErrorDomain), error->code, std::move(info));
}

NavigationType navigationTypeOf(WebKitNavigationType type) {
    switch (type) {
        case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED: return NavigationType::LinkClicked;
        case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED: return NavigationType::FormSubmitted;
        case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD: return NavigationType::BackForward;
        case WEBKIT_NAVIGATION_TYPE_RELOAD: return NavigationType::Reload;
        case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED: return NavigationType::FormResubmitted;
        default: return NavigationType::Other;
    }
}

std::string jsonText(const base::Value& value) {
    auto text = base::JSON::write(value);
    // A value that cannot be written becomes "null", so the callers, which paste the text into
    // scripts and answers, still get valid JSON.
    return text ? *text : std::string("null");
}

// A script value the page handed over as JSON (no functions): plain values, arrays and objects.
ScriptValue scriptFromJSON(const base::Value& value) {
    if (value.isNull()) return ScriptValue::null();
    if (auto b = value.asBool()) return ScriptValue(*b);
    // Script numbers are doubles, so integers beyond 2^53 may be rounded here.
    if (value.isInteger() || value.isDouble() || value.isDecimal()) return ScriptValue(value.doubleValue());
    if (auto s = value.asString()) return ScriptValue(*s);
    if (auto a = value.asArray()) {
        std::vector<ScriptValue> elements;
        for (const auto& element : *a) elements.push_back(scriptFromJSON(element));
        return ScriptValue(ScriptObject::makeArray(std::move(elements)));
    }
    if (auto d = value.asDictionary()) {
        auto object = ScriptObject::make();
        for (const auto& [key, member] : *d) (void)object->setValue(key, scriptFromJSON(member));  // a plain object cannot raise
        return ScriptValue(object);
    }
    return {};
}

// WebKit answers evaluations in a script context of the application's process that it lets go when idle.
// The contexts are kept for the process instead: tearing one down runs the script VM's destructor, which
// calls through inline library code that this program's sanitizer builds instrument and the engine's
// library was not built for.
void keepContext(JSCValue* value) {
    static std::set<JSCContext*> kept;
    JSCContext* context = jsc_value_get_context(value);
    // The set lets each context be referenced once, however many values come from it; the
    // references are not given back.
    if (context && kept.insert(context).second) g_object_ref(context);
}

ScriptValue scriptFromJSC(JSCValue* value) {
    // Comes before the first return, so that a context whose answer is undefined is kept as well.
    if (value) keepContext(value);
    if (!value || jsc_value_is_undefined(value)) return {};
    if (jsc_value_is_null(value)) return ScriptValue::null();
    if (jsc_value_is_boolean(value)) return ScriptValue(static_cast<bool>(jsc_value_to_boolean(value)));
    if (jsc_value_is_number(value)) return ScriptValue(jsc_value_to_double(value));
    if (jsc_value_is_string(value)) {
        char* text = jsc_value_to_string(value);
        ScriptValue result{std::string(text ? text : "")};
        g_free(text);
        return result;
    }
    // Objects cross as a copy made through JSON: changing the result does not change the page's
    // object, and function members are lost.
    if (char* json = jsc_value_to_json(value, 0)) {
        auto parsed = base::JSON::read(json, {.allowFragments = true, .numbersAsDoubles = true});
        g_free(json);
        if (parsed) return scriptFromJSON(*parsed);
    }
    // For an object without a JSON form, such as a function, an empty object is returned, so the
    // caller can still tell it from undefined.
    return ScriptValue(ScriptObject::make());
}

// Answers a request of the private schemes.
void respond(WebKitURISchemeRequest* request, std::string_view body, const std::string& type, int status = 200,
             const std::vector<std::pair<std::string, std::string>>& headers = {}) {
    // g_bytes_new() copies the body, so the view needs to be valid during this call alone although
    // WebKit reads the stream later.
    GBytes* bytes = g_bytes_new(body.data(), body.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
    webkit_uri_scheme_response_set_content_type(response, type.c_str());
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
    SoupMessageHeaders* fields = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : headers) soup_message_headers_append(fields, name.c_str(), value.c_str());
    webkit_uri_scheme_response_set_http_headers(response, fields);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

// Beside the web library (in the build and where it is installed), whether this engine came in the desktop
// module or was linked into a program.
std::string extensionsDirectory() {
    return base::Paths::folderOfLoadedObject(reinterpret_cast<const void*>(&WebEngine::make)) + "/webkit-extensions";
}

// The engine's session. What WebKit keeps on disk (website data and its caches) lies in "WebKit" of the
// application's own library folder, which the reset and the version wipe remove; without that folder it
// keeps nothing on disk. Cookies, the URL cache and credentials are net::'s: WebKit stores no passwords.
WebKitNetworkSession* makeSession() {
    const std::string library = base::Paths::library();
    if (library.empty()) return webkit_network_session_new_ephemeral();
    const std::string data = library + "/WebKit";
    const std::string cache = data + "/Caches";
    (void)base::Files::createDirectory(cache);  // private folders; WebKit makes what is missing itself
    WebKitNetworkSession* session = webkit_network_session_new(data.c_str(), cache.c_str());
    webkit_network_session_set_persistent_credential_storage_enabled(session, FALSE);
    return session;
}

// Declared ahead for the registration in Shared::get() and defined further down, because they need
// the complete Impl.
void bridgeRequest(WebKitURISchemeRequest* request, gpointer);
void loadRequestOfPage(WebKitURISchemeRequest* request, gpointer);
void channelRequest(WebKitURISchemeRequest* request, gpointer);

// One WebKit context for the process, with the private schemes and the extension, and a hidden view that
// every web view is related to, so that they share one web process.
struct Shared {
    WebKitWebContext* context = nullptr;
    WebKitNetworkSession* session = nullptr;
    // Holds the context and the session; attach() passes both on to a new view by naming this one
    // as its "related-view".
    WebKitWebView* anchor = nullptr;
    // Leads from the view of a scheme request to its engine. attach() adds the entry and close()
    // removes it, so a request that arrives after closing finds no engine. The pointers own
    // nothing.
    std::map<WebKitWebView*, WebKitEngine::Impl*> engines;
    std::set<std::string> channelSchemes;  // lower case, with the handler of channelRequest

    // WebKit asks a scheme's handler only where the scheme was registered before the view was made.
    void registerChannelScheme(const std::string& scheme) {
        // WebKit takes a scheme once for a context, so a scheme that is in the set already is not
        // registered again.
        if (!channelSchemes.insert(scheme).second) return;
        webkit_web_context_register_uri_scheme(context, scheme.c_str(), &channelRequest, nullptr, nullptr);
    }

    static Shared& get() {
        static Shared* shared = [] {
            auto* s = new Shared;  // for the process: WebKit's objects are not torn down at exit
            s->context = webkit_web_context_new();
            std::string extensions = extensionsDirectory();
            // Must be set before the anchor view is made below, since the web process reads the
            // directory when it starts.
            webkit_web_context_set_web_process_extensions_directory(s->context, extensions.c_str());
            webkit_web_context_set_cache_model(s->context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
            webkit_web_context_register_uri_scheme(s->context, kBridgeScheme, &bridgeRequest, nullptr, nullptr);
            for (const char* scheme : kLoadSchemes)
                webkit_web_context_register_uri_scheme(s->context, scheme, &loadRequestOfPage, nullptr, nullptr);
            WebKitSecurityManager* security = webkit_web_context_get_security_manager(s->context);
            // Marked secure, so that requests from https pages are not blocked as mixed content,
            // and CORS-enabled, because the page's origin is never that of these schemes.
            for (const char* scheme : {kBridgeScheme, kLoadSchemes[0], kLoadSchemes[1]}) {
                webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
                webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
            }
            s->session = makeSession();
            // A new widget has a floating reference; sinking it makes it one that this struct
            // holds.
            s->anchor = WEBKIT_WEB_VIEW(g_object_ref_sink(
                g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", s->context, "network-session", s->session, nullptr)));
            return s;
        }();
        return *shared;
    }
};

}  // namespace

// The window object of the page's current document as native code sees it. Members the application sets
// are kept here and handed to the page when its window is cleared (or at once, for a live document);
// reading, removing and calling go to the page.
class PageWindow : public ScriptObject {
public:
    explicit PageWindow(WebKitEngine::Impl* impl) : impl_(impl) {}
    // Called when another document commits or the engine closes. The application may still hold
    // the object: it then reads and writes the kept members alone, evaluates to undefined and
    // raises on calls.
    void detach() { impl_ = nullptr; }

    ScriptResult valueForKey(std::string_view key) override;
    std::expected<void, ScriptException> setValue(std::string_view key, ScriptValue value) override;
    std::expected<void, ScriptException> removeKey(std::string_view key) override;
    ScriptResult callMethod(std::string_view name, const ScriptArguments& arguments) override;
    ScriptResult evaluate(std::string_view script) override;
    // Lists the members kept here, not everything the page's own window has.
    std::vector<std::string> keys() const override { return ScriptObject::keys(); }

    // The members set so far, as the page's bridge decodes them.
    base::Value encodedMembers();
    // True while commit() runs didClearWindowObject. Members set then are stored without
    // evaluating a script for each; the page receives them together through the bridge's "window"
    // request.
    bool installing = false;

private:
    WebKitEngine::Impl* impl_;
};

// Its base is the record of the main frame's load.
struct WebKitEngine::Impl : detail::FrameLoadRecord {
    // A load starts as Provisional, is Handed when its complete body goes to WebKit, Committed
    // when the new document has replaced the old one, and Complete at its end. interrupt() takes
    // the three middle phases back to Idle, while Complete stays until the next load or close().
    enum class Phase { Idle, Provisional, Handed, Committed, Complete };
    class Client;
    class ResourceClient;

    // A native object or function the page holds.
    struct Native {
        // One of the two is set: encode() stores either an object or a function under an id.
        std::shared_ptr<ExportedObject> object;
        std::shared_ptr<ScriptObject> function;
    };

    WebView* view = nullptr;
    EngineEvents* events = nullptr;
    std::shared_ptr<net::LoadingContext> context;
    WebKitWebView* web = nullptr;
    WebKitUserContentManager* content = nullptr;  // the view's own
    std::string channelScheme;                    // of the bridge channel, lower case; empty while it is closed
    // The channel's script navigations let through to the scheme's handler, until their response.
    struct ChannelNavigation {
        std::string uri;
        NavigationType type;
    };
    std::vector<ChannelNavigation> channelNavigations;
    bool closed = false;

    // The main frame's load.
    Phase phase = Phase::Idle;
    // The delegate of the main document's connection. It points back at this struct, so it is
    // detached whenever the connection is given up.
    std::shared_ptr<Client> client;
    std::optional<std::string> handedURI;  // the document handed to WebKit: its navigation is ours
    bool handedAccepted = false;           // WebKit took it up (events before are of an earlier load of WebKit's)
    std::optional<std::string> documentOrigin;
    // The title told last, so that the signal, the finish and the parsed document do not report
    // one title twice.
    std::string reportedTitle;
    // The frame elements' URLs of the committed document, whose first loads WebKit makes itself.
    std::multiset<std::string> frameURLs;

    std::shared_ptr<PageWindow> window;
    std::map<std::uint64_t, Native> natives;
    // Keeps counting when commit() clears natives, so an id that an old document remembers cannot
    // name an object of the new one. It starts at 1 because 0 stands for an id that could not be
    // read.
    std::uint64_t nextNative = 1;
    std::vector<std::shared_ptr<ResourceClient>> resources;
    struct Submission {
        net::URLRequest request;
        NavigationType type;
    };
    std::optional<Submission> submission;  // a form's submission WebKit is about to send
    int pageWaiting = 0;  // the page waits in a synchronous bridge request being answered

    // Null before attach() and while the view has no main frame, so callers that may run then have
    // to test it.
    Frame* mainFrame() { return view && view->mainFrame() ? view->mainFrame().get() : nullptr; }
    // The test to repeat after a callback: false once the engine is closed, a newer load has begun
    // or this one was interrupted.
    bool current(std::uint64_t g) const { return !closed && generation == g && phase != Phase::Idle; }

    // --- navigation

    // `initiator`: the main frame for the bridge channel's navigations, else none (WebKit does not say).
    void beginNavigation(net::URLRequest next, NavigationType nextType, std::optional<std::string> html, Frame* initiator = nullptr) {
        ZK_DCHECK_MAIN_THREAD();
        Frame* frame = mainFrame();
        if (closed || !frame) return;
        // Newer navigations and stop() raise the number too, and by that they void the answer to
        // this question.
        std::uint64_t mine = ++decision;
        events->decidePolicyForNavigation(*frame, initiator, next, nextType, std::nullopt,
                                          [this, mine, next, nextType, html = std::move(html)](PolicyAction action) mutable {
                                              // The answer may come at once or later. One that
                                              // comes after a newer navigation or a stop is
                                              // dropped without a report.
                                              if (closed || decision != mine) return;
                                              // Ignore needs no branch: nothing has been stopped
                                              // yet, so the current load or document simply goes
                                              // on.
                                              if (action == PolicyAction::Use) startProvisional(std::move(next), nextType, std::move(html));
                                              else if (action == PolicyAction::Download)
                                                  (void)events->beginDownload(next, nullptr);  // the view keeps it
                                          });
    }

    void startProvisional(net::URLRequest next, NavigationType nextType, std::optional<std::string> html) {
        // Ends the previous load first and reports it as cancelled. The delegates that hear it may
        // close the view, which is why the frame is fetched and checked afterwards.
        stop(true);
        Frame* frame = mainFrame();
        if (closed || !frame) return;
        // The number that steps of this load carry; those still under way with an older number
        // fail current() from here on.
        std::uint64_t g = generation + 1;
        phase = Phase::Provisional;
        beginLoad(g, nextType, next, std::move(html));
        // Nothing of this load is with WebKit yet, so decidePolicy() must not take a navigation to
        // the previous document's URL for ours.
        handedURI.reset();

        events->didStartProvisionalLoad(*frame, request, type);
        // The delegate just called may have stopped this load or begun another, and then the rest
        // belongs to neither.
        if (!current(g)) return;
        resource = events->resourceIdentifier(*frame, request, true);
        resourceOpen = true;
        auto sent = events->resourceWillSendRequest(resource, request, nullptr);
        if (!current(g)) return;
        // No request in return means that the delegate refused it; the load ends as cancelled.
        if (!sent) {
            interrupt(cancelledError(request));
            return;
        }
        // The delegate may return a changed request, and it is that one that is sent and reported
        // from now on.
        request = std::move(*sent);
        send();
    }

    void send();
    // Takes the place of a connection for given HTML and about: URLs. The made-up text/html
    // response goes through receiveResponse() like one from the network, so the MIME policy is
    // asked here too.
    void deliverSubstitute(std::uint64_t g) {
        if (!current(g)) return;
        std::string html = substitute.value_or("");
        auto url = request.url().value_or(*net::URL::parse("about:blank"));
        receiveResponse(g, std::make_shared<net::URLResponse>(url, "text/html", static_cast<std::int64_t>(html.size()), "utf-8"));
        if (!current(g)) return;
        body.append(html.data(), html.size());
        finishLoading(g);
    }

    void receiveResponse(std::uint64_t g, const std::shared_ptr<net::URLResponse>& reply) {
        // With a redirect recorded, what the connection still delivers belongs to the redirecting
        // answer and is dropped; finishLoading() then follows the redirect.
        if (!current(g) || redirectRequest) return;
        Frame* frame = mainFrame();
        response = reply;
        // Set before the question, because the answer may come within the call. mimeDecided()
        // clears it, so a second answer has no effect.
        mimePending = true;
        // Without a stated type an http(s) answer is put to the policy as text/html and any other
        // as application/octet-stream.
        std::string mime = reply->mimeType().value_or(reply->url().isHTTP() ? "text/html" : "application/octet-stream");
        events->decidePolicyForMIMEType(*frame, mime, request, [this, g](PolicyAction action) { mimeDecided(g, action); });
    }

    void mimeDecided(std::uint64_t g, PolicyAction action) {
        if (!current(g) || !mimePending) return;
        mimePending = false;
        Frame* frame = mainFrame();
        if (action == PolicyAction::Download) {
            auto download = events->beginDownload(request, response);
            if (!current(g)) return;
            if (download) {
                // The download gets what has arrived so far. After that it needs either the end,
                // when no connection is left, or the running connection itself.
                if (!body.empty()) download->receiveData(body);
                if (!connection) download->finish();
                else feedDownload(download);
            }
            // Ends the load in the view, where the old document stays; the download goes on
            // independently.
            interrupt(interruptedError(request));
            return;
        }
        if (action == PolicyAction::Ignore) {
            interrupt(interruptedError(request));
            return;
        }
        std::string mime = response->mimeType().value_or("");
        // The type has no fallback here: an answer without one passes this test and is shown as
        // text/html by handToWebKit().
        if (!mime.empty() && !WebView::canShowMIMEType(mime) && mime != "text/html") {
            base::Error error(std::string(kWebKitErrorDomain), kWebKitErrorCannotShowMIMEType,
                              base::Dictionary{{"NSLocalizedDescription", "Content with specified MIME type can't be shown"}});
            events->unableToImplementPolicy(*frame, error);
            if (!current(g)) return;
            interrupt(error);
            return;
        }
        accepted = true;
        events->resourceDidReceiveResponse(resource, response);
        if (!current(g)) return;
        // If the connection ended while the policy was still deciding, finishLoading() found
        // accepted unset and left the handing over to this line. With the connection still
        // running, finishLoading() does it later.
        if (!connection) handToWebKit();
    }
    void feedDownload(const std::shared_ptr<Download>& download);

    void receiveData(std::uint64_t g, const base::Data& data) {
        if (!current(g) || redirectRequest) return;
        // Collected without a report to the resource delegate, which hears of the whole body once
        // in commit().
        body.append(data.bytes(), data.length());
    }

    void finishLoading(std::uint64_t g) {
        if (!current(g)) return;
        connection.reset();
        // The redirect was recorded by Client::willSendRequest(), which did not let the connection
        // follow it.
        if (redirectRequest) {
            followRedirect();
            return;
        }
        if (accepted) handToWebKit();
    }

    void failLoading(std::uint64_t g, const base::Error& error) {
        if (!current(g)) return;
        connection.reset();
        interrupt(error);
    }

    void followRedirect() {
        std::uint64_t g = generation;
        net::URLRequest proposed = std::move(*redirectRequest);
        auto reply = std::move(redirectResponse);
        // Both are cleared before the next request goes out, since receiveResponse() and
        // receiveData() drop everything while a redirect is recorded.
        redirectRequest.reset();
        redirectResponse.reset();
        // Counted before the comparison, so 20 redirects are followed and the 21st fails the load.
        if (++redirects > kMaximumRedirects) {
            interrupt(net::URLError::make(net::URLErrorHTTPTooManyRedirects, proposed.url()));
            return;
        }
        // The previous hop's value is not carried along, because the user agent depends on the
        // URL, as view->userAgentForURL() shows.
        proposed.setValue(std::nullopt, "User-Agent");
        auto sent = events->resourceWillSendRequest(resource, std::move(proposed), reply);
        if (!current(g)) return;
        if (!sent) {
            interrupt(cancelledError(request));
            return;
        }
        net::URLRequest next = std::move(*sent);
        // The target of a redirect is a navigation of its own for the policy, asked with the
        // load's original type. The generation guards the answer, since this load is still the
        // current one while it waits.
        events->decidePolicyForNavigation(*mainFrame(), nullptr, next, type, std::nullopt, [this, g, next](PolicyAction action) {
            if (!current(g)) return;
            if (action == PolicyAction::Use) {
                request = next;
                send();
                return;
            }
            if (action == PolicyAction::Download) (void)events->beginDownload(next, nullptr);  // the view keeps it
            // Ignore and Download both end this load; a download has been given its request just
            // before.
            interrupt(interruptedError(next));
        });
    }

    // The body is complete: WebKit shows it as the document at the request's URL.
    void handToWebKit() {
        phase = Phase::Handed;
        // The response's URL is the one after redirects, so relative links in the page resolve
        // against the right place.
        std::string uri = response->url().absoluteString();
        if (uri.empty()) uri = "about:blank";
        // Stored before WebKit is given the bytes, because decidePolicy() recognises the
        // navigation that follows by this text.
        handedURI = uri;
        handedAccepted = false;
        documentOrigin.reset();
        if (auto url = response->url(); url.isHTTP() && url.host()) {
            // A document that is not http(s) has no origin here. Resource answers are then not
            // marked as readable for it.
            documentOrigin = originOf(url);
        }
        std::string mime = response->mimeType().value_or("text/html");
        std::string encoding = response->textEncodingName().value_or("utf-8");
        // Set before the load, so that scripts of the new page already see the user agent meant
        // for its URL.
        webkit_settings_set_user_agent(webkit_web_view_get_settings(web), view->userAgentForURL(response->url()).c_str());
        // A copy; the body itself stays, as commit() parses it and reports it to the resource
        // delegate.
        GBytes* bytes = g_bytes_new(body.bytes(), body.length());
        webkit_web_view_load_bytes(web, bytes, mime.c_str(), encoding.c_str(), uri.c_str());
        g_bytes_unref(bytes);
    }

    // WebKit made the document: the model's commit, then the new window object.
    void commit() {
        // Two events can lead here for one document, the page's "window" request and WebKit's load
        // signal. The phase lets the first through and turns the second away.
        if (phase != Phase::Handed) return;
        std::uint64_t g = generation;
        Frame* frame = mainFrame();
        phase = Phase::Committed;
        reportedTitle.clear();
        // The application may still hold the old window object; detached, it can no longer run
        // scripts in the new document.
        if (window) window->detach();
        // The ids handed to the old document are void from here on, and the objects they kept
        // alive are released.
        natives.clear();
        window = std::make_shared<PageWindow>(this);
        events->didCommitLoad(*frame);
        if (!current(g)) return;
        // The model's document: what WebKit was given, parsed (elements and title).
        bool html = response->mimeType().value_or("text/html") == "text/html";
        // Given HTML resolves its links against the URL of its request, a fetched document against
        // that of its response.
        auto base = substitute ? request.url() : std::optional<net::URL>(response->url());
        auto document = Document::parse(html ? body.view() : std::string_view(), base);
        // A multiset, because two frames may name the same URL and each first load takes one entry
        // away in decidePolicy().
        frameURLs.clear();
        for (const auto& element : document->frames())
            if (element.url) frameURLs.insert(element.url->absoluteString());
        if (auto dataSource = frame->dataSource()) dataSource->setDocument(std::move(document));
        window->installing = true;
        // A reference of its own: the callback may close the engine, which resets window, and
        // installing still has to be cleared afterwards.
        auto installed = window;
        events->didClearWindowObject(*frame, installed);
        installed->installing = false;
        if (!current(g)) return;
        // The one report of data for the main document, made with the whole body after the commit.
        if (!body.empty()) events->resourceDidReceiveData(resource, body);
    }

    void reportTitle() {
        // In other phases WebKit's title is that of a document which this load has not replaced
        // yet.
        if (phase != Phase::Committed && phase != Phase::Complete) return;
        const char* title = webkit_web_view_get_title(web);
        std::string text = title ? title : "";
        // WebKit may tell the title after the load's end: until then the document's own is the title.
        if (text.empty() && phase == Phase::Committed) {
            if (auto document = mainFrame()->document()) text = document->title();
        }
        // Empty titles and repeats are not reported.
        if (text.empty() || text == reportedTitle) return;
        reportedTitle = text;
        events->didReceiveTitle(*mainFrame(), text);
    }

    void finishDocument() {
        // If the finish arrives without a commit before it, the commit is made up for, so the
        // application hears the two in order.
        if (phase == Phase::Handed) commit();
        if (phase != Phase::Committed) return;
        std::uint64_t g = generation;
        reportTitle();
        if (!current(g)) return;
        // Set before the callbacks: a delegate that starts another load from them finds this one
        // complete, and stop() does not report it as cancelled.
        phase = Phase::Complete;
        resourceOpen = false;
        events->resourceDidFinish(resource);
        if (closed || generation != g) return;
        events->didFinishLoad(*mainFrame());
    }

    // A load that ends before its document finished.
    void interrupt(const base::Error& error) {
        // There is nothing to end in these phases, so a second call for the same load reports
        // nothing.
        if (phase == Phase::Idle || phase == Phase::Complete) return;
        // Remembered because the phase goes to Idle before the delegates are told, which lets them
        // start a new load from the callback.
        bool committed = phase == Phase::Committed;
        cancelConnection();
        phase = Phase::Idle;
        mimePending = false;
        handedURI.reset();
        Frame* frame = mainFrame();
        if (resourceOpen) {
            // Cleared first, so that the resource gets one end, either here or in
            // finishDocument().
            resourceOpen = false;
            events->resourceDidFail(resource, error);
        }
        if (!frame) return;
        // After the commit the new document is already on show and the failure is its own; before
        // it the old document remains and the attempt alone has failed.
        if (committed) events->didFailLoad(*frame, error);
        else events->didFailProvisionalLoad(*frame, error);
    }

    void cancelConnection();
    void stop(bool report) {
        // Also voids a navigation policy question that is still open, so its late answer starts
        // nothing.
        ++decision;
        // WebKit takes part only after it was given the bytes; before that there is just our
        // connection to end.
        if (phase == Phase::Handed || phase == Phase::Committed) webkit_web_view_stop_loading(web);
        if (report) interrupt(cancelledError(request));
        else {
            // The silent way, used by close(): the state is cleared and no delegate is told.
            cancelConnection();
            phase = Phase::Idle;
        }
    }

    // --- the page's own navigations and windows

    // A form's submission: the model decides; WebKit then sends it through our scheme (the extension sees
    // to that), where its data is taken and the load made by us (capturePost).
    void pageSubmission(WebKitPolicyDecision* decision, WebKitNavigationAction* action) {
        Frame* frame = mainFrame();
        WebKitURIRequest* uriRequest = webkit_navigation_action_get_request(action);
        auto url = net::URL::parse(webkit_uri_request_get_uri(uriRequest));
        if (!frame || !url) {
            webkit_policy_decision_ignore(decision);
            return;
        }
        net::URLRequest next(*url);
        next.setHTTPMethod(webkit_uri_request_get_http_method(uriRequest));
        NavigationType nextType = navigationTypeOf(webkit_navigation_action_get_navigation_type(action));
        // The policy may answer after this signal handler has returned, so the decision needs a
        // reference of its own; the callback releases it.
        auto* held = WEBKIT_POLICY_DECISION(g_object_ref(decision));
        std::uint64_t mine = ++this->decision;
        events->decidePolicyForNavigation(*frame, nullptr, next, nextType, std::nullopt, [this, mine, held, next, nextType](PolicyAction choice) {
            // Whatever the outcome, the held decision is answered and released, because WebKit's
            // navigation waits for it. A late or superseded answer counts as a refusal.
            if (!closed && this->decision == mine && choice == PolicyAction::Use) {
                // The decision does not offer the form's data. The submission is remembered here,
                // WebKit sends it to our scheme, and capturePost() joins the two again.
                submission = Submission{next, nextType};
                webkit_policy_decision_use(held);
            } else {
                webkit_policy_decision_ignore(held);
                if (!closed && choice == PolicyAction::Download) (void)events->beginDownload(next, nullptr);
            }
            g_object_unref(held);
        });
    }

    // A request's body and its type, as the page sends them.
    static void takeBody(WebKitURISchemeRequest* schemeRequest, net::URLRequest& request) {
        if (GInputStream* stream = webkit_uri_scheme_request_get_http_body(schemeRequest)) {
            base::Data data;
            char buffer[16384];
            gssize n;
            while ((n = g_input_stream_read(stream, buffer, sizeof buffer, nullptr, nullptr)) > 0) data.append(buffer, static_cast<std::size_t>(n));
            // The stream was handed over with a reference, which is ours to release.
            g_object_unref(stream);
            request.setHTTPBody(std::move(data));
        }
        if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(schemeRequest)) {
            // The one header taken over: without it the server could not tell how the form's body
            // is encoded.
            if (const char* type = soup_message_headers_get_one(headers, "Content-Type")) request.setValue(std::string(type), "Content-Type");
        }
    }

    // The submission WebKit sends through our scheme: its body and type become our load's.
    bool capturePost(WebKitURISchemeRequest* schemeRequest, const net::URLRequest& original) {
        // Compared by URL, since WebKit's request carries no link to the decision. A request that
        // does not match stays an ordinary resource for loadForPage().
        if (!submission || !original.url() || !submission->request.url() ||
            original.url()->absoluteString() != submission->request.url()->absoluteString())
            return false;
        net::URLRequest next = std::move(submission->request);
        NavigationType nextType = submission->type;
        // Cleared before the load starts, so that a later request for the same URL is not taken
        // for the submission again.
        submission.reset();
        takeBody(schemeRequest, next);
        // WebKit's side ends as cancelled: the data is ours now, and the resulting document comes
        // back to WebKit through handToWebKit().
        GError* failure = g_error_new_literal(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, "loaded by the application");
        webkit_uri_scheme_request_finish_error(schemeRequest, failure);
        g_error_free(failure);
        startProvisional(std::move(next), nextType, std::nullopt);
        return true;
    }

    void pageNavigation(WebKitNavigationAction* action) {
        WebKitURIRequest* uriRequest = webkit_navigation_action_get_request(action);
        auto url = net::URL::parse(webkit_uri_request_get_uri(uriRequest));
        if (!url) return;
        // A new request with the URL alone: WebKit's own navigation was refused in decidePolicy(),
        // and requests over http(s) with another method than GET went to pageSubmission().
        net::URLRequest next(*url);
        beginNavigation(std::move(next), navigationTypeOf(webkit_navigation_action_get_navigation_type(action)), std::nullopt);
    }

    // The bridge channel: its script, for the main frame of the allowed pages.
    void setBridgeChannel(const std::string& scheme, const std::vector<std::string>& pagePatterns) {
        // Each call starts afresh: the earlier script, scheme and waiting navigations go first,
        // and an empty scheme or pattern list then leaves the channel closed.
        webkit_user_content_manager_remove_all_scripts(content);
        channelScheme.clear();
        channelNavigations.clear();
        if (closed || scheme.empty() || pagePatterns.empty()) return;
        // Kept in lower case, because isChannelURI() and the injected script compare it with
        // lower-cased text.
        channelScheme = base::asciiLowercased(scheme);
        Shared::get().registerChannelScheme(channelScheme);
        std::vector<const char*> allowed;
        for (const auto& pattern : pagePatterns) allowed.push_back(pattern.c_str());
        // WebKit expects the list to end with a null. The pointers lead into pagePatterns and are
        // needed for this call alone.
        allowed.push_back(nullptr);
        std::string source(kChannelScript);
        // 6 is the length of "SCHEME". For the scheme "app" the script line becomes: var prefix =
        // "app" + ':'; the quotes come from jsonText().
        source.replace(source.find("SCHEME"), 6, jsonText(base::Value(channelScheme)));
        // Injected into the top frame alone and before the page's content, in a script world whose
        // message handler the page's own scripts do not see.
        WebKitUserScript* script = webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kChannelWorld,
                                                                    allowed.data(), nullptr);
        webkit_user_content_manager_add_script(content, script);
        webkit_user_script_unref(script);
    }

    // A bridge link the main frame's page follows, from the channel's script.
    static void channelMessage(WebKitUserContentManager*, JSCValue* value, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        if (value) keepContext(value);
        // A message can still be on its way when the channel is closed or the engine shuts down,
        // so the state is tested before the value.
        if (self->closed || self->channelScheme.empty() || !value || !jsc_value_is_string(value)) return;
        char* text = jsc_value_to_string(value);
        auto url = net::URL::parse(text ? text : "");
        g_free(text);
        if (!url || !url->hasScheme(self->channelScheme)) return;
        // The sender runs in the top frame alone, which is why the main frame can be named as the
        // initiator here.
        self->beginNavigation(net::URLRequest(*url), NavigationType::LinkClicked, std::nullopt, self->mainFrame());
    }

    bool isChannelURI(std::string_view uri) const {
        if (closed || channelScheme.empty() || !Shared::get().channelSchemes.contains(channelScheme)) return false;
        // With the scheme "app", "APP:x" matches, while "apps:x" does not, because its character
        // at index 3 is "s" and not ":". The length is compared first, which keeps that index
        // inside the text.
        return uri.size() > channelScheme.size() && uri[channelScheme.size()] == ':' &&
               base::asciiLowercased(uri.substr(0, channelScheme.size())) == channelScheme;
    }

    // The answer of the channel scheme's handler to a navigation let through: dropped, so that the document
    // stays; the policy hears it, from the main frame when it lands there.
    bool channelResponse(WebKitResponsePolicyDecision* decision) {
        const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(decision));
        if (!uri || !isChannelURI(uri)) return false;
        webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
        auto found = std::ranges::find_if(channelNavigations, [&](const ChannelNavigation& n) { return n.uri == uri; });
        // True even without a matching entry, because the decision has been answered above and the
        // caller must not answer it again.
        if (found == channelNavigations.end()) return true;
        NavigationType nextType = found->type;
        // Taken out before the policy is asked; the same URL navigated to twice has two entries
        // and is heard twice.
        channelNavigations.erase(found);
        auto url = net::URL::parse(uri);
        if (!url) return true;
        // The main frame is named as initiator if the navigation lands there and its document has
        // an http(s) origin. Otherwise the policy is asked without an initiator.
        bool mainFrameOwn = webkit_response_policy_decision_is_main_frame_main_resource(decision) && documentOrigin;
        beginNavigation(net::URLRequest(*url), nextType, std::nullopt, mainFrameOwn ? mainFrame() : nullptr);
        return true;
    }

    void pageNewWindow(WebKitNavigationAction* action, const std::string& frameName) {
        Frame* frame = mainFrame();
        auto url = net::URL::parse(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
        if (!frame || !url) return;
        net::URLRequest next(*url);
        events->decidePolicyForNewWindow(*frame, next, navigationTypeOf(webkit_navigation_action_get_navigation_type(action)), frameName,
                                         [this, next, frameName](PolicyAction choice) {
                                             // Fetched anew, since the view may have been closed
                                             // while the policy was deciding.
                                             Frame* opener = mainFrame();
                                             if (closed || !opener) return;
                                             if (choice == PolicyAction::Use) (void)events->createWebView(*opener, next, frameName, false);
                                             else if (choice == PolicyAction::Download) (void)events->beginDownload(next, nullptr);
                                         });
    }

    // --- evaluation

    ScriptResult evaluate(std::string_view script) {
        ZK_DCHECK_MAIN_THREAD();
        if (closed || !window) return ScriptValue{};  // no document yet
        // The page cannot run anything before its own call into native code returns.
        if (pageWaiting > 0) return raise("the page is waiting for a native call");
        struct Wait {
            bool done = false;
            ScriptResult result = ScriptValue{};
        };
        // WebKit's callback and this function share the state. After a time-out the function
        // returns while the callback is still to come, and a late answer must find a valid Wait to
        // write to.
        auto wait = new std::shared_ptr<Wait>(std::make_shared<Wait>());
        auto state = *wait;
        webkit_web_view_evaluate_javascript(
            web, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                // Takes over the heap pointer passed as user data, so it is freed whichever way
                // the callback ends.
                std::unique_ptr<std::shared_ptr<Wait>> waiting(static_cast<std::shared_ptr<Wait>*>(data));
                GError* error = nullptr;
                JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
                auto& w = **waiting;
                if (error) {
                    w.result = raise(error->message ? error->message : "script error");
                    g_error_free(error);
                } else {
                    w.result = scriptFromJSC(value);
                }
                if (value) g_object_unref(value);
                w.done = true;
            },
            wait);
        // Turns WebKit's asynchronous answer into a return value by running the main loop until it
        // arrives. Other events are handled meanwhile, so callers must expect that the load has
        // changed or the view has closed when they get the result.
        if (!base::RunLoop::main().runUntil([&] { return state->done; }, kEvaluationTimeLimit))
            return raise("the page did not answer in time");
        return state->result;
    }

    // --- the bridge

    base::Value encode(const ScriptValue& value, int depth = 0) {
        // The form in which values travel to the page: "u" for undefined, "v" for a plain value,
        // "n" for a native object with its methods in "m" and its readable names in "k", "f" for a
        // function, and "o" for a plain object whose members are encoded the same way. An object
        // with the member a set to "x" becomes {"o":{"a":{"v":"x"}}}.
        switch (value.type()) {
            case ScriptValue::Type::Undefined: return base::Dictionary{{"u", 1}};
            case ScriptValue::Type::Null: return base::Dictionary{{"v", nullptr}};
            case ScriptValue::Type::Boolean: return base::Dictionary{{"v", value.boolean()}};
            case ScriptValue::Type::Number:
                // JSON has neither NaN nor infinity, so they travel as undefined.
                if (!std::isfinite(value.number())) return base::Dictionary{{"u", 1}};
                return base::Dictionary{{"v", value.number()}};
            case ScriptValue::Type::String: return base::Dictionary{{"v", value.string()}};
            case ScriptValue::Type::Object: break;
        }
        if (auto native = value.nativeObject()) {
            // An object gets a new id each time it is encoded, even if the page knows it already;
            // the table keeps it alive until the next commit or the close.
            std::uint64_t id = nextNative++;
            natives[id] = Native{native, nullptr};
            base::Array methods, keys;
            for (const auto& name : native->scriptNames()) {
                // A name that is both a method and a key is sent as a method.
                if (native->selectorForScriptName(name)) methods.emplace_back(name);
                else if (native->keyForScriptName(name)) keys.emplace_back(name);
            }
            return base::Dictionary{{"n", static_cast<std::int64_t>(id)}, {"m", std::move(methods)}, {"k", std::move(keys)}};
        }
        const auto& object = value.object();
        if (object->isFunction()) {
            std::uint64_t id = nextNative++;
            natives[id] = Native{nullptr, object};
            return base::Dictionary{{"f", static_cast<std::int64_t>(id)}};
        }
        // The outermost object has depth 0, so an object eight levels further down becomes
        // undefined. An object that refers to itself therefore ends here too.
        if (depth >= kEncodingDepth) return base::Dictionary{{"u", 1}};
        base::Dictionary members;
        for (const auto& key : object->keys()) {
            auto member = object->valueForKey(key);
            // A member whose read raises becomes undefined, and the rest of the object is still
            // sent.
            members.set(key, member ? encode(*member, depth + 1) : base::Value(base::Dictionary{{"u", 1}}));
        }
        return base::Dictionary{{"o", std::move(members)}};
    }

    // The way back from the page: "v" and "j" hold plain JSON, and "n" holds the id of something
    // the page was given earlier, be it object or function. Anything else becomes undefined.
    ScriptValue decode(const base::Value& value) {
        const auto* d = value.asDictionary();
        if (!d) return {};
        if (const auto* v = d->find("v")) return scriptFromJSON(*v);
        if (const auto* n = d->find("n")) {
            // An id that is not an integer counts as 0, which is never handed out, so the lookup
            // fails and the value is undefined.
            auto found = natives.find(static_cast<std::uint64_t>(n->asInteger().value_or(0)));
            if (found == natives.end()) return {};
            if (found->second.object) return ScriptValue::native(found->second.object);
            return ScriptValue(found->second.function);
        }
        if (const auto* j = d->find("j")) return scriptFromJSON(*j);
        return {};
    }

    // An answer has one of two forms, {"exception": message} or {"value": encoded value}. Raised
    // errors travel as text, so the page's side can throw them again.
    std::string answer(const ScriptResult& result) {
        if (!result) return jsonText(base::Dictionary{{"exception", result.error().message}});
        return jsonText(base::Dictionary{{"value", encode(*result)}});
    }

    // A synchronous request of the page's bridge.
    std::string bridge(std::string_view path, const base::Value& payload) {
        if (path == "window") {
            // The new page can ask for its window before WebKit's commit signal has reached us.
            // Committing now lets the application set its members in time. handedAccepted makes
            // sure that WebKit has moved on from the old page.
            if (phase == Phase::Handed && handedAccepted) commit();
            if (!window) return answer(ScriptValue{});
            return jsonText(base::Dictionary{{"value", window->encodedMembers()}});
        }
        const auto* d = payload.asDictionary();
        if (!d) return answer(raise("bad bridge request"));
        // Cookie requests name no native object, so they are handled before the id is looked up.
        if (path == "cookie" || path == "set-cookie") return cookieAnswer(path, *d);
        auto found = natives.find(static_cast<std::uint64_t>(d->get("id").asInteger().value_or(0)));
        std::string name = d->get("name").asString() ? *d->get("name").asString() : std::string();
        if (found == natives.end()) return answer(raise("the native object is gone"));
        // A copy, because the call below may lead to a new commit or close the view. Both clear
        // the table while the object is still in use.
        Native native = found->second;
        if (path == "get") {
            // A function has no readable keys, so "get" on its id answers undefined, as does a
            // name that the object does not export.
            auto key = native.object ? native.object->keyForScriptName(name) : std::nullopt;
            if (!key) return answer(ScriptValue{});
            return answer(ScriptValue::fromNative(native.object->valueForKey(*key)));
        }
        if (path != "call") return answer(raise("bad bridge request"));
        ScriptArguments arguments;
        if (const auto* list = d->get("args").asArray())
            for (const auto& argument : *list) arguments.push_back(decode(argument));
        // The page's receiver is not passed along, hence the null. Below this line native.object
        // is set, since an entry holds one of the two.
        if (native.function) return answer(native.function->call(nullptr, arguments));
        auto selector = native.object->selectorForScriptName(name);
        if (!selector) return answer(raise("TypeError: " + name + " is not a function"));
        ExportedObject::Arguments converted;
        for (const auto& argument : arguments) converted.push_back(argument.toNative());
        auto result = native.object->invoke(*selector, converted);
        return answer(result ? ScriptValue::fromNative(*result) : ScriptValue{});
    }

    void loadForPage(WebKitURISchemeRequest* request, net::URLRequest original);

    // document.cookie: the store's cookies for the document that scripts may see, and those they set.
    std::string cookieAnswer(std::string_view path, const base::Dictionary& payload) {
        // The URL comes from our record of the load, so the payload cannot choose whose cookies it
        // gets.
        std::optional<net::URL> url = response ? std::optional<net::URL>(response->url()) : std::nullopt;
        if (!url || !url->isHTTP()) return answer(ScriptValue(""));
        auto& store = context->cookieStorage();
        if (path == "cookie") {
            std::string text;
            for (const auto& cookie : store.cookiesForURL(*url)) {
                if (cookie.isHTTPOnly()) continue;
                // Joined the way document.cookie gives them, such as "a=1; b=2".
                if (!text.empty()) text += "; ";
                text += cookie.name() + "=" + cookie.value();
            }
            return answer(ScriptValue(text));
        }
        const auto* text = payload.get("text").asString();
        auto cookie = text ? net::HTTPCookie::parse(*text, *url, base::Clock::now()) : std::nullopt;
        // Text that does not parse, or that asks for an HttpOnly cookie, is dropped without
        // raising, which is how browsers treat such an assignment.
        if (!cookie || cookie->isHTTPOnly()) return answer(ScriptValue{});
        for (const auto& existing : store.cookies())
            if (existing.sameIdentity(*cookie) && existing.isHTTPOnly()) return answer(ScriptValue{});  // not the page's to replace
        if (auto stored = store.setCookie(*cookie); !stored) return answer(raise(stored.error().localizedDescription()));
        return answer(ScriptValue{});
    }

    // --- WebKit's signals

    static gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType kind, gpointer data) {
        // The tests go from the particular to the general: responses, the channel, the document we
        // handed over, first loads of frame elements, form submissions, and then everything else,
        // which is refused and loaded by us. TRUE tells WebKit that the decision is taken care of,
        // even where pageSubmission() still holds it.
        auto* self = static_cast<Impl*>(data);
        if (kind == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
            // Other responses are of content that was handed to WebKit or served through our
            // schemes, where the policies had their say before, so they are let through.
            if (!self->channelResponse(WEBKIT_RESPONSE_POLICY_DECISION(decision))) webkit_policy_decision_use(decision);
            return TRUE;
        }
        auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        if (kind == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && uri && self->isChannelURI(uri)) {
            constexpr std::size_t kMostUnanswered = 64;  // a navigation WebKit dropped before its answer is forgotten
            // The oldest entry gives way to the 65th, so the list does not grow with navigations
            // that get no response.
            if (self->channelNavigations.size() >= kMostUnanswered) self->channelNavigations.erase(self->channelNavigations.begin());
            self->channelNavigations.push_back({uri, navigationTypeOf(webkit_navigation_action_get_navigation_type(action))});
            webkit_policy_decision_use(decision);
            return TRUE;
        }
        if (kind == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && self->phase == Phase::Handed && self->handedURI && uri &&
            *self->handedURI == uri) {
            // From here on load signals and the page's "window" request may count as the handed
            // document's.
            self->handedAccepted = true;
            webkit_policy_decision_use(decision);
            return TRUE;
        }
        // WebKit does not say which frame navigates: a frame element's first load, not asked for by the person,
        // is its child frame's (WebKit loads it, its requests through ours); only the main frame is modelled.
        if (kind == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && uri && !webkit_navigation_action_is_user_gesture(action) &&
            webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_OTHER) {
            if (auto found = self->frameURLs.find(uri); found != self->frameURLs.end()) {
                // One first load for one frame element: a further navigation to the same URL goes
                // on to the policy below.
                self->frameURLs.erase(found);
                webkit_policy_decision_use(decision);
                return TRUE;
            }
        }
        // Everything else the page starts is the model's to decide and ours to load.
        if (kind == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
            const char* method = webkit_uri_request_get_http_method(webkit_navigation_action_get_request(action));
            // Refusing such a navigation outright would lose the form's data, which WebKit gives
            // out only when it sends the request.
            if (method && std::string_view(method) != "GET" && uri && (std::string_view(uri).starts_with("https:") || std::string_view(uri).starts_with("http:"))) {
                self->pageSubmission(decision, action);
                return TRUE;
            }
        }
        // The action belongs to the decision. The copy stays valid after that is answered and
        // while the delegates run.
        WebKitNavigationAction* copy = webkit_navigation_action_copy(action);
        webkit_policy_decision_ignore(decision);
        if (kind == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            const char* name = webkit_navigation_action_get_frame_name(copy);
            self->pageNewWindow(copy, name ? name : "");
        } else {
            self->pageNavigation(copy);
        }
        webkit_navigation_action_free(copy);
        return TRUE;
    }

    // Whether WebKit's load under way is the document handed to it (not a form's submission it sent to us).
    bool loadsHandedDocument() const {
        const char* uri = webkit_web_view_get_uri(web);
        // The view's URI has to agree as well: while WebKit sends a form's submission it shows the
        // form's target, and the signals of that load are not the document's.
        return (phase == Phase::Handed || phase == Phase::Committed) && handedAccepted && handedURI && uri && *handedURI == uri;
    }

    static void loadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        if (!self->loadsHandedDocument()) return;
        // WebKit's other load events are not needed, because the start and the redirects were
        // reported from our own connection.
        if (event == WEBKIT_LOAD_COMMITTED) self->commit();
        else if (event == WEBKIT_LOAD_FINISHED) self->finishDocument();
    }

    static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, gchar* failingURI, GError* error, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        // Navigations refused in decidePolicy() can fail here too; only the failure of the
        // document we handed over may end our load.
        bool handed = self->handedAccepted && self->handedURI && failingURI && *self->handedURI == failingURI;
        if (handed && (self->phase == Phase::Handed || self->phase == Phase::Committed))
            self->interrupt(errorFromGError(error, self->request.url()));
        return TRUE;  // no error page of WebKit's
    }

    static void titleChanged(GObject*, GParamSpec*, gpointer data) { static_cast<Impl*>(data)->reportTitle(); }

    static gboolean scriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        Frame* frame = self->mainFrame();
        // TRUE without a question: no dialog of WebKit's own appears, and the page goes on with
        // the default answer.
        if (!frame || self->closed) return TRUE;
        std::string message = webkit_script_dialog_get_message(dialog);
        switch (webkit_script_dialog_get_dialog_type(dialog)) {
            case WEBKIT_SCRIPT_DIALOG_ALERT: self->events->runAlert(*frame, message); break;
            case WEBKIT_SCRIPT_DIALOG_CONFIRM:
                // The page's script stands still until the handler returns, so the answer has to
                // be in the dialog by then.
                webkit_script_dialog_confirm_set_confirmed(dialog, self->events->runConfirm(*frame, message));
                break;
            case WEBKIT_SCRIPT_DIALOG_PROMPT: {
                const char* initial = webkit_script_dialog_prompt_get_default_text(dialog);
                // Without a text set on the dialog, the page's prompt() returns null, as it does
                // when the person cancels.
                if (auto text = self->events->runPrompt(*frame, message, initial ? initial : ""))
                    webkit_script_dialog_prompt_set_text(dialog, text->c_str());
                break;
            }
            case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
                webkit_script_dialog_confirm_set_confirmed(dialog, self->events->runBeforeUnload(*frame, message));
                break;
        }
        return TRUE;
    }

    static void closeRequested(WebKitWebView*, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        if (!self->closed) self->events->closeWebView();
    }

    static gboolean printRequested(WebKitWebView*, WebKitPrintOperation*, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        if (Frame* frame = self->mainFrame(); frame && !self->closed) self->events->print(*frame);
        // TRUE keeps WebKit from opening its own print dialog.
        return TRUE;
    }

    static gboolean fileChooser(WebKitWebView*, WebKitFileChooserRequest* chooser, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        Frame* frame = self->mainFrame();
        // FALSE leaves the request to WebKit's default handling, since no model is there to ask.
        if (!frame || self->closed) return FALSE;
        // The panel may answer after this handler has returned, so the request is kept until the
        // callback has used it.
        g_object_ref(chooser);
        self->events->runOpenPanel(*frame, webkit_file_chooser_request_get_select_multiple(chooser),
                                   [chooser](std::optional<std::vector<std::string>> paths) {
                                       if (!paths) {
                                           // Cancelling is an answer as well; it lets the page's
                                           // file input finish its request.
                                           webkit_file_chooser_request_cancel(chooser);
                                       } else {
                                           std::vector<const char*> list;
                                           for (const auto& path : *paths) list.push_back(path.c_str());
                                           // WebKit reads the paths up to a null. The pointers
                                           // lead into paths, which lives until the callback ends.
                                           list.push_back(nullptr);
                                           webkit_file_chooser_request_select_files(chooser, list.data());
                                       }
                                       g_object_unref(chooser);
                                   });
        return TRUE;
    }
};

// --- the main document's connection

class WebKitEngine::Impl::Client : public net::URLConnectionDelegate {
public:
    // Bound to one load by its generation, so an event that arrives late is turned away by
    // current() even if the client was not detached.
    Client(Impl& impl, std::uint64_t generation) : impl_(&impl), generation_(generation) {}
    void detach() { impl_ = nullptr; }
    void feed(std::shared_ptr<Download> download) {
        // From here on the connection's events go to the download, and with impl_ cleared they can
        // no longer reach the load they came from.
        download_ = std::move(download);
        impl_ = nullptr;
    }

    std::optional<net::URLRequest> willSendRequest(net::URLConnection&, net::URLRequest request,
                                                   const std::shared_ptr<net::URLResponse>& redirect) override {
        // A call without a redirect response is for the first request, which has been through the
        // delegates already.
        if (!redirect) return request;
        // The engine follows redirects itself, after the resource delegate and the policy had their say.
        if (impl_ && impl_->current(generation_)) {
            impl_->redirectRequest = std::move(request);
            impl_->redirectResponse = redirect;
        }
        // Returning none refuses the redirect to the connection. The request recorded above is
        // taken up by finishLoading() and followRedirect().
        return std::nullopt;
    }
    void didReceiveResponse(net::URLConnection&, const std::shared_ptr<net::URLResponse>& response) override {
        if (impl_) impl_->receiveResponse(generation_, response);
    }
    void didReceiveData(net::URLConnection&, const base::Data& data) override {
        if (download_) download_->receiveData(data);
        else if (impl_) impl_->receiveData(generation_, data);
    }
    void didFinishLoading(net::URLConnection&) override {
        if (download_) download_->finish();
        else if (impl_) impl_->finishLoading(generation_);
    }
    void didFailWithError(net::URLConnection&, const base::Error& error) override {
        if (download_) download_->fail(error);
        else if (impl_) impl_->failLoading(generation_, error);
    }

private:
    // Null after detach() or feed(), so every use tests it first.
    Impl* impl_;
    std::uint64_t generation_;
    std::shared_ptr<Download> download_;
};

void WebKitEngine::Impl::send() {
    std::uint64_t g = generation;
    const auto& url = request.url();
    if (substitute || (url && url->hasScheme("about"))) {
        // Delivered from the run loop, not from within this call, so the response is reported
        // after startProvisional() has returned, as it would be for a network load.
        base::RunLoop::main().perform([this, g] { deliverSubstitute(g); });
        return;
    }
    // After a redirect the previous hop's client is still here; detached, it cannot mix its events
    // into the next hop.
    if (client) client->detach();
    client = std::make_shared<Client>(*this, g);
    connection = net::URLConnection::make(request, client, true, context);
}

void WebKitEngine::Impl::feedDownload(const std::shared_ptr<Download>& download) {
    // The connection goes on for the download: the download holds it, its delegate the download.
    client->feed(download);
    download->adoptConnection(std::move(connection));
    // Given up without detach(), so that the interrupt() which follows in mimeDecided() neither
    // cancels the connection nor touches its delegate.
    client.reset();
    connection.reset();
}

void WebKitEngine::Impl::cancelConnection() {
    // Detached before the connection is cancelled, so nothing that cancelling reports comes back
    // as a failure of this load.
    if (client) client->detach();
    client.reset();
    if (connection) connection->cancel();
    connection.reset();
}

// --- the page's http(s) resources, through net::

class WebKitEngine::Impl::ResourceClient : public net::URLConnectionDelegate, public std::enable_shared_from_this<ResourceClient> {
public:
    // Keeps a reference to WebKit's request until it is destroyed, since the answer comes long
    // after the scheme's handler has returned.
    ResourceClient(Impl& impl, WebKitURISchemeRequest* request, EngineEvents::ResourceId id)
        : impl_(&impl), request_(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request))), id_(id) {}
    ~ResourceClient() override { g_object_unref(request_); }
    void detach() { impl_ = nullptr; }
    void setConnection(std::shared_ptr<net::URLConnection> connection) { connection_ = std::move(connection); }
    // Leaves the list of resources alone, because close() is walking through it when it calls
    // this.
    void cancel() {
        if (connection_) connection_->cancel();
        connection_.reset();
        detach();
    }

    std::optional<net::URLRequest> willSendRequest(net::URLConnection&, net::URLRequest request,
                                                   const std::shared_ptr<net::URLResponse>& redirect) override {
        // Unlike the main document, a resource has its redirects followed by the connection
        // itself; the delegate may change or refuse each one, and no navigation policy is asked.
        if (!redirect || !impl_) return request;
        return impl_->events->resourceWillSendRequest(id_, std::move(request), redirect);
    }
    void didReceiveResponse(net::URLConnection&, const std::shared_ptr<net::URLResponse>& response) override {
        response_ = response;
        if (impl_) impl_->events->resourceDidReceiveResponse(id_, response);
    }
    void didReceiveData(net::URLConnection&, const base::Data& data) override {
        // Collected whole, because respond() answers with a complete body, while the delegate
        // hears of each piece as it comes.
        body_.append(data.bytes(), data.length());
        if (impl_) impl_->events->resourceDidReceiveData(id_, data);
    }
    void didFinishLoading(net::URLConnection&) override {
        auto keep = shared_from_this();  // a delegate may close the view
        if (impl_) impl_->events->resourceDidFinish(id_);
        std::vector<std::pair<std::string, std::string>> headers;
        int status = 200;
        if (auto http = net::asHTTP(response_)) {
            status = http->statusCode();
            // The body is decoded already, and cookies are net::'s.
            for (const auto& field : http->allHeaderFields().fields()) {
                const std::string& name = field.first;
                // A server's Content-Length counts the bytes as they were sent. For a compressed
                // answer it would contradict the decoded body that is passed on.
                if (!net::HTTPHeaders::equalNames(name, "Content-Encoding") && !net::HTTPHeaders::equalNames(name, "Content-Length") &&
                    !net::HTTPHeaders::equalNames(name, "Transfer-Encoding") && !net::HTTPHeaders::equalNames(name, "Set-Cookie"))
                    headers.emplace_back(name, field.second);
            }
        }
        // The page asked its own origin: it may read the answer, as before the request was routed here.
        if (impl_ && impl_->documentOrigin && response_) {
            const std::string origin = originOf(response_->url());
            if (origin == *impl_->documentOrigin) headers.emplace_back("Access-Control-Allow-Origin", origin);
        }
        std::string type = response_ && response_->mimeType() ? *response_->mimeType() : "application/octet-stream";
        // A document of another origin (a frame's) does not navigate the top where the bridge channel is open.
        if (impl_ && !impl_->channelScheme.empty() && (type == "text/html" || type == "application/xhtml+xml")) {
            // Judged by the response's URL, so a redirect to another origin counts. response_ is
            // set here, because without it the type would be application/octet-stream.
            if (!impl_->documentOrigin || originOf(response_->url()) != *impl_->documentOrigin)
                headers.emplace_back("Content-Security-Policy", std::string(kForeignFrameSandbox));
        }
        // WebKit's request is answered even if the delegate has just closed the view; impl_ is
        // null then and the headers that depend on the document were left out.
        respond(request_, body_.view(), type, status, headers);
        done();
    }
    void didFailWithError(net::URLConnection&, const base::Error& error) override {
        auto keep = shared_from_this();
        if (impl_) impl_->events->resourceDidFail(id_, error);
        GError* failure = g_error_new_literal(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED, error.localizedDescription().c_str());
        webkit_uri_scheme_request_finish_error(request_, failure);
        g_error_free(failure);
        done();
    }

private:
    void done() {
        connection_.reset();
        // After cancel() the engine is gone from here, and close() clears the list itself.
        if (!impl_) return;
        auto& all = impl_->resources;
        // The list may hold the last reference but one: the callers' keep lets the object live
        // until they return.
        std::erase_if(all, [this](const auto& client) { return client.get() == this; });  // may destroy this
    }

    Impl* impl_;
    WebKitURISchemeRequest* request_;
    EngineEvents::ResourceId id_;
    std::shared_ptr<net::URLConnection> connection_;
    std::shared_ptr<net::URLResponse> response_;
    base::Data body_;
};

void WebKitEngine::Impl::loadForPage(WebKitURISchemeRequest* schemeRequest, net::URLRequest original) {
    Frame* frame = mainFrame();
    if (closed || !frame) {
        // A refused request must still be finished, or the page would wait for it without end.
        GError* failure = g_error_new_literal(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, "closed");
        webkit_uri_scheme_request_finish_error(schemeRequest, failure);
        g_error_free(failure);
        return;
    }
    // Comes first, because a form's submission arrives through the same scheme and has to become a
    // load of the main frame, not a resource.
    if (capturePost(schemeRequest, original)) return;
    if (const char* method = webkit_uri_scheme_request_get_http_method(schemeRequest)) original.setHTTPMethod(method);
    takeBody(schemeRequest, original);
    // The false says that this is not the main document's resource; startProvisional() passes true
    // for that one.
    auto id = events->resourceIdentifier(*frame, original, false);
    auto sent = events->resourceWillSendRequest(id, original, nullptr);
    if (!sent) {
        // The delegate was given an identifier above, so it is told its end too, although nothing
        // was sent.
        events->resourceDidFail(id, cancelledError(original));
        GError* failure = g_error_new_literal(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, "refused");
        webkit_uri_scheme_request_finish_error(schemeRequest, failure);
        g_error_free(failure);
        return;
    }
    auto client = std::make_shared<ResourceClient>(*this, schemeRequest, id);
    // In the list before the connection exists, so that close() and done() find it even if events
    // come while the connection is being made.
    resources.push_back(client);
    client->setConnection(net::URLConnection::make(std::move(*sent), client, true, context));
}

namespace {

WebKitEngine::Impl* engineOf(WebKitURISchemeRequest* request) {
    auto& engines = Shared::get().engines;
    auto found = engines.find(webkit_uri_scheme_request_get_web_view(request));
    // Null for a view that has been closed, and for the anchor, which has no engine.
    return found == engines.end() ? nullptr : found->second;
}

void bridgeRequest(WebKitURISchemeRequest* request, gpointer) {
    std::string uri = webkit_uri_scheme_request_get_uri(request);
    std::string answer;
    auto* impl = engineOf(request);
    // Only the main document's own origin reaches its window's members (a frame of another origin does not).
    const char* origin = nullptr;
    if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request))
        origin = soup_message_headers_get_one(headers, "Origin");
    bool sameOrigin = impl && (!impl->documentOrigin || (origin && *impl->documentOrigin == origin));
    if (!impl || !sameOrigin || !uri.starts_with(kBridgePrefix)) {
        answer = "{\"exception\":\"no bridge here\"}";
    } else {
        std::string rest = uri.substr(kBridgePrefix.size());
        auto question = rest.find('?');
        // For a URI ending in "/get?%7B%22id%22%3A1%7D" the path is "get" and the text after "?"
        // unescapes to {"id":1}. Without a "?" the position is npos, and substr() takes the whole
        // rest.
        std::string path = rest.substr(0, question);
        base::Value payload;
        if (question != std::string::npos) {
            char* text = g_uri_unescape_string(rest.c_str() + question + 1, nullptr);
            // Text that cannot be unescaped or parsed leaves the payload null. bridge() raises for
            // that, except for the "window" request, which needs none.
            if (text) {
                if (auto parsed = base::JSON::read(text, {.allowFragments = false, .numbersAsDoubles = true})) payload = std::move(*parsed);
                g_free(text);
            }
        }
        // A counter and not a flag, because a native call may run the main loop and let another
        // request in. evaluate() has to refuse until the outermost one is answered.
        ++impl->pageWaiting;
        answer = impl->bridge(path, payload);
        --impl->pageWaiting;
    }
    // Not to be stored, since the same URL may get another value the next time the page asks.
    respond(request, answer, "application/json", 200, {{"Access-Control-Allow-Origin", "*"}, {"Cache-Control", "no-store"}});
}

// A navigation to the bridge channel's scheme: an empty answer, which the response's policy drops
// (Impl::channelResponse); what else asks for such a URL (an image, a fetch) gets nothing either.
void channelRequest(WebKitURISchemeRequest* request, gpointer) {
    respond(request, "", "text/plain", 200, {{"Cache-Control", "no-store"}});
}

void loadRequestOfPage(WebKitURISchemeRequest* request, gpointer) {
    std::string uri = webkit_uri_scheme_request_get_uri(request);
    auto* impl = engineOf(request);
    // The prefix is tested before substr() cuts it off, so a URI of another form leaves url empty
    // and is refused below.
    auto url = uri.starts_with(kLoadPrefix) ? net::URL::parse(std::string_view(uri).substr(kLoadPrefix.size())) : std::nullopt;
    if (!impl || !url || !url->isHTTP()) {
        GError* failure = g_error_new_literal(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED, "not a page resource");
        webkit_uri_scheme_request_finish_error(request, failure);
        g_error_free(failure);
        return;
    }
    impl->loadForPage(request, net::URLRequest(*url));
}

}  // namespace

// --- the page's window object

ScriptResult PageWindow::valueForKey(std::string_view key) {
    // While installing, and after detach(), the kept members answer; otherwise the page does, so
    // values that its scripts have set or changed are seen.
    if (installing || !impl_) return ScriptObject::valueForKey(key);
    // The key goes in as a JSON string, so quotes and backslashes in it remain part of the name.
    return impl_->evaluate("window[" + jsonText(base::Value(key)) + "]");
}

std::expected<void, ScriptException> PageWindow::setValue(std::string_view key, ScriptValue value) {
    // Stored first, because the page's bridge is given the kept members when it asks for them.
    auto stored = ScriptObject::setValue(key, std::move(value));
    if (!stored || installing || !impl_) return stored;
    // A live document takes the new member at once.
    auto installed = impl_->evaluate("window.__zkInstallMembers && window.__zkInstallMembers()");
    // The page's error is passed on, while the member stays stored for the bridge's next "window"
    // request.
    if (!installed) return std::unexpected(installed.error());
    return {};
}

std::expected<void, ScriptException> PageWindow::removeKey(std::string_view key) {
    (void)ScriptObject::removeKey(key);  // the kept members cannot raise
    if (installing || !impl_) return {};
    // Removing the kept member does not reach a copy that the page already has, so it is deleted
    // there as well.
    auto removed = impl_->evaluate("delete window[" + jsonText(base::Value(key)) + "]");
    if (!removed) return std::unexpected(removed.error());
    return {};
}

ScriptResult PageWindow::callMethod(std::string_view name, const ScriptArguments& arguments) {
    if (!impl_) return raise("the document is gone");
    // The call is put together as source text: the name "f" with the strings "a" and "b" becomes
    // window["f"]("a","b").
    std::string script = "window[" + jsonText(base::Value(name)) + "](";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto& argument = arguments[i];
        if (i) script += ",";
        switch (argument.type()) {
            case ScriptValue::Type::Undefined: script += "undefined"; break;
            case ScriptValue::Type::Null: script += "null"; break;
            case ScriptValue::Type::Boolean: script += argument.boolean() ? "true" : "false"; break;
            case ScriptValue::Type::Number: script += ScriptValue::numberText(argument.number()); break;
            case ScriptValue::Type::String: script += jsonText(base::Value(argument.string())); break;
            // Objects have no source text here. The call is given up before anything is evaluated,
            // so the page does not notice it.
            case ScriptValue::Type::Object: return raise("objects cannot be passed to the page's functions");
        }
    }
    return impl_->evaluate(script + ")");
}

ScriptResult PageWindow::evaluate(std::string_view script) {
    if (!impl_) return ScriptValue{};
    return impl_->evaluate(script);
}

// Encodes anew on each call, so native members get new ids; the ids from an earlier call stay
// valid until the next commit.
base::Value PageWindow::encodedMembers() {
    base::Dictionary members;
    for (const auto& key : ScriptObject::keys()) {
        auto value = ScriptObject::valueForKey(key);
        // A member that raises when read is left out.
        if (value) members.set(key, impl_->encode(*value));
    }
    // The same "o" form that encode() gives a plain object, so the page's side can decode the
    // window like any other value.
    return base::Dictionary{{"o", std::move(members)}};
}

// --- the engine

WebKitEngine::WebKitEngine() : impl_(std::make_unique<Impl>()) {}

WebKitEngine::~WebKitEngine() {
    // Before the widget's reference goes: a container may keep the widget alive, and its signals
    // must not reach a destroyed Impl.
    close();
    if (impl_->web) g_object_unref(impl_->web);
}

// Must come before any load, since the other methods use the view, the events and the widget
// without testing them.
void WebKitEngine::attach(WebView& view, EngineEvents& events, std::shared_ptr<net::LoadingContext> context) {
    auto& shared = Shared::get();
    impl_->view = &view;
    impl_->events = &events;
    impl_->context = std::move(context);
    // A user content manager of its own: the bridge channel's script is this view's.
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // The related view supplies the context and the session. Sinking the floating reference makes
    // it the engine's own, which the destructor releases.
    impl_->web = WEBKIT_WEB_VIEW(g_object_ref_sink(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", shared.anchor, "user-content-manager", content, nullptr)));
    g_object_unref(content);
    // Borrowed: the view holds the manager, so this pointer is good for as long as web is.
    impl_->content = webkit_web_view_get_user_content_manager(impl_->web);
    shared.engines[impl_->web] = impl_.get();
    Impl* impl = impl_.get();
    // Connected before the handler is registered below, so that no message can arrive unheard.
    g_signal_connect(impl->content, (std::string("script-message-received::") + kChannelHandler).c_str(), G_CALLBACK(&Impl::channelMessage),
                     impl);
    (void)webkit_user_content_manager_register_script_message_handler(impl->content, kChannelHandler, kChannelWorld);  // a new manager: the name is free
    // The handlers get the bare Impl pointer as their data; close() disconnects them by that same
    // pointer.
    g_signal_connect(impl->web, "decide-policy", G_CALLBACK(&Impl::decidePolicy), impl);
    g_signal_connect(impl->web, "load-changed", G_CALLBACK(&Impl::loadChanged), impl);
    g_signal_connect(impl->web, "load-failed", G_CALLBACK(&Impl::loadFailed), impl);
    g_signal_connect(impl->web, "notify::title", G_CALLBACK(&Impl::titleChanged), impl);
    g_signal_connect(impl->web, "script-dialog", G_CALLBACK(&Impl::scriptDialog), impl);
    g_signal_connect(impl->web, "close", G_CALLBACK(&Impl::closeRequested), impl);
    g_signal_connect(impl->web, "print", G_CALLBACK(&Impl::printRequested), impl);
    g_signal_connect(impl->web, "run-file-chooser", G_CALLBACK(&Impl::fileChooser), impl);
}

void WebKitEngine::loadRequest(Frame& frame, net::URLRequest request, NavigationType type) {
    if (!frame.isMainFrame()) return;  // only the main frame is modelled
    impl_->beginNavigation(std::move(request), type, std::nullopt);
}

void WebKitEngine::loadHTMLString(Frame& frame, std::string html, std::optional<net::URL> baseURL) {
    if (!frame.isMainFrame()) return;
    // Without a base URL the document is about:blank, so it has no http(s) origin.
    net::URLRequest request(baseURL ? *baseURL : *net::URL::parse("about:blank"));
    // The HTML travels with the navigation as its substitute, which makes send() skip the network;
    // the policy is asked as for any other load.
    impl_->beginNavigation(std::move(request), NavigationType::Other, std::move(html));
}

void WebKitEngine::stopLoading(Frame& frame) {
    if (!frame.isMainFrame() || impl_->closed) return;
    // A finished document has nothing to stop; a load under way is reported as cancelled.
    if (impl_->phase != Impl::Phase::Idle && impl_->phase != Impl::Phase::Complete) impl_->stop(true);
}

void WebKitEngine::frameWillClose(Frame&) {}

void WebKitEngine::setBridgeChannel(const std::string& scheme, const std::vector<std::string>& pagePatterns) {
    impl_->setBridgeChannel(scheme, pagePatterns);
}

void WebKitEngine::close() {
    // The destructor calls this again after an explicit close, which must then do nothing.
    if (impl_->closed) return;
    // Silent, so closing does not report a failed load to the application.
    impl_->stop(false);
    impl_->closed = true;
    for (auto& resource : impl_->resources) resource->cancel();
    impl_->resources.clear();
    // The application may hold the window object longer than the engine lives, so its way back is
    // cut before the reference is dropped.
    if (impl_->window) impl_->window->detach();
    impl_->window.reset();
    impl_->natives.clear();
    // A view that was never attached has neither a manager nor a widget, hence the tests.
    if (impl_->content) g_signal_handlers_disconnect_by_data(impl_->content, impl_.get());
    if (impl_->web) {
        g_signal_handlers_disconnect_by_data(impl_->web, impl_.get());
        // Requests that the page still sends through our schemes find no engine from here on and
        // are refused.
        Shared::get().engines.erase(impl_->web);
    }
}

ScriptResult WebKitEngine::evaluate(Frame& frame, std::string_view script) {
    if (!frame.isMainFrame()) return ScriptValue{};
    return impl_->evaluate(script);
}

std::shared_ptr<ScriptObject> WebKitEngine::windowObject(Frame& frame) {
    if (!frame.isMainFrame()) return nullptr;
    // Null until the first document has been committed, and again after close().
    return impl_->window;
}

void* WebKitEngine::widget() const { return impl_->web; }

void WebKitEngine::install() {
    static std::once_flag once;
    // However often install() runs, the widget provider is added once.
    std::call_once(once, [] {
        ui::DesktopBackend::addWidgetProvider([](const std::shared_ptr<ui::View>& view) -> void* {
            auto webView = std::dynamic_pointer_cast<WebView>(view);
            // Null tells the desktop backend that this provider has no widget for the view: it is
            // no web view, it is closed, or it runs another engine.
            if (!webView || webView->isClosed()) return nullptr;
            auto* engine = dynamic_cast<WebKitEngine*>(&webView->engine());
            return engine ? engine->widget() : nullptr;
        });
    });
    WebEngine::setFactory([]() -> std::unique_ptr<WebEngine> {
        // Tested when a view is made and not at installation, which happens during static
        // initialisation, before a backend can be running.
        if (!ui::DesktopBackend::running()) return nullptr;  // the headless engine
        return std::make_unique<WebKitEngine>();
    });
}

namespace {
// Web views made while the desktop backend runs get this engine.
const bool kInstalled = (WebKitEngine::install(), true);
}  // namespace

}  // namespace web
