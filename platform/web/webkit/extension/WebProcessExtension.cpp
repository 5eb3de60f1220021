// Loaded by WebKit into each web process. When a main frame's window object is cleared (a new document,
// before its scripts run) it installs the bridge: the window's members the application set are fetched from
// the application with a synchronous request to the private "zk-bridge" scheme, and calls of the page into
// an exported native object become such synchronous requests too, answered on the application's main
// thread. Requests of the page for http(s) resources are sent through the application's loading
// ("zk-load-https://host/path" for "https://host/path"), so that its cookies and trust settings apply;
// the document's cookies are the application's too.
//
// Built without sanitizers: the web process is not instrumented. Links only WebKit's extension library.
#include <webkit/webkit-web-process-extension.h>

#include <cstring>
#include <string>

namespace {

// Runs in the page's script world; everything but the installed members stays in the closure.
constexpr const char* kBootstrap = R"JS((function (window) {
  'use strict';
  var XHR = window.XMLHttpRequest, stringify = JSON.stringify, parse = JSON.parse, encode = encodeURIComponent;
  function ask(path, payload) {
    var request = new XHR();
    request.open('GET', 'zk-bridge://page/' + path + '?' + encode(stringify(payload)), false);
    request.send();
    var answer = parse(request.responseText);
    if (answer.exception !== undefined) throw new Error(answer.exception);
    return decode(answer.value);
  }
  function encodeValue(value) {
    if (value === undefined) return {u: 1};
    if (value === null || typeof value !== 'object' && typeof value !== 'function') return {v: value};
    if (value.__zkNative !== undefined) return {n: value.__zkNative};
    if (typeof value === 'function') return {u: 1};
    try { return {j: parse(stringify(value))}; } catch (e) { return {u: 1}; }
  }
  function callable(id, name) {
    return function () {
      var args = [];
      for (var i = 0; i < arguments.length; ++i) args.push(encodeValue(arguments[i]));
      return ask('call', {id: id, name: name, args: args});
    };
  }
  function decode(d) {
    if (d === undefined || d === null || d.u) return undefined;
    if ('v' in d) return d.v;
    if ('a' in d) return d.a.map(decode);
    if ('o' in d) {
      var object = {};
      for (var key in d.o) object[key] = decode(d.o[key]);
      return object;
    }
    if ('f' in d) return callable(d.f, '');
    if ('n' in d) {
      var native = {};
      Object.defineProperty(native, '__zkNative', {value: d.n});
      d.m.forEach(function (name) { native[name] = callable(d.n, name); });
      d.k.forEach(function (name) {
        Object.defineProperty(native, name, {enumerable: true, get: function () { return ask('get', {id: d.n, name: name}); }});
      });
      return native;
    }
    return undefined;
  }
  function install() {
    var members = ask('window', {});
    for (var name in members) {
      Object.defineProperty(window, name, {value: members[name], writable: true, configurable: true, enumerable: true});
    }
  }
  Object.defineProperty(window, '__zkInstallMembers', {value: install});
  // The document's cookies are the application's store.
  if (/^https?:$/.test(window.location.protocol)) {
    Object.defineProperty(window.document, 'cookie', {
      configurable: true,
      get: function () { return ask('cookie', {}); },
      set: function (text) { ask('set-cookie', {text: String(text)}); }
    });
  }
  install();
})(this);)JS";

void windowObjectCleared(WebKitScriptWorld* world, WebKitWebPage*, WebKitFrame* frame, gpointer) {
    if (!webkit_frame_is_main_frame(frame)) return;
    JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
    JSCValue* result = jsc_context_evaluate(context, kBootstrap, -1);
    if (JSCException* exception = jsc_context_get_exception(context)) {
        g_warning("bridge: %s", jsc_exception_get_message(exception));
        jsc_context_clear_exception(context);
    }
    if (result) g_object_unref(result);
    g_object_unref(context);
}

// http(s) resources of a page (not its documents, which the application loads itself) go through the
// application's loading.
gboolean sendRequest(WebKitWebPage* page, WebKitURIRequest* request, WebKitURIResponse* redirect, gpointer) {
    if (redirect) return FALSE;
    const char* uri = webkit_uri_request_get_uri(request);
    const char* document = webkit_web_page_get_uri(page);
    const char* method = webkit_uri_request_get_http_method(request);
    bool posting = method && std::strcmp(method, "GET") != 0;
    // The document the application handed over is not fetched; a form's submission is, to hand its data over.
    if (!uri || (!posting && document && std::strcmp(uri, document) == 0)) return FALSE;
    if (std::strncmp(uri, "https://", 8) == 0 || std::strncmp(uri, "http://", 7) == 0) {
        std::string rewritten = std::string("zk-load-") + uri;
        webkit_uri_request_set_uri(request, rewritten.c_str());
    }
    return FALSE;
}

void pageCreated(WebKitWebProcessExtension*, WebKitWebPage* page, gpointer) {
    g_signal_connect(page, "send-request", G_CALLBACK(sendRequest), nullptr);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_process_extension_initialize(WebKitWebProcessExtension* extension) {
    g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(windowObjectCleared), nullptr);
    g_signal_connect(extension, "page-created", G_CALLBACK(pageCreated), nullptr);
}
