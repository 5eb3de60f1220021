#pragma once

#include <cstdint>

typedef struct _GtkWidget GtkWidget;

namespace ui {

// The X11 window of a realized GtkWindow's surface; 0 on other displays or before it is realized. Apart,
// because Xlib's macros clash with the toolkit's names.
std::uint64_t x11WindowOf(GtkWidget* window);

}  // namespace ui
