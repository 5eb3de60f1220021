#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/Button.h"
#include "ui/Cursor.h"

// A button drawn as a link (#365EBF, pressed #2C4D9C) with its own cursor over it (the arrow unless set).
class ZKNLinkButton : public ui::Button {
public:
    static std::shared_ptr<ZKNLinkButton> make(ui::Rect frame = {});
    using ui::Button::Button;

    void setLinkTitle(const std::string& text);
    void setLinkAltTitle(const std::string& text);
    const std::optional<ui::Cursor>& cursor() const { return cursor_; }
    // Keeps a cursor that differs from the current one and asks for the cursor rectangles again.
    void setCursor(std::optional<ui::Cursor> cursor);
    void resetCursorRects() override;

private:
    std::optional<ui::Cursor> cursor_;
};
