/*
 * Shows desktop banners over D-Bus from a thread of its own. connectToSessionBus() finds the bus
 * address and starts Impl::run(), which connects and then serves a GLib main loop. The public
 * show() and close() only post jobs to that loop, so the connection and the banner map belong to
 * one thread and need no lock. Answers and signals arrive on the same loop and link the caller's
 * tokens to the service's ids; a click travels back to the main thread. The destructor stops the
 * loop and joins the thread before Impl is freed.
 */
#include "sys/DesktopNotifications.h"

#include <sys/stat.h>

#include <gio/gio.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <thread>

#include "base/RunLoop.h"

namespace sys {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr const char* kAppName = "Zelkara";
constexpr int kCallTimeoutMs = 5000;

// The session bus's address without auto-launching one.
std::optional<std::string> sessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return std::nullopt;
    const std::string socket = std::string(runtime) + "/bus";
    struct stat st;
    if (::stat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return std::nullopt;
    gchar* escaped = g_dbus_address_escape_value(socket.c_str());
    std::string address = std::string("unix:path=") + escaped;
    g_free(escaped);
    return address;
}

}  // namespace

// Everything but the constructor's and destructor's hand-over runs on the backend's thread.
struct DesktopNotifications::Impl {
    // What is known of one token's banner. An id of 0 means no answer has come yet, and sent with
    // Notify it asks for a new banner.
    struct Banner {
        std::uint32_t id = 0;          // the service's, once its answer came
        std::uint64_t generation = 0;  // tells a stale answer from a banner shown again after a close
    };
    struct Call {
        Impl* impl;
        std::uint64_t token;
        std::uint64_t generation;
    };

