/*
 * Exercises the notification centre in memory under a virtual clock, and against a fake
 * org.freedesktop.Notifications service on a session bus. In memory, a delivery or click has taken
 * effect when the call returns, so the lists and the delegate's log are checked straight away.
 * With the fake service, requests cross the bus to a server thread, so the tests pump the main
 * loop until the server's records reach the expected size. The centre is one shared object, which
 * is why the fixture resets it before and after each test.
 */
#include "sys/UserNotificationCenter.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/Clock.h"
#include "base/Thread.h"
#include "support/RunLoopPump.h"
#include "ui/Application.h"

namespace {

using namespace sys;

class Delegate : public UserNotificationCenterDelegate {
public:
    void userNotificationCenterDidDeliverNotification(UserNotificationCenter&, const std::shared_ptr<UserNotification>& n) override {
        // Deliveries and clicks go into one log with different prefixes, so a test can check their
        // relative order as well as their number.
        log.push_back("delivered " + n->title);
    }
    void userNotificationCenterDidActivateNotification(UserNotificationCenter&, const std::shared_ptr<UserNotification>& n) override {
        log.push_back("clicked " + n->title);
        // Clicks from the service start on the server's thread; this lets the bus test check that
        // the delegate still hears of them on the main thread.
        clickedOnMainThread = base::Thread::isMainThread();
    }
    bool userNotificationCenterShouldPresentNotification(UserNotificationCenter&, const std::shared_ptr<UserNotification>&) override {
        return present;
    }
    std::vector<std::string> log;
    // Tests flip this just before a delivery to choose the answer for that one notification.
    bool present = true;
    bool clickedOnMainThread = false;
};

class UserNotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An application left active by another test would count as being in front and change
        // which notifications are presented.
        ui::Application::reset();
        centre.reset();
        centre.setDelegate(delegate);
    }
    void TearDown() override {
        centre.reset();
        ui::Application::reset();
    }
    // Time moves only through advance(). Declared first, it is destroyed last, so the centre is
    // reset in TearDown while the clock is still virtual.
    base::Clock::VirtualScope clock;
    UserNotificationCenter& centre = UserNotificationCenter::defaultCenter();
    // The fixture holds its own reference, so the log stays readable for the whole test, even
    // after the centre is reset.
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
};

TEST_F(UserNotificationCenterTest, DeliveredAndScheduledAreListedAndRemoved) {
    auto first = UserNotification::make("1 New Alert", "A new or updated alert is now in Zelkara.");
    first->userInfo.set("AlertCount", base::Value(std::int64_t{1}));
    auto item = UserNotification::make("Invoice paid");
    centre.deliverNotification(first);
    centre.deliverNotification(item);
    ASSERT_EQ(centre.deliveredNotifications().size(), 2u);
    EXPECT_EQ(centre.deliveredNotifications()[0]->userInfo["AlertCount"].integerValue(), 1);
    EXPECT_TRUE(first->presented) << "the application is not in front";

    auto later = UserNotification::make("Later");
    // The delivery date is absolute: now plus 60 seconds. After 59 the notification must still be
    // waiting; one more second reaches the date exactly, and that is enough to deliver it.
    later->deliveryDate = base::Date(base::Clock::now().timeIntervalSince1970() + 60);
    centre.scheduleNotification(later);
    EXPECT_EQ(centre.scheduledNotifications().size(), 1u);
    base::Clock::advance(59);
    EXPECT_EQ(centre.deliveredNotifications().size(), 2u);
    base::Clock::advance(1);
    EXPECT_TRUE(centre.scheduledNotifications().empty());
    // The very object that was scheduled moves to the end of the delivered list; no copy takes its
    // place.
    EXPECT_EQ(centre.deliveredNotifications().back(), later);

    auto never = UserNotification::make("Never");
    never->deliveryDate = base::Date(base::Clock::now().timeIntervalSince1970() + 10);
    centre.scheduleNotification(never);
    centre.removeScheduledNotification(never);
    // Twenty seconds go well past the ten-second date, so a removal that left the notification
    // scheduled would show up in the titles and in the log.
    base::Clock::advance(20);
    centre.removeDeliveredNotification(item);
    std::vector<std::string> titles;
    for (const auto& n : centre.deliveredNotifications()) titles.push_back(n->title);
    EXPECT_EQ(titles, (std::vector<std::string>{"1 New Alert", "Later"}));
    // Removing a delivered notification does not rewrite the log: "Invoice paid" is gone from the
    // titles above but its delivery is still recorded here.
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"delivered 1 New Alert", "delivered Invoice paid", "delivered Later"}));
    centre.removeAllDeliveredNotifications();
    EXPECT_TRUE(centre.deliveredNotifications().empty());
}

