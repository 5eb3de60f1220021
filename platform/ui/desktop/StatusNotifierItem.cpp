/*
 * Publishes a status item's view on the session bus as a tray icon. update() draws the view into a
 * byte buffer, then exports an object whose property reads are answered from that buffer. A watch
 * on the tray host's name drives registration: each time the host appears the item registers
 * again, and the reply sets the flag that isRegistered() returns. Activation calls travel the
 * other way, from the bus to the click callback. GIO holds a raw pointer to the Impl as callback
 * data, so teardown has to cancel and unregister before that memory goes.
 */
#include "ui/desktop/StatusNotifierItem.h"

#include <cairo.h>
#include <gio/gio.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ui/GraphicsContext.h"
#include "ui/graphics/CairoPainter.h"
#include "ui/StatusBar.h"
#include "ui/View.h"

namespace ui {
namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kItemPath = "/StatusNotifierItem";

constexpr const char* kIntrospection = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewIcon"/>
    <signal name="NewTitle"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

}  // namespace

struct StatusNotifierItem::Impl {
    Click click;
    GDBusConnection* bus = nullptr;
    GDBusNodeInfo* node = nullptr;
    guint object = 0;
    guint owner = 0;
    guint watcher = 0;
    std::string name;
    bool registered = false;
    // Weak, so the icon never keeps the item alive; an activation that arrives after the item is
    // gone finds nothing to click.
    std::weak_ptr<StatusItem> item;
    std::vector<unsigned char> icon;  // ARGB, network byte order
    int iconWidth = 0;
    int iconHeight = 0;
    GCancellable* cancellable = g_cancellable_new();

    ~Impl() {
        // A registration call may still be in flight with this object as its data. Cancelling
        // makes its callback see G_IO_ERROR_CANCELLED and return before it touches the pointer.
        g_cancellable_cancel(cancellable);
        // Must come before the bus is released, because unregistering the object uses the
        // connection.
        hide();
        if (node) g_dbus_node_info_unref(node);
        if (bus) g_object_unref(bus);
        g_object_unref(cancellable);
    }

    bool connect() {
        if (bus) return true;
        // Without an address GLib would go on to look for a session bus in other ways, so an unset
        // or empty variable ends the attempt here.
        if (!g_getenv("DBUS_SESSION_BUS_ADDRESS") || !*g_getenv("DBUS_SESSION_BUS_ADDRESS")) return false;
        GError* error = nullptr;
        bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (!bus) {
            g_clear_error(&error);  // no session bus: no tray icon
            return false;
        }
        node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
        return node != nullptr;
    }

    // A nonzero object id marks the item as shown, so repeated calls do nothing. The object is
    // exported before the name is taken and the host is watched, so a host that hears of the name
    // finds something to read.
    void show() {
        if (object || !connect()) return;
        static const GDBusInterfaceVTable vtable = {&Impl::methodCall, &Impl::getProperty, nullptr, {}};
        object = g_dbus_connection_register_object(bus, kItemPath, node->interfaces[0], &vtable, this, nullptr, nullptr);
        // The id stays 0 on failure, which update() treats as dirty, so its next call with an item
        // tries again.
        if (!object) return;
        // Shared by all instances in the process, so every showing gets a fresh name: in process
        // 4242 the first ends in "-4242-1" and the next in "-4242-2".
        static int serial = 0;
        name = "org.kde.StatusNotifierItem-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
        owner = g_bus_own_name_on_connection(bus, name.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE, nullptr, nullptr, nullptr,
                                             nullptr);
        // The watch reports a host that is already running as well as one that starts or restarts
        // later, so registration needs no separate first attempt.
        watcher = g_bus_watch_name_on_connection(bus, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                                 &Impl::watcherAppeared, &Impl::watcherVanished, this, nullptr);
    }

    // Undoes show() in reverse order. Each id is set to 0 as it is handed over, so a second call,
    // or one after a partly failed show(), skips what is already released.
    void hide() {
        registered = false;
        if (watcher) g_bus_unwatch_name(std::exchange(watcher, 0));
        if (owner) g_bus_unown_name(std::exchange(owner, 0));
        if (object) g_dbus_connection_unregister_object(bus, std::exchange(object, 0));
    }

    static void watcherAppeared(GDBusConnection* connection, const gchar*, const gchar*, gpointer data) {
        auto* d = static_cast<Impl*>(data);
        // Passes the bus name taken in show(); the host uses it to find the object. The
        // cancellable ties the pending reply to the lifetime of the Impl.
        g_dbus_connection_call(connection, kWatcherName, kWatcherPath, kWatcherName, "RegisterStatusNotifierItem",
                               g_variant_new("(s)", d->name.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
                               d->cancellable, &Impl::registeredReply, d);
    }

    static void registeredReply(GObject* source, GAsyncResult* result, gpointer data) {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        if (!reply) {
            // Read before g_clear_error, which frees the error and nulls the pointer.
            bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
            g_clear_error(&error);
            if (cancelled) return;  // data is gone
            static_cast<Impl*>(data)->registered = false;  // the host refused: no icon
            return;
        }
        g_variant_unref(reply);
        static_cast<Impl*>(data)->registered = true;
    }

    // The object, the name and the watch all stay in place, so a returning host goes through
    // watcherAppeared() again.
    static void watcherVanished(GDBusConnection*, const gchar*, gpointer data) {
        static_cast<Impl*>(data)->registered = false;
    }

    // The three activation methods all end in the same click, and their coordinates are not used.
    // Scroll is answered but has no effect.
    static void methodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                           GVariant*, GDBusMethodInvocation* invocation, gpointer data) {
        auto* d = static_cast<Impl*>(data);
        // Replies before running the callback, so the caller on the bus does not wait for whatever
        // the click does.
        g_dbus_method_invocation_return_value(invocation, nullptr);
        std::string name = method;
        if (name == "Activate" || name == "SecondaryActivate" || name == "ContextMenu") {
            auto item = d->item.lock();
            // The local shared pointers keep the item and its view alive while the callback runs.
            if (auto view = item ? item->view() : nullptr) d->click(view);
        }
    }

