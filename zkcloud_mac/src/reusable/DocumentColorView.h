#pragma once

#include "reusable/ColorView.h"

// A scroll view's document view: always flipped, always covering its clip view and never smaller than its
// initial size where that exceeds the clip view.
class DocumentColorView : public ColorView {
public:
    static const base::Class& runtimeClass;

    // The frame's size is the initial size (zero for an archived instance).
    explicit DocumentColorView(ui::Rect frame = {});
    static std::shared_ptr<DocumentColorView> make(ui::Rect frame = {});

    bool isFlipped() const override { return true; }
    const ui::Rect& originalFrame() const { return originalFrame_; }

    // The requested frame is not applied: the size follows the superview and the initial size.
    void setFrame(const ui::Rect& frame) override;

private:
    ui::Rect originalFrame_;
};
