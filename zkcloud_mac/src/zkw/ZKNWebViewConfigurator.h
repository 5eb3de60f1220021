#pragma once

namespace web {
class WebView;
}

// Locks embedded web views down. Class operations only; main thread.
class ZKNWebViewConfigurator {
public:
    ZKNWebViewConfigurator() = delete;
    // The view keeps no back and forward list.
    static void lockDownWebView(web::WebView& webView);
    // Applets and plug-ins off in the standard preferences.
    static void configureGlobalPreferences();
};
