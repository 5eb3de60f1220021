#include "automation/WebElement.h"

#include "base/Format.h"

std::shared_ptr<WebElement> WebElement::webElementWithId(std::optional<std::string> elementId,
                                                         std::optional<std::string> partialPath,
                                                         std::shared_ptr<base::Object> webViewObject) {
    auto element = std::make_shared<WebElement>();
    element->elementId_ = std::move(elementId).value_or("");
    element->value_ = std::move(partialPath).value_or("");
    element->webViewObject_ = webViewObject ? base::Value(std::move(webViewObject)) : base::Value();
    return element;
}

std::string WebElement::description() const {
    return base::format("WebScriptObject <%p>, elementId:'%@', value:%@, webViewObject:%@", this, elementId_, value_,
                        webViewObject_);
}
