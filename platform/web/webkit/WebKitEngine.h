#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "web/WebEngine.h"

namespace web {

// The engine of web views on the desktop: WebKitGTK draws and runs the page in a GTK widget that the
// toolkit's desktop backend places at the view's frame. Documents and the page's http(s) resources load
// through net:: (the view's loading context: its cookie store and trust settings), the delegates hear
// WebKit's signals in the model's order, evaluation waits for the page in a nested run, and the window's
// members (exported native objects among them) reach the page through a web-process extension, whose
// calls into native objects are synchronous for the page. Only the main frame is modelled. WebKit stays
// inside the source file. Main thread only.
class WebKitEngine : public WebEngine {
public:
    // The factory and the desktop backend's widget provider: new web views get this engine while the
    // desktop backend runs, the headless one otherwise. Idempotent; done at load time too.
    static void install();
    // Seconds evaluate waits for the page's answer.
    static constexpr double kEvaluationTimeLimit = 10;

    WebKitEngine();
    ~WebKitEngine() override;

    void attach(WebView& view, EngineEvents& events, std::shared_ptr<net::LoadingContext> context) override;
    void loadRequest(Frame& frame, net::URLRequest request, NavigationType type) override;
    void loadHTMLString(Frame& frame, std::string html, std::optional<net::URL> baseURL) override;
    void stopLoading(Frame& frame) override;
    void frameWillClose(Frame& frame) override;
    void setBridgeChannel(const std::string& scheme, const std::vector<std::string>& pagePatterns) override;
    void close() override;
    [[nodiscard]] ScriptResult evaluate(Frame& frame, std::string_view script) override;
    std::shared_ptr<ScriptObject> windowObject(Frame& frame) override;

    // The WebKitWebView (a GtkWidget*).
    void* widget() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace web
