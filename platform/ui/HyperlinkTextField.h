#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/TextField.h"

namespace ui {

class HyperlinkTextField;

// Told of clicks on a hyperlink text field's links.
class HyperlinkTextFieldDelegate {
public:
    virtual ~HyperlinkTextFieldDelegate() = default;
    virtual void hyperlinkTextFieldDidClickLink(HyperlinkTextField& field, const std::string& url) = 0;
};

// A label whose attributed text holds links (runs with a link attribute). A click on a link goes to the
// link delegate; without one the URL is opened (Application::openURL).
class HyperlinkTextField : public TextField {
public:
    static std::shared_ptr<HyperlinkTextField> make(AttributedString text = {}, Rect frame = {});
    using TextField::TextField;

    void setLinkDelegate(const std::shared_ptr<HyperlinkTextFieldDelegate>& delegate) { linkDelegate_ = delegate; }
    std::shared_ptr<HyperlinkTextFieldDelegate> linkDelegate() const { return linkDelegate_.lock(); }
    // The links in text order.
    std::vector<std::string> links() const;
    // A click on the link with this URL; false when the text holds no such link.
    bool clickLink(const std::string& url);
    std::string describe() const override;

private:
    std::weak_ptr<HyperlinkTextFieldDelegate> linkDelegate_;
};

}  // namespace ui