TEST_F(UserNotificationCenterTest, ClicksAndPresentingInFront) {
    // With the application in front, the delegate's answer decides whether a notification is
    // presented. The test above never activates it, and there the notification is presented.
    ui::Application::shared().activate();
    auto n = UserNotification::make("Alerts");
    delegate->present = false;
    centre.deliverNotification(n);
    EXPECT_FALSE(n->presented);
    delegate->present = true;
    // The same object goes in a second time, now with the delegate agreeing, so its presented flag
    // must change from false to true.
    centre.deliverNotification(n);
    EXPECT_TRUE(n->presented);
    EXPECT_EQ(centre.deliveredNotifications().size(), 1u) << "delivered again, listed once";
    EXPECT_TRUE(centre.activate(n));
    // A notification that was never delivered cannot be activated: the call returns false and adds
    // no click, so the last log entry is still the one for "Alerts".
    EXPECT_FALSE(centre.activate(UserNotification::make("not delivered")));
    EXPECT_EQ(delegate->log.back(), "clicked Alerts");
}

// A desktop notification service on the test's private session bus, run on a thread of its own. It
// records what it is asked and answers ids from 1.
class FakeNotificationServer {
public:
    // Holds the arguments of one Notify call that the tests look at, copied into strings because
    // the parsed pointers do not outlive the call.
    struct Shown {
        std::string appName;
        // Zero asks for a new banner; another value names the banner to replace.
        std::uint32_t replacesId;
        std::string summary;
        std::string body;
        std::vector<std::string> actions;
    };

    FakeNotificationServer() {
        // A context of its own lets the service answer while the test thread is blocked or busy,
        // without the main loop having to turn.
        context_ = g_main_context_new();
        loop_ = g_main_loop_new(context_, FALSE);
        std::mutex m;
        std::condition_variable cv;
        bool ready = false;
        thread_ = std::thread([&] {
            // GDBus calls an object's methods in the context that was the thread's default when
            // the object was registered, so this has to come before start().
            g_main_context_push_thread_default(context_);
            start();
            {
                std::lock_guard lock(m);  // notified under the lock: the constructor's `cv` goes once it wakes
                // Set even when start() could not connect, so the constructor returns in that case
                // too; the test then learns of it through owned().
                ready = true;
                cv.notify_all();
            }
            g_main_loop_run(loop_);
            // Null when the connection failed. The teardown runs here, on the thread that
            // registered the object, once the loop has quit.
            if (bus_) {
                g_dbus_connection_unregister_object(bus_, object_);
                g_dbus_connection_close_sync(bus_, nullptr, nullptr);
                g_object_unref(bus_);
            }
            // Runs what the shutdown left queued in the context before the thread lets go of it.
            while (g_main_context_iteration(context_, FALSE)) {
            }
            g_main_context_pop_thread_default(context_);
        });
        std::unique_lock lock(m);
        // The predicate covers a thread that was ready before this wait began, and spurious
        // wakeups.
        cv.wait(lock, [&] { return ready; });
    }
    ~FakeNotificationServer() {
        // The quit is queued in the server's context rather than called directly. If the loop has
        // not started running yet, the request waits there until it does, whereas a direct quit
        // before g_main_loop_run would be lost and the join below would hang.
        g_main_context_invoke(context_, [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        }, loop_);
        // The thread uses the loop and the context up to its last line, so both may be released
        // only after the join.
        thread_.join();
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }
    // Needs no lock: start() writes the flag before the constructor is told that the thread is
    // ready, and nothing writes it later.
    bool owned() const { return owned_; }