    // Builds the array of (width, height, bytes) entries: one entry for a drawn icon, or an empty
    // array when nothing is drawn.
    static GVariant* pixmaps(const Impl& d) {
        GVariantBuilder builder;
        g_variant_builder_init(&builder, G_VARIANT_TYPE("a(iiay)"));
        if (!d.icon.empty()) {
            // Copies the bytes into the variant, so a later render() may replace the buffer while
            // a reply is still being sent.
            GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, d.icon.data(), d.icon.size(), 1);
            g_variant_builder_add(&builder, "(ii@ay)", d.iconWidth, d.iconHeight, bytes);
        }
        return g_variant_builder_end(&builder);
    }

    static GVariant* getProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
                                 GError**, gpointer data) {
        auto* d = static_cast<Impl*>(data);
        std::string name = property;
        const char* title = g_get_application_name() ? g_get_application_name() : "Zelkara";
        if (name == "Category") return g_variant_new_string("ApplicationStatus");
        if (name == "Id" || name == "Title") return g_variant_new_string(title);
        if (name == "Status") return g_variant_new_string("Active");
        if (name == "WindowId") return g_variant_new_int32(0);
        if (name == "IconName") return g_variant_new_string("");
        if (name == "IconPixmap") return pixmaps(*d);
        if (name == "ToolTip")
            return g_variant_new("(s@a(iiay)ss)", "", g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0), title, "");
        if (name == "ItemIsMenu") return g_variant_new_boolean(FALSE);
        return nullptr;
    }

    // Draws the item's view; answers whether the icon changed.
    bool render(const StatusItem& item) {
        auto view = item.view();
        // Rounded to whole pixels and at least 1, so a view with an empty frame still gets a valid
        // surface. Without a view both sides are 0 and the pixel buffer stays empty.
        int width = view ? std::max(1, static_cast<int>(std::lround(view->frame().width))) : 0;
        int height = view ? std::max(1, static_cast<int>(std::lround(view->frame().height))) : 0;
        std::vector<unsigned char> pixels;
        if (view) {
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
            cairo_t* cr = cairo_create(surface);
            CairoPainter painter(cr, height);
            GraphicsContext context(&painter);
            view->display(context);
            cairo_destroy(cr);
            // Cairo may hold back drawing; flushing completes it before the memory is read
            // directly.
            cairo_surface_flush(surface);
            const unsigned char* data = cairo_image_surface_get_data(surface);
            int stride = cairo_image_surface_get_stride(surface);
            pixels.reserve(static_cast<std::size_t>(width * height * 4));
            for (int y = 0; y < height; ++y) {
                // Rows are found by stride, since cairo may pad them beyond width * 4 bytes.
                const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
                for (int x = 0; x < width; ++x) {
                    std::uint32_t p = row[x];
                    // Cairo stores each pixel as a native-endian word, so shifting gives the same
                    // channels on any machine.
                    unsigned a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
                    // Undoes the premultiplication: red 64 at alpha 128 becomes 64 * 255 / 128 =
                    // 127. Alpha 0 would divide by zero, and alpha 255 needs no change.
                    if (a > 0 && a < 255) {  // cairo's pixels are premultiplied
                        r = r * 255 / a;
                        g = g * 255 / a;
                        b = b * 255 / a;
                    }
                    pixels.insert(pixels.end(), {static_cast<unsigned char>(a), static_cast<unsigned char>(r),
                                                 static_cast<unsigned char>(g), static_cast<unsigned char>(b)});
                }
            }
            cairo_surface_destroy(surface);
        }
        // Identical pixels and size report no change, which spares the host a NewIcon signal and a
        // reload.
        if (pixels == icon && width == iconWidth && height == iconHeight) return false;
        icon = std::move(pixels);
        iconWidth = width;
        iconHeight = height;
        return true;
    }
};

StatusNotifierItem::StatusNotifierItem(Click click) : impl_(std::make_unique<Impl>()) { impl_->click = std::move(click); }
// Defaulted here, where Impl is a complete type, as the unique_ptr needs to delete it.
StatusNotifierItem::~StatusNotifierItem() = default;

void StatusNotifierItem::update(const std::shared_ptr<StatusItem>& item) {
    Impl& d = *impl_;
    if (!item) {
        d.item.reset();
        d.hide();
        return;
    }
    d.item = item;
    auto view = item->view();
    // Redraws when the item is not on the bus yet, when the view asks for it, or while there are
    // no pixels, as with an item that has no view.
    bool dirty = !d.object || (view && view->needsDisplay()) || d.icon.empty();
    if (!dirty) return;
    // Drawn before show(), so the first host to read IconPixmap already gets this icon.
    bool changed = d.render(*item);
    d.show();
    // The object id is still 0 when show() found no bus, and then there is nobody to signal.
    if (changed && d.object)
        g_dbus_connection_emit_signal(d.bus, nullptr, kItemPath, "org.kde.StatusNotifierItem", "NewIcon", nullptr, nullptr);
}

bool StatusNotifierItem::isRegistered() const { return impl_->registered; }

}  // namespace ui
