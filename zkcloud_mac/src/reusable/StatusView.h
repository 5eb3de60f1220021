#pragma once

#include "reusable/ColorView.h"

// The status overlay's view: clicks and hovering stop at it, reaching neither the views below nor the
// next responder.
class StatusView : public ColorView {
public:
    static const base::Class& runtimeClass;
    using ColorView::ColorView;

    void mouseDown(const ui::Event& event) override;
    void mouseEntered(const ui::Event& event) override;
};
