#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Object.h"
#include "base/Value.h"

// An element found in a web view: its id, how it was located, its locator value and the web view's
// script object for it.
class WebElement : public base::Object {
public:
    // webElementWithId:partialPath:webViewObject: an absent id or path reads as the empty text, an absent
    // object as the null object.
    static std::shared_ptr<WebElement> webElementWithId(std::optional<std::string> elementId,
                                                        std::optional<std::string> partialPath,
                                                        std::shared_ptr<base::Object> webViewObject);
    std::string className() const override { return "WebElement"; }

    const std::string& elementId() const { return elementId_; }
    void setElementId(std::string elementId) { elementId_ = std::move(elementId); }
    const std::optional<std::string>& searchStrategy() const { return searchStrategy_; }
    void setSearchStrategy(std::optional<std::string> strategy) { searchStrategy_ = std::move(strategy); }
    const std::string& value() const { return value_; }
    void setValue(std::string value) { value_ = std::move(value); }
    // The script object, or the null object.
    const base::Value& webViewObject() const { return webViewObject_; }
    void setWebViewObject(base::Value object) { webViewObject_ = std::move(object); }

    bool exists() const { return true; }
    std::string description() const override;

private:
    std::string elementId_;
    std::optional<std::string> searchStrategy_;
    std::string value_;
    base::Value webViewObject_;
};
