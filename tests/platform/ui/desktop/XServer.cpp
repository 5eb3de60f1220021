/*
 * Drives a window from outside over a separate connection, opened in the constructor and closed in
 * the destructor, and reads back what the server holds for it. Input goes in as XTEST events or
 * client messages that the window's own event loop must still process, so a test has to let that
 * loop run before it looks for the effect. Reads such as pixel, screenshot, title and size are
 * round trips and give an empty value when the request fails. Past the constructor the connection
 * is used unchecked, so isOpen() must hold before other calls.
 */
#include "XServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace zktest {
namespace {

// Expects the 0xRRGGBB layout of a 24-bit TrueColor visual: 0x336699 gives r 0x33, g 0x66, b 0x99.
// Bits above the lowest 24 are dropped and alpha is fixed at 255.
ui::RGBA rgba(unsigned long p) {
    return {static_cast<std::uint8_t>((p >> 16) & 0xff), static_cast<std::uint8_t>((p >> 8) & 0xff),
            static_cast<std::uint8_t>(p & 0xff), 255};
}

Display* dpy(void* display) { return static_cast<Display*>(display); }

}  // namespace

// A request on a window that went away meanwhile fails; the test sees it in what follows, not as an exit.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

XServer::XServer() : display_(XOpenDisplay(nullptr)) {
    // Xlib keeps one error handler per process, so this one also serves the other connections in
    // the test binary and stays installed after the destructor.
    if (display_) XSetErrorHandler(&ignoreErrors);
}

XServer::~XServer() {
    if (display_) XCloseDisplay(dpy(display_));
}

void XServer::focus(std::uint64_t window) {
    XSetInputFocus(dpy(display_), window, RevertToParent, CurrentTime);
    // XSync returns once the server has handled the request, so a key pressed next already goes to
    // this window. False keeps the queued events.
    XSync(dpy(display_), False);
}

ui::RGBA XServer::pixel(std::uint64_t window, int x, int y) {
    // The server refuses when the window is not viewable or (x, y) lies outside it; that arrives
    // here as null.
    XImage* image = XGetImage(dpy(display_), window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return {};
    ui::RGBA out = rgba(XGetPixel(image, 0, 0));
    XDestroyImage(image);
    return out;
}

ui::Image XServer::screenshot(std::uint64_t window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(dpy(display_), window, &attributes)) return {};
    // The size was read in an earlier request. If the window shrinks in between, the area no
    // longer fits and the result is an empty image.
    XImage* shot = XGetImage(dpy(display_), window, 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!shot) return {};
    ui::Image image(attributes.width, attributes.height);
    for (int row = 0; row < attributes.height; ++row)
        for (int column = 0; column < attributes.width; ++column) image.setPixel(column, row, rgba(XGetPixel(shot, column, row)));
    XDestroyImage(shot);
    return image;
}

void XServer::pressKey(const std::string& key, std::initializer_list<const char*> held) {
    // A keycode names a physical key, so "A" and "a" give the same one; a capital needs "Shift_L"
    // in held.
    auto code = [&](const char* name) { return XKeysymToKeycode(dpy(display_), XStringToKeysym(name)); };
    for (const char* k : held) XTestFakeKeyEvent(dpy(display_), code(k), True, CurrentTime);
    XTestFakeKeyEvent(dpy(display_), code(key.c_str()), True, CurrentTime);
    XTestFakeKeyEvent(dpy(display_), code(key.c_str()), False, CurrentTime);
    // The held keys go up last, so both the press and the release of key carry them: Control down,
    // r down, r up, Control up. Left out, they would stay down for later input.
    for (const char* k : held) XTestFakeKeyEvent(dpy(display_), code(k), False, CurrentTime);
    XFlush(dpy(display_));
}

void XServer::click(std::uint64_t window, int x, int y) {
    ::Window child;
    int rootX = 0, rootY = 0;
    // XTEST moves the pointer in root coordinates: with the window at (100, 50), its point (5, 5)
    // becomes (105, 55).
    XTranslateCoordinates(dpy(display_), window, DefaultRootWindow(dpy(display_)), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(dpy(display_), -1, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(dpy(display_), 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy(display_), 1, False, CurrentTime);
    XFlush(dpy(display_));
}

std::string XServer::title(std::uint64_t window) {
    Atom utf8 = XInternAtom(dpy(display_), "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string out;
    // The length counts 32-bit units, so at most 4096 bytes of the title are read. A missing
    // property, or one of another type, gives an empty string.
    if (XGetWindowProperty(dpy(display_), window, XInternAtom(dpy(display_), "_NET_WM_NAME", False), 0, 1024, False, utf8,
                           &type, &format, &count, &after, &data) == Success && data) {
        out.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return out;
}

// The answer can also be 0 (None) or 1 (PointerRoot), when no particular window holds the focus.
std::uint64_t XServer::focused() {
    ::Window window = 0;
    int revert = 0;
    XGetInputFocus(dpy(display_), &window, &revert);
    return window;
}

void XServer::resize(std::uint64_t window, int width, int height) {
    XResizeWindow(dpy(display_), window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(dpy(display_));
}

std::pair<int, int> XServer::size(std::uint64_t window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(dpy(display_), window, &attributes)) return {0, 0};
    return {attributes.width, attributes.height};
}

std::vector<std::uint64_t> XServer::mappedTopLevels() {
    ::Window root, parent, *children = nullptr;
    unsigned count = 0;
    std::vector<std::uint64_t> out;
    if (!XQueryTree(dpy(display_), DefaultRootWindow(dpy(display_)), &root, &parent, &children, &count)) return out;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // A child may have been destroyed since the tree was read; its request then fails and it
        // is left out.
        if (XGetWindowAttributes(dpy(display_), children[i], &attributes) && attributes.map_state == IsViewable)
            out.push_back(children[i]);
    }
    if (children) XFree(children);
    return out;
}

void XServer::sendDeleteWindow(std::uint64_t window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(dpy(display_), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy(display_), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window, whatever
    // events it has selected.
    XSendEvent(dpy(display_), window, False, NoEventMask, &event);
    XFlush(dpy(display_));
}

}  // namespace zktest
