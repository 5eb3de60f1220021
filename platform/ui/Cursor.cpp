/*
 * Keeps the cursor stack that every Cursor shares, created on first use.
 */
#include "ui/Cursor.h"

namespace ui {

std::vector<Cursor>& Cursor::stack() {
    static std::vector<Cursor> cursors;
    return cursors;
}

}  // namespace ui
