#include "utilities/BasicNoVibrantView.h"

#include "ui/GraphicsContext.h"

void BasicNoVibrantView::drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) {
    context.fillRect(dirtyRect, kTextBackgroundColor);
}
