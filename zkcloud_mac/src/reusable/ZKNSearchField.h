#pragma once

#include <memory>

#include "reusable/ZKNResponderDelegate.h"
#include "ui/SearchField.h"

// A search field that tells its delegate when it takes the focus.
class ZKNSearchField : public ui::SearchField {
public:
    using ui::SearchField::SearchField;
    std::shared_ptr<ZKNResponderDelegate> zkDelegate() const { return zkDelegate_.lock(); }
    void setZkDelegate(const std::shared_ptr<ZKNResponderDelegate>& delegate) { zkDelegate_ = delegate; }  // weakly
    // Tells the delegate first, then answers as a search field does.
    bool becomeFirstResponder() override {
        if (auto delegate = zkDelegate()) delegate->didBecomeFirstResponder();
        return ui::SearchField::becomeFirstResponder();
    }

private:
    std::weak_ptr<ZKNResponderDelegate> zkDelegate_;
};
