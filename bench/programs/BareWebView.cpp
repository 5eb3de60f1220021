// bare-webview: the baseline of the desktop idle benchmark. A GtkWindow holding a WebKitWebView that loads
// one page, and nothing else: what GTK 4 and WebKitGTK cost by themselves while the page is idle.
// Prints "loaded TITLE" when the page has its title; ends on SIGTERM.
//   bare-webview URL CA-FILE    (the server's certificate must be issued by the CA of CA-FILE)
#include <gtk/gtk.h>
#include <webkit/webkit.h>
#include <glib-unix.h>

#include <csignal>
#include <cstdio>

namespace {

GTlsCertificate* gAuthority = nullptr;

// The local service's certificate, issued by the CA named on the command line: allowed for its host, and the
// page loaded again. Any other certificate fails the load.
gboolean tlsFailed(WebKitWebView* view, char* uri, GTlsCertificate* certificate, GTlsCertificateFlags, gpointer) {
    GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
    if (!parsed) return FALSE;
    GSocketConnectable* identity = g_network_address_new(g_uri_get_host(parsed), static_cast<guint16>(g_uri_get_port(parsed)));
    const GTlsCertificateFlags problems = g_tls_certificate_verify(certificate, identity, gAuthority);
    const bool trusted = problems == 0;
    if (!trusted) std::fprintf(stderr, "bare-webview: %s: certificate problems %#x\n", uri, problems);
    if (trusted) {
        webkit_network_session_allow_tls_certificate_for_host(webkit_web_view_get_network_session(view), certificate,
                                                              g_uri_get_host(parsed));
        webkit_web_view_load_uri(view, uri);
    }
    g_object_unref(identity);
    g_uri_unref(parsed);
    return trusted;
}

// The page's own navigations to its native bridge (a scheme nobody here answers) stay on the page.
gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (g_str_has_prefix(uri, "https:") || g_str_has_prefix(uri, "http:")) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

void titleChanged(WebKitWebView* view, GParamSpec*, gpointer) {
    const char* title = webkit_web_view_get_title(view);
    if (!title || !*title) return;
    std::printf("loaded %s\n", title);
    std::fflush(stdout);
}

gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, char* uri, GError* error, gpointer) {
    std::fprintf(stderr, "bare-webview: %s: %s\n", uri, error->message);
    return FALSE;
}

gboolean quit(gpointer done) {
    *static_cast<bool*>(done) = true;
    g_main_context_wakeup(nullptr);
    return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bare-webview URL CA-FILE\n");
        return 2;
    }
    if (!gtk_init_check()) {
        std::fprintf(stderr, "bare-webview: no display\n");
        return 1;
    }
    GError* error = nullptr;
    gAuthority = g_tls_certificate_new_from_file(argv[2], &error);
    if (!gAuthority) {
        std::fprintf(stderr, "bare-webview: %s\n", error->message);
        g_error_free(error);
        return 1;
    }
    bool done = false;
    g_unix_signal_add(SIGTERM, &quit, &done);
    GtkWidget* window = gtk_window_new();
    gtk_window_set_default_size(GTK_WINDOW(window), 1100, 750);
    GtkWidget* view = webkit_web_view_new();
    g_signal_connect(view, "load-failed-with-tls-errors", G_CALLBACK(&tlsFailed), nullptr);
    g_signal_connect(view, "decide-policy", G_CALLBACK(&decidePolicy), nullptr);
    g_signal_connect(view, "notify::title", G_CALLBACK(&titleChanged), nullptr);
    g_signal_connect(view, "load-failed", G_CALLBACK(&loadFailed), nullptr);
    gtk_window_set_child(GTK_WINDOW(window), view);
    gtk_window_present(GTK_WINDOW(window));
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
    while (!done) g_main_context_iteration(nullptr, TRUE);
    gtk_window_destroy(GTK_WINDOW(window));
    g_object_unref(gAuthority);
    return 0;
}
