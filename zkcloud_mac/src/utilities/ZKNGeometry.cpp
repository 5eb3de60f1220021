#include "utilities/ZKNGeometry.h"

#include <algorithm>
#include <cmath>

ui::Rect RectByCenteringSizeInRect(ui::Size size, ui::Rect rect) {
    double dx = rect.width - size.width;
    double dy = rect.height - size.height;
    if (size.width > 0 && size.height > 0 && (dx < 0 || dy < 0)) {
        const double scale = std::max(rect.height / size.height, rect.width / size.width);
        size.width = std::floor(size.width * scale);
        size.height = std::floor(size.height * scale);
        dx = rect.width - size.width;
        dy = rect.height - size.height;
    }
    ui::Rect result{rect.x, rect.y, size.width, size.height};
    if (dx > 0) result.x += std::floor(dx / 2);
    if (dy > 0) result.y += std::floor(dy / 2);
    return result;
}

std::string ZKNValueOrEmptyString(const std::optional<std::string>& text) {
    return text.value_or(std::string());
}
