#pragma once

#include "ui/Rect.h"

// Marks a web view that takes drops (the drag-and-drop web view adopts it); the web views' user-interface
// delegates give every drop action to such a view and none to any other.
class ZKNDragDropWebViewInterface {
public:
    virtual ~ZKNDragDropWebViewInterface() = default;

    // A grid row is being dragged out of the page.
    virtual bool isDragging() const { return false; }
    virtual void setIsDragging(bool dragging) { (void)dragging; }
    // Starts a native drag of what lies under the point (view coordinates).
    virtual void createDragSessionAtPoint(ui::Point point) { (void)point; }
};
