#include "automation/WebElement.h"

#include <gtest/gtest.h>

namespace {

class ScriptObject : public base::Object {
public:
    std::string className() const override { return "ScriptObject"; }
    std::string description() const override { return "script object"; }
};

TEST(WebElementTest, AbsentPartsReadAsEmptyTextsAndTheNullObject) {
    auto element = WebElement::webElementWithId(std::nullopt, std::nullopt, nullptr);
    EXPECT_EQ(element->elementId(), "");
    EXPECT_EQ(element->value(), "");
    EXPECT_TRUE(element->webViewObject().isNull());
    EXPECT_FALSE(element->searchStrategy());
    EXPECT_TRUE(element->exists());
}

TEST(WebElementTest, KeepsWhatItIsGivenAndDescribesIt) {
    auto object = std::make_shared<ScriptObject>();
    auto element = WebElement::webElementWithId("e1", "//a", object);
    EXPECT_EQ(element->elementId(), "e1");
    EXPECT_EQ(element->value(), "//a");
    EXPECT_EQ(element->webViewObject().asObject(), object);
    EXPECT_FALSE(element->searchStrategy());
    const std::string text = element->description();
    EXPECT_EQ(text.rfind("WebScriptObject <0x", 0), 0u) << text;
    EXPECT_NE(text.find(">, elementId:'e1', value://a, webViewObject:script object"), std::string::npos) << text;
}

}  // namespace
