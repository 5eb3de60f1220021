#pragma once

#include <memory>

#include "ui/ScrollView.h"

// A scroll view that never scrolls by the wheel: wheel events go on to the next responder (the enclosing
// scroll view). Main thread only.
class ZKNNonScrollingScrollView : public ui::ScrollView {
public:
    static std::shared_ptr<ZKNNonScrollingScrollView> make(ui::Rect frame = {});
    using ui::ScrollView::ScrollView;

    void scrollWheel(const ui::Event& event) override;
};
