/*
 * Switches web features off: the history list for one given view, Java and plug-ins in the shared
 * standard preferences.
 */
#include "zkw/ZKNWebViewConfigurator.h"

#include "web/WebView.h"

void ZKNWebViewConfigurator::lockDownWebView(web::WebView& webView) { webView.setMaintainsBackForwardList(false); }

void ZKNWebViewConfigurator::configureGlobalPreferences() {
    const auto& preferences = web::WebPreferences::standardPreferences();
    preferences->setJavaEnabled(false);
    preferences->setPlugInsEnabled(false);
}