    std::string address;
    ActivateHandler onActivate;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);  // main thread only
    GMainContext* context = g_main_context_new();
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    GCancellable* cancellable = g_cancellable_new();
    std::thread thread;

    GDBusConnection* bus = nullptr;
    guint actionSignal = 0;
    guint closedSignal = 0;
    bool bodyMarkup = false;
    unsigned pending = 0;  // calls whose answer has not been handled
    std::uint64_t nextGeneration = 1;
    std::map<std::uint64_t, Banner> banners;

    ~Impl() {
        g_object_unref(cancellable);
        g_main_loop_unref(loop);
        g_main_context_unref(context);
    }

    // The body of the backend's thread. Making the context the thread default before connecting
    // brings answers and signals to this loop rather than to the main thread's.
    void run() {
        g_main_context_push_thread_default(context);
        GError* error = nullptr;
        bus = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, cancellable, &error);
        // A failed connection leaves bus null. The loop runs all the same, so that posted jobs are
        // taken up, without effect, and the destructor's quit arrives.
        if (error) g_error_free(error);
        if (bus) {
            actionSignal = g_dbus_connection_signal_subscribe(bus, kService, kInterface, "ActionInvoked", kPath,
                                                              nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &Impl::signal,
                                                              this, nullptr);
            closedSignal = g_dbus_connection_signal_subscribe(bus, kService, kInterface, "NotificationClosed",
                                                              kPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                              &Impl::signal, this, nullptr);
            ++pending;
            g_dbus_connection_call(bus, kService, kPath, kInterface, "GetCapabilities", nullptr,
                                   G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs,
                                   cancellable, &Impl::capabilitiesAnswered, this);
        }
        // Returns once the destructor's job quits it. The wait that follows is needed because the
        // callbacks of counted calls still use this Impl, which is freed soon after the thread
        // ends.
        g_main_loop_run(loop);
        // Cancelled: the calls still out answer at once.
        while (pending > 0) g_main_context_iteration(context, TRUE);
        if (bus) {
            g_dbus_connection_signal_unsubscribe(bus, actionSignal);
            g_dbus_connection_signal_unsubscribe(bus, closedSignal);
            g_dbus_connection_close_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
            bus = nullptr;
        }
        // Let the unsubscriptions' clean-up run before the context goes.
        while (g_main_context_iteration(context, FALSE)) {
        }
        g_main_context_pop_thread_default(context);
    }

    // Runs `task` on the backend's thread.
    void post(std::function<void(Impl&)> task) {
        struct Job {
            Impl* impl;
            std::function<void(Impl&)> task;
        };
        // The context is not the caller's, so the job is queued and the call returns. Jobs of
        // equal priority run in the order posted, which keeps a close() behind an earlier show().
        // The last function frees the Job after its run.
        g_main_context_invoke_full(
            context, G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                auto* job = static_cast<Job*>(data);
                job->task(*job->impl);
                return G_SOURCE_REMOVE;
            },
            new Job{this, std::move(task)}, [](gpointer data) { delete static_cast<Job*>(data); });
    }

    // Sent without a callback, so it is not counted in pending and a failure goes unnoticed.
    void closeId(std::uint32_t id) {
        if (!bus || id == 0) return;
        g_dbus_connection_call(bus, kService, kPath, kInterface, "CloseNotification", g_variant_new("(u)", id),
                               nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, nullptr,
                               nullptr);
    }

    void show(std::uint64_t token, const std::string& title, const std::string& body) {
        if (!bus) return;
        // A token already shown keeps its entry, and its id goes out as the banner to replace. The
        // first show(7) sends 0 and gets, say, 42; the next one sends 42.
        auto [it, added] = banners.try_emplace(token);
        if (added) it->second.generation = nextGeneration++;
        std::string text = body;
        // A service that reads markup could take the "<" in "a < b" for a tag; one that does not
        // would show "&lt;" as it stands.
        if (bodyMarkup) {
            gchar* escaped = g_markup_escape_text(body.c_str(), -1);
            text = escaped;
            g_free(escaped);
        }
        GVariantBuilder actions;
        g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
        // Actions come in pairs of key and label. "default" is the key reported when the banner
        // itself is clicked, which signal() looks for.
        g_variant_builder_add(&actions, "s", "default");
        g_variant_builder_add(&actions, "s", "");
        GVariantBuilder hints;
        g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
        // g_variant_new consumes both builders, and the call below takes over the floating args,
        // so nothing is freed here. The -1 leaves the display time to the service.
        GVariant* args = g_variant_new("(susssasa{sv}i)", kAppName, it->second.id, "", title.c_str(), text.c_str(),
                                       &actions, &hints, -1);
        ++pending;
        g_dbus_connection_call(bus, kService, kPath, kInterface, "Notify", args, G_VARIANT_TYPE("(u)"),
                               G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, cancellable, &Impl::notified,
                               new Call{this, token, it->second.generation});
    }

    void close(std::uint64_t token) {
        auto it = banners.find(token);
        if (it == banners.end()) return;
        closeId(it->second.id);  // one still on its way is closed when its id comes
        banners.erase(it);
    }

    static void capabilitiesAnswered(GObject* source, GAsyncResult* result, gpointer data) {
        auto* impl = static_cast<Impl*>(data);
        // Counted down before any return, or run() would wait forever at shutdown.
        --impl->pending;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
        if (!reply) return;  // no service (yet): plain text stays safe either way
        GVariantIter* names = nullptr;
        g_variant_get(reply, "(as)", &names);
        const gchar* name = nullptr;
        while (g_variant_iter_loop(names, "&s", &name))
            if (std::string_view(name) == "body-markup") impl->bodyMarkup = true;
        g_variant_iter_free(names);
        g_variant_unref(reply);
    }

    static void notified(GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Call> call(static_cast<Call*>(data));
        Impl& impl = *call->impl;
        --impl.pending;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
        if (!reply) return;  // no service, or it did not answer in time: the banner stays in memory only
        guint32 id = 0;
        g_variant_get(reply, "(u)", &id);
        g_variant_unref(reply);
        auto it = impl.banners.find(call->token);
        // Say show(7) goes out with generation 1, close(7) erases the entry and another show(7)
        // makes one with generation 2. The first answer then finds 2 instead of 1, so its banner
        // is closed and the new entry waits for its own id.
        if (it == impl.banners.end() || it->second.generation != call->generation) {
            impl.closeId(id);  // closed while it was on its way
            return;
        }
        // Two shows sent before the first answer both ask for a new banner. If they get 42 and 43,
        // the second answer closes 42 and keeps 43.
        if (it->second.id != 0 && it->second.id != id) impl.closeId(it->second.id);
        it->second.id = id;
    }

    // Serves both subscriptions. The type is checked first because g_variant_get needs a matching
    // format string; an id found in no entry is ignored.
    static void signal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                       GVariant* parameters, gpointer data) {
        auto* impl = static_cast<Impl*>(data);
        const std::string_view signalName(name);
        guint32 id = 0;
        if (signalName == "ActionInvoked" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
            const gchar* action = nullptr;
            g_variant_get(parameters, "(u&s)", &id, &action);
            if (std::string_view(action) != "default") return;
            for (const auto& [token, banner] : impl->banners) {
                if (banner.id != id) continue;
                // The lambda holds copies and no pointer to Impl, which may be gone by the time it
                // runs. The shared alive flag can still be read then and drops the click.
                base::RunLoop::performOnMainThread(
                    [alive = impl->alive, handler = impl->onActivate, token = token] {
                        if (*alive && handler) handler(token);
                    },
                    false);
                return;
            }
        } else if (signalName == "NotificationClosed" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
            guint32 reason = 0;
            g_variant_get(parameters, "(uu)", &id, &reason);
            std::erase_if(impl->banners, [&](const auto& entry) { return entry.second.id == id; });
        }
    }
};

std::unique_ptr<DesktopNotifications> DesktopNotifications::connectToSessionBus(ActivateHandler onActivate) {
    auto address = sessionBusAddress();
    if (!address) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->address = std::move(*address);
    impl->onActivate = std::move(onActivate);
    // The object keeps this address when the unique_ptr is moved below. Its fields are set before
    // the thread starts, since run() reads them without a lock.
    Impl* raw = impl.get();
    impl->thread = std::thread([raw] { raw->run(); });
    return std::unique_ptr<DesktopNotifications>(new DesktopNotifications(std::move(impl)));
}

DesktopNotifications::DesktopNotifications(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Clearing alive first drops clicks already queued, so this must run on the main thread, where the
// flag is read.
DesktopNotifications::~DesktopNotifications() {
    *impl_->alive = false;
    // Cancelled from here because a connect still under way blocks the thread before its loop
    // runs, where no posted job could reach it.
    g_cancellable_cancel(impl_->cancellable);
    // The quit goes through the loop, since one made before g_main_loop_run() starts would be
    // lost.
    impl_->post([](Impl& impl) {
        g_cancellable_cancel(impl.cancellable);
        g_main_loop_quit(impl.loop);
    });
    impl_->thread.join();
}

void DesktopNotifications::show(std::uint64_t token, const std::string& title, const std::string& body) {
    impl_->post([token, title, body](Impl& impl) { impl.show(token, title, body); });
}

void DesktopNotifications::close(std::uint64_t token) {
    impl_->post([token](Impl& impl) { impl.close(token); });
}

}  // namespace sys
