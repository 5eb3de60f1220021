/*
 * Looks up the X11 window id behind a realized GTK window, testing the backend at run time because
 * one GTK build can serve several.
 */
#include "ui/desktop/X11Window.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif

namespace ui {

std::uint64_t x11WindowOf(GtkWidget* window) {
#ifdef GDK_WINDOWING_X11
    if (!window || !gtk_widget_get_realized(window)) return 0;
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
    if (!surface || !GDK_IS_X11_SURFACE(surface)) return 0;
    return gdk_x11_surface_get_xid(surface);
#else
    (void)window;
    return 0;
#endif
}

}  // namespace ui
