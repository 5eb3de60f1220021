// The status item as a tray icon over the session bus, with the test playing the tray host
// (StatusNotifierWatcher) on a connection of its own. Runs under tests/support/with-display, which gives
// the program a private session bus.
#include <gtest/gtest.h>

#include <gio/gio.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "support/RunLoopPump.h"
#include "ui/Application.h"
#include "ui/Backend.h"
#include "ui/Screen.h"
#include "ui/StatusBar.h"
#include "ui/User.h"
#include "ui/View.h"
#include "ui/desktop/DesktopBackend.h"

namespace {

using namespace ui;

// GDBus checks incoming calls against this description before the handler runs, so a call to
// another method, or one whose argument is not a single string, is answered with an error by the
// library. That is why the handler can unpack its argument without checking the method name or the
// signature.
constexpr const char* kWatcherXml = R"xml(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  </interface>
</node>)xml";

class Icon : public View {
public:
    using View::View;
    // One opaque colour over the whole bounds gives the exported icon a known value at its first
    // pixel, which the registration test compares byte by byte.
    void drawRect(GraphicsContext& context, const Rect&) override { context.fillRect(bounds(), Color::rgb(250, 160, 0)); }
    void mouseDown(const Event&) override { ++clicks; }
    int clicks = 0;
};

// The tray host: owns the watcher's name and records the items that register.
class TrayHost {
public:
    // Leaves the host ready to serve but not yet known to own its name: ownership is reported
    // later through the main loop, so a test has to pump until owned is true before relying on it.
    TrayHost() {
        GError* error = nullptr;
        // Opens a separate connection instead of the shared one from g_bus_get, so the host has
        // its own unique name on the bus and can be closed without touching other users of the
        // bus. The message bus flag makes GDBus perform the Hello handshake that a bus daemon
        // requires.
        connection_ = g_dbus_connection_new_for_address_sync(
            g_getenv("DBUS_SESSION_BUS_ADDRESS"),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (!connection_) {
            ADD_FAILURE() << error->message;
            g_clear_error(&error);
            return;
        }
        node_ = g_dbus_node_info_new_for_xml(kWatcherXml, nullptr);
        // Only the method call slot is filled; the property getter and setter stay null because
        // the interface declares no properties.
        static const GDBusInterfaceVTable vtable = {&TrayHost::call, nullptr, nullptr, {}};
        // The object is exported before the name is requested, so an item that reacts to the
        // name's appearance at once already finds a handler for its registration.
        object_ = g_dbus_connection_register_object(connection_, "/StatusNotifierWatcher", node_->interfaces[0], &vtable,
                                                    this, nullptr, nullptr);
        owner_ = g_bus_own_name_on_connection(connection_, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE,
                                              &TrayHost::acquired, nullptr, this, nullptr);
    }
    // Undoes the constructor in reverse. The name is released and the object withdrawn while the
    // connection is still open, and each step is guarded because the constructor returns early
    // when it cannot connect.
    ~TrayHost() {
        if (owner_) g_bus_unown_name(owner_);
        if (object_) g_dbus_connection_unregister_object(connection_, object_);
        if (node_) g_dbus_node_info_unref(node_);
        if (connection_) {
            g_dbus_connection_close_sync(connection_, nullptr, nullptr);
            g_object_unref(connection_);
        }
    }

    // Calls method of the registered item; answers whether the item answered.
    bool callItem(const char* method, GVariant* parameters) {
        // Completion and success are kept apart so that an error reply also ends the wait: done
        // becomes true either way, ok only for a real answer.
        bool done = false, ok = false;
        std::pair<bool*, bool*> reply{&done, &ok};
        // The call is asynchronous because the item under test lives in this same process, and a
        // blocking call would hold up the loop that pumpUntil runs. GDBus gives up after 5000
        // milliseconds and reports that as an error. A floating parameters variant is consumed
        // here, so callers don't unref it.
        g_dbus_connection_call(connection_, registered.c_str(), "/StatusNotifierItem", "org.kde.StatusNotifierItem", method,
                               parameters, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &TrayHost::answered, &reply);
        zktest::pumpUntil([&] { return done; });
        return ok;
    }

    // The item's first icon pixmap: width, height and ARGB bytes.
    std::tuple<int, int, std::string> iconPixmap() {
        GError* error = nullptr;
        bool done = false;
        GVariant* result = nullptr;
        struct Reply {
            bool* done;
            GVariant** result;
        } reply{&done, &result};
        // Properties are read through the standard Properties interface, whose Get wraps the value
        // in a variant. Demanding the type (v) turns a reply of another shape into an error, which
        // leaves result null.
        g_dbus_connection_call(
            connection_, registered.c_str(), "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
            g_variant_new("(ss)", "org.kde.StatusNotifierItem", "IconPixmap"), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE,
            5000, nullptr,
            [](GObject* source, GAsyncResult* res, gpointer data) {
                // The lambda captures nothing so that it can convert to a C callback; the locals
                // are reached through the user data pointer.
                auto* r = static_cast<Reply*>(data);
                *r->result = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), res, nullptr);
                *r->done = true;
            },
            &reply);
        zktest::pumpUntil([&] { return done; });
        g_clear_error(&error);
        // A failed call gives the same answer as an empty pixmap list: zero sizes and no bytes.
        if (!result) return {0, 0, {}};
        GVariant* value = nullptr;
        g_variant_get(result, "(v)", &value);
        int width = 0, height = 0;
        std::string bytes;
        if (g_variant_n_children(value) > 0) {
            GVariant* first = g_variant_get_child_value(value, 0);
            GVariant* data = nullptr;
            // The @ hands back the byte array as a variant with its own reference, which is why
            // data is released separately from first.
            g_variant_get(first, "(ii@ay)", &width, &height, &data);
            gsize length = 0;
            // The returned pointer belongs to data, so the bytes are copied into the string before
            // data is released.
            const void* raw = g_variant_get_fixed_array(data, &length, 1);
            bytes.assign(static_cast<const char*>(raw), length);
            g_variant_unref(data);
            g_variant_unref(first);
        }
        g_variant_unref(value);
        g_variant_unref(result);
        return {width, height, bytes};
    }

    bool owned = false;
    std::string registered;  // the service name the item registered under

