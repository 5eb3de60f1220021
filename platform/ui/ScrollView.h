#pragma once

#include <memory>

#include "ui/View.h"

namespace ui {

// The view a scroll view shows its document through; its bounds origin is the scroll position.
class ClipView : public View {
public:
    using View::View;
    std::shared_ptr<View> documentView() const { return subviews().empty() ? nullptr : subviews().front(); }
    // Moves the bounds origin to point (in the document view's coordinates).
    // The document view may adjust the place (adjustScroll).
    void scrollToPoint(Point point) {
        Rect proposed{point.x, point.y, bounds().width, bounds().height};
        if (auto document = documentView()) proposed = document->adjustScroll(proposed);
        setBounds(proposed);
    }
};

// A view that scrolls a document view inside its clip view (the content view), which fills it. Main
// thread only.
class ScrollView : public View {
public:
    static std::shared_ptr<ScrollView> make(Rect frame = {});
    explicit ScrollView(Rect frame = {});

    std::shared_ptr<ClipView> contentView() const { return contentView_; }
    std::shared_ptr<View> documentView() const { return contentView_->documentView(); }
    void setDocumentView(const std::shared_ptr<View>& view);
    // The visible part of the document view, in its coordinates.
    Rect documentVisibleRect() const { return contentView_->bounds(); }
    void setFrame(const Rect& frame) override;
    // Scrolls the document by the event's deltas, kept inside the document.
    void scrollWheel(const Event& event) override;

private:
    std::shared_ptr<ClipView> contentView_;
};

}  // namespace ui