    // Returns a copy taken under the lock, because the server thread may append while the test is
    // still reading.
    std::vector<Shown> shown() {
        std::lock_guard lock(mutex_);
        return shown_;
    }
    std::vector<std::uint32_t> closed() {
        std::lock_guard lock(mutex_);
        return closed_;
    }
    // A person clicks banner `id`.
    void click(std::uint32_t id, const char* action = "default") {
        // A null destination broadcasts the signal to whoever subscribed. The call returns before
        // anyone has received it, so tests must pump the loop to see an effect. It needs a live
        // connection, hence the tests assert owned() first.
        g_dbus_connection_emit_signal(bus_, nullptr, "/org/freedesktop/Notifications",
                                      "org.freedesktop.Notifications", "ActionInvoked",
                                      g_variant_new("(us)", id, action), nullptr);
    }

private:
    void start() {
        GError* error = nullptr;
        // A connection of its own, not the one g_bus_get_sync shares across the process, makes the
        // service a separate peer and lets the thread close it without disturbing other users of
        // the bus.
        bus_ = g_dbus_connection_new_for_address_sync(
            std::getenv("DBUS_SESSION_BUS_ADDRESS"),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (!bus_) {
            ADD_FAILURE() << "no bus: " << error->message;
            g_error_free(error);
            return;
        }
        static const char* xml =
            "<node><interface name='org.freedesktop.Notifications'>"
            "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
            "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
            "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
            "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
            "<arg type='u' direction='out'/></method>"
            "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
            "<signal name='ActionInvoked'><arg type='u'/><arg type='s'/></signal>"
            "<signal name='NotificationClosed'><arg type='u'/><arg type='u'/></signal>"
            "</interface></node>";
        GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(xml, nullptr);
        static const GDBusInterfaceVTable vtable = {&FakeNotificationServer::method, nullptr, nullptr, {}};
        // The object is registered before the name is requested, so a client that finds the name
        // can call it at once. `this` is handed over as the data that method() receives.
        object_ = g_dbus_connection_register_object(bus_, "/org/freedesktop/Notifications", info->interfaces[0],
                                                    &vtable, this, nullptr, nullptr);
        // The registration keeps its own reference to the interface description, so the parsed
        // tree can go.
        g_dbus_node_info_unref(info);
        // A synchronous call works here although the loop is not running yet, since GDBus reads
        // replies on its own worker thread.
        GVariant* reply = g_dbus_connection_call_sync(
            bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        if (reply) {
            guint32 result = 0;
            g_variant_get(reply, "(u)", &result);
            // Any other answer, like a failed call, leaves the flag false and the tests stop at
            // their first assertion.
            owned_ = result == 1;
            g_variant_unref(reply);
        }
    }

    // Runs on the server thread for each incoming call. Each branch answers its invocation, and
    // whatever the tests read is recorded before the answer goes out.
    static void method(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<FakeNotificationServer*>(data);
        const std::string_view method(name);
        if (method == "GetCapabilities") {
            // "body" without "body-markup" tells clients that the body is shown as plain text, so
            // "&" and "<b>" are expected to arrive unescaped.
            const gchar* caps[] = {"body", "actions", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
        } else if (method == "Notify") {
            const gchar *app, *icon, *summary, *body;
            guint32 replaces = 0;
            GVariantIter* actions = nullptr;
            GVariant* hints = nullptr;
            gint32 timeout = 0;
            // The "&s" strings are borrowed from `parameters` and need no freeing; the action
            // iterator and the hints are owned here and are released below.
            g_variant_get(parameters, "(&su&s&s&sas@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions,
                          &hints, &timeout);
            Shown shown{app, replaces, summary, body, {}};
            const gchar* action = nullptr;
            while (g_variant_iter_loop(actions, "&s", &action)) shown.actions.emplace_back(action);
            g_variant_iter_free(actions);
            g_variant_unref(hints);
            std::uint32_t id;
            {
                std::lock_guard lock(self->mutex_);
                // A replacement keeps its banner's id, and the counter moves only for new ones.
                // Two new banners get 1 and 2; showing the first again with replaces = 1 answers
                // 1, and the next new one gets 3.
                id = replaces ? replaces : ++self->lastId_;
                self->shown_.push_back(std::move(shown));
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
        } else if (method == "CloseNotification") {
            guint32 id = 0;
            g_variant_get(parameters, "(u)", &id);
            {
                std::lock_guard lock(self->mutex_);
                self->closed_.push_back(id);
            }
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
    GDBusConnection* bus_ = nullptr;
    guint object_ = 0;
    bool owned_ = false;
    // Guards shown_, closed_ and lastId_, which the server thread writes while tests read the
    // first two.
    std::mutex mutex_;
    std::vector<Shown> shown_;
    std::vector<std::uint32_t> closed_;
    std::uint32_t lastId_ = 0;
};

class DesktopNotificationTest : public UserNotificationCenterTest {
protected:
    void SetUp() override {
        // Only the exact value "1" lets these tests run. The skip returns from SetUp before the
        // base fixture is prepared, and the test body is then not run.
        if (const char* why = std::getenv("ZK_TEST_SESSION_BUS"); !why || std::string_view(why) != "1")
            GTEST_SKIP() << "needs a private session bus (tests/support/with-session-bus): " << (why ? why : "not run by it");
        UserNotificationCenterTest::SetUp();
    }
};

TEST_F(DesktopNotificationTest, DeliveredShownRemovedClosedAndClicksReachTheDelegate) {
    FakeNotificationServer server;
    ASSERT_TRUE(server.owned());
    auto alert = UserNotification::make("1 New Alert", "A new or updated alert is now in Zelkara.");
    alert->subtitle = "Acme & Sons <b>";
    auto paid = UserNotification::make("Invoice paid");
    centre.deliverNotification(alert);
    centre.deliverNotification(paid);
    // The request reaches the service some time after deliverNotification returns, so the test
    // pumps the main loop until both have been recorded.
    ASSERT_TRUE(zktest::pumpUntil([&] { return server.shown().size() == 2; }));
    auto shown = server.shown();
    EXPECT_EQ(shown[0].appName, "Zelkara");
    EXPECT_EQ(shown[0].summary, "1 New Alert");
    // The subtitle and the text share the one body field, joined by a line break.
    EXPECT_EQ(shown[0].body, "Acme & Sons <b>\nA new or updated alert is now in Zelkara.")
        << "plain text for a service without body markup";
    // Actions travel as a flat list of key and label pairs; this is the single key "default" with
    // an empty label.
    EXPECT_EQ(shown[0].actions, (std::vector<std::string>{"default", ""}));
    EXPECT_EQ(shown[1].summary, "Invoice paid");
    EXPECT_EQ(shown[1].body, "");

    // Clicks: another action is not a click; ids not ours are ignored.
    server.click(1, "other");
    server.click(77);
    // Signals from one sender arrive in the order they were sent. Once this click has been logged,
    // the two before it have been handled as well, so the checks below would catch them.
    server.click(2);
    ASSERT_TRUE(zktest::pumpUntil([&] { return !delegate->log.empty() && delegate->log.back() != "delivered Invoice paid"; }));
    EXPECT_EQ(delegate->log.back(), "clicked Invoice paid");
    EXPECT_TRUE(delegate->clickedOnMainThread);
    EXPECT_EQ(std::count(delegate->log.begin(), delegate->log.end(), "clicked Invoice paid"), 1);

    // Delivered again: the same banner, replaced.
    centre.deliverNotification(alert);
    ASSERT_TRUE(zktest::pumpUntil([&] { return server.shown().size() == 3; }));
    // The centre kept the id from the first reply and sends it along: the alert was banner 1.
    EXPECT_EQ(server.shown()[2].replacesId, 1u);

    centre.removeDeliveredNotification(paid);
    ASSERT_TRUE(zktest::pumpUntil([&] { return server.closed().size() == 1; }));
    EXPECT_EQ(server.closed()[0], 2u);
    // "Invoice paid" has already been closed, so only the alert's banner is left and exactly one
    // more close request is expected.
    centre.removeAllDeliveredNotifications();
    ASSERT_TRUE(zktest::pumpUntil([&] { return server.closed().size() == 2; }));
    EXPECT_EQ(server.closed()[1], 1u);

    // A click on a banner that is gone reaches no one.
    server.click(1);
    // An ignored click leaves nothing to wait for, so a further delivery marks the point up to
    // which to pump; what is still pending then runs before the clicks are counted.
    centre.deliverNotification(UserNotification::make("Marker"));
    ASSERT_TRUE(zktest::pumpUntil([&] { return server.shown().size() == 4; }));
    zktest::pumpPending();
    EXPECT_EQ(std::count_if(delegate->log.begin(), delegate->log.end(), [](const std::string& line) { return line.starts_with("clicked"); }), 1);
}

TEST_F(DesktopNotificationTest, NotPresentedInFrontIsNotShown) {
    FakeNotificationServer server;
    ASSERT_TRUE(server.owned());
    ui::Application::shared().activate();
    delegate->present = false;
    centre.deliverNotification(UserNotification::make("Quiet"));
    delegate->present = true;
    // Delivered after "Quiet" and used as the marker: when it shows up as the only entry, the one
    // before it was held back.
    centre.deliverNotification(UserNotification::make("Loud"));
    ASSERT_TRUE(zktest::pumpUntil([&] { return !server.shown().empty(); }));
    ASSERT_EQ(server.shown().size(), 1u);
    EXPECT_EQ(server.shown()[0].summary, "Loud");
}

TEST_F(DesktopNotificationTest, WithoutABusOrServiceEverythingStaysInMemory) {
    // No service on the bus: calls fail quietly.
    auto alone = UserNotification::make("Nobody listens");
    // No fake server exists yet in this test. Delivery, activation and removal have to work from
    // the centre's own list.
    centre.deliverNotification(alone);
    EXPECT_TRUE(centre.activate(alone));
    centre.removeDeliveredNotification(alone);
    centre.reset();
    centre.setDelegate(delegate);

    // No bus at all.
    const std::string address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Both variables are removed because GDBus can fall back to a bus socket in the runtime
    // directory when no address is set. The values are copied first, as the pointers from getenv
    // may not survive the changes.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::optional<std::string> savedRuntime = runtime ? std::optional<std::string>(runtime) : std::nullopt;
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::unsetenv("XDG_RUNTIME_DIR");
    auto n = UserNotification::make("In memory");
    centre.deliverNotification(n);
    ASSERT_EQ(centre.deliveredNotifications().size(), 1u);
    // The flag follows the decision to present, not whether a service put up a banner.
    EXPECT_TRUE(n->presented);
    EXPECT_TRUE(centre.activate(n));
    EXPECT_EQ(delegate->log.back(), "clicked In memory");
    centre.removeDeliveredNotification(n);
    EXPECT_TRUE(centre.deliveredNotifications().empty());
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    // A variable that was unset before stays unset. The bus address has to be back before the
    // server below is built, since start() reads it.
    if (savedRuntime) ::setenv("XDG_RUNTIME_DIR", savedRuntime->c_str(), 1);

    // The bus back: only what was delivered since reaches the service.
    FakeNotificationServer server;
    ASSERT_TRUE(server.owned());
    centre.reset();
    centre.deliverNotification(UserNotification::make("Marker"));
    ASSERT_TRUE(zktest::pumpUntil([&] { return !server.shown().empty(); }));
    zktest::pumpPending();
    // Neither the two earlier notifications nor their removals are sent late, so the marker is the
    // first thing the service hears.
    ASSERT_EQ(server.shown().size(), 1u);
    EXPECT_EQ(server.shown()[0].summary, "Marker");
    EXPECT_TRUE(server.closed().empty());
}

}  // namespace