private:
    static void acquired(GDBusConnection*, const gchar*, gpointer data) { static_cast<TrayHost*>(data)->owned = true; }
    static void call(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                     GDBusMethodInvocation* invocation, gpointer data) {
        const gchar* service = nullptr;
        g_variant_get(parameters, "(&s)", &service);
        // An item may register with a bus name or just an object path. For a path the caller's
        // unique name is stored instead, so "/StatusNotifierItem" sent by ":1.7" is recorded as
        // ":1.7", while "org.example.Item" is kept as it is. Either way the result can be used as
        // a call destination.
        static_cast<TrayHost*>(data)->registered = service && *service == '/' ? sender : service;
        // The method has no out arguments, so a null value sends an empty reply; this call also
        // takes over the invocation.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
    static void answered(GObject* source, GAsyncResult* result, gpointer data) {
        auto* r = static_cast<std::pair<bool*, bool*>*>(data);
        // An error reply or a timeout yields null here, and that null is what callItem reports as
        // false.
        GVariant* value = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
        *r->second = value != nullptr;
        if (value) g_variant_unref(value);
        *r->first = true;
    }

    GDBusConnection* connection_ = nullptr;
    GDBusNodeInfo* node_ = nullptr;
    // Zero means not registered, as GDBus hands out non-zero ids on success; the destructor relies
    // on this for both ids.
    guint object_ = 0;
    guint owner_ = 0;
};

class StatusNotifierItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("ZK_TEST_DISPLAY");
        const char* bus = std::getenv("ZK_TEST_SESSION_BUS");
        // Both variables must be exactly "1"; unset or different values skip the test before
        // application state is touched.
        if (!display || std::string_view(display) != "1" || !bus || std::string_view(bus) != "1")
            GTEST_SKIP() << "needs a display and a private session bus: runs under tests/support/with-display";
        Application::reset();
        User::shared().reset();
        auto backend = DesktopBackend::open();
        ASSERT_TRUE(backend);
        // The raw pointer is taken before the move, since ownership then passes to Backend and the
        // tests still need the desktop-specific calls.
        desktop_ = backend.get();
        Backend::install(std::move(backend));
    }
    void TearDown() override {
        // GoogleTest runs TearDown after a skipped or failed SetUp as well; desktop_ is then still
        // null, and there is no installed backend to remove.
        if (desktop_) Backend::install(nullptr);
        Application::reset();
    }
    DesktopBackend* desktop_ = nullptr;
};

TEST_F(StatusNotifierItemTest, WithoutATrayHostThereIsNoIconAndNoError) {
    auto item = StatusBar::system().statusItemWithLength(kSquareStatusItemLength);
    item->setView(std::make_shared<Icon>(Rect{0, 0, 22, 22}));
    zktest::pumpPending();
    desktop_->update();
    EXPECT_FALSE(desktop_->trayRegistered());
    // The item still has to appear in the screen description, so a missing tray host costs the
    // icon but not the item itself.
    EXPECT_NE(ui::Screen::describe().find("Status item"), std::string::npos);
}

TEST_F(StatusNotifierItemTest, RegistersWhenAHostAppearsAndItsActivationClicksTheView) {
    auto item = StatusBar::system().statusItemWithLength(kSquareStatusItemLength);
    auto icon = std::make_shared<Icon>(Rect{0, 0, 22, 22});
    item->setView(icon);
    // Updating before the host exists shows that the later registration follows from the watcher's
    // name appearing on the bus.
    desktop_->update();
    EXPECT_FALSE(desktop_->trayRegistered());

    TrayHost host;
    ASSERT_TRUE(zktest::pumpUntil([&] { return host.owned; }));
    // Waits for both ends: the desktop must consider itself registered, and the host must have
    // recorded a name, which the calls below use as their destination.
    ASSERT_TRUE(zktest::pumpUntil([&] { return desktop_->trayRegistered() && !host.registered.empty(); }));

    auto [width, height, bytes] = host.iconPixmap();
    EXPECT_EQ(width, 22);
    EXPECT_EQ(height, 22);
    // Four bytes per pixel make 22 * 22 * 4 = 1936. This is an ASSERT because the checks below
    // index into the string.
    ASSERT_EQ(bytes.size(), 22u * 22u * 4u);
    // ARGB in network byte order: the view's orange.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 255);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 250);
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 160);
    EXPECT_EQ(static_cast<unsigned char>(bytes[3]), 0);

    EXPECT_TRUE(host.callItem("Activate", g_variant_new("(ii)", 0, 0)));
    // A successful reply to Activate shows only that the item answered; the click is awaited
    // separately, as it may reach the view later.
    EXPECT_TRUE(zktest::pumpUntil([&] { return icon->clicks == 1; }));

    StatusBar::system().removeStatusItem(item);
    // The host is still running at this point, so the registration ends because the item was
    // removed and not because the tray went away.
    desktop_->update();
    EXPECT_FALSE(desktop_->trayRegistered());
}

}  // namespace
