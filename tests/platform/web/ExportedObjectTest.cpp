/*
 * Checks what page script can reach of a native object. MacApp defines more operations and keys
 * than its exclusion methods let through, and the fixture places it in a script window as
 * ZKWMacApp. The tests then reach it by evaluating script, through callMethod and through invoke,
 * and read what its handlers recorded.
 */
#include "web/ExportedObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "web/ScriptObject.h"

namespace web {
namespace {

// A native object with more operations and keys than it exports.
class MacApp : public ExportedObject {
public:
    // One entry for each quit call, holding the arguments as they arrived after conversion.
    std::vector<Arguments> quits;
    int signOuts = 0;
    std::shared_ptr<ExportedObject> storage;

    MacApp() {
        // The handlers capture this, so they act on the object that defined them; a copy of it
        // would still count on the original.
        defineOperation("signOut", [this](const Arguments&) -> std::optional<base::Value> {
            ++signOuts;
            return std::nullopt;
        });
        defineOperation("quit:", [this](const Arguments& arguments) -> std::optional<base::Value> {
            quits.push_back(arguments);
            return std::nullopt;
        });
        defineOperation("isWindowDetached", [](const Arguments&) -> std::optional<base::Value> { return base::Value(false); });
        // Defined on purpose but left out of the allow-list below. If any route reaches it, the
        // test fails even when the returned value looks right.
        defineOperation("handleViewRequest", [](const Arguments&) -> std::optional<base::Value> {
            ADD_FAILURE() << "an operation outside the allow-list ran";
            return std::nullopt;
        });
        // The storage is read each time the key is asked for, not here, so the fixture can set it
        // after construction.
        defineKey("localStorage", [this] { return base::Value(std::static_pointer_cast<base::Object>(storage)); });
        defineKey("secret", [] { return base::Value("token"); });
    }

    std::string className() const override { return "ZKWWebScriptingDelegate"; }
    // Compares native selectors, colon included: "quit:", not the script name "quit". An operation
    // added later stays hidden until it is listed here.
    bool isSelectorExcludedFromWebScript(std::string_view selector) const override {
        return selector != "signOut" && selector != "quit:" && selector != "isWindowDetached";
    }
    // No value means the default name applies; without this entry "quit:" would appear to script
    // as quit_.
    std::optional<std::string> webScriptNameForSelector(std::string_view selector) const override {
        if (selector == "quit:") return "quit";
        return std::nullopt;
    }
    bool isKeyExcludedFromWebScript(std::string_view key) const override { return key != "localStorage"; }
};

// A second exported object, handed out by MacApp's localStorage key, to show that an object
// returned from a key is callable from script in turn.
class Storage : public ExportedObject {
public:
    Storage() {
        defineOperation("length", [](const Arguments&) -> std::optional<base::Value> { return base::Value(std::int64_t{2}); });
    }
    std::string className() const override { return "ZKWLocalStorage"; }
    bool isSelectorExcludedFromWebScript(std::string_view selector) const override { return selector != "length"; }
};

class ExportedObjectTest : public ::testing::Test {
protected:
    ExportedObjectTest() {
        app->storage = std::make_shared<Storage>();
        // A constructor cannot use the ASSERT macros, because they return from the function.
        EXPECT_TRUE(window->setValue("ZKWMacApp", ScriptValue::native(app)));
    }
    // Folds the result and a raised error into one string, so that a table can compare either. An
    // undefined result reads as an empty text.
    std::string evaluate(std::string_view script) {
        auto result = window->evaluate(script);
        return result ? result->evaluationText() : "raised: " + result.error().message;
    }

    std::shared_ptr<MacApp> app = std::make_shared<MacApp>();
    std::shared_ptr<ScriptObject> window = ScriptObject::make();
};

TEST_F(ExportedObjectTest, PageSeesOnlyTheAllowListUnderItsScriptNames) {
    struct Case {
        const char* script;
        const char* answer;
    } cases[] = {
        {"typeof ZKWMacApp", "object"},
        {"typeof ZKWMacApp.signOut", "function"},
        {"typeof ZKWMacApp.quit", "function"},
        {"typeof ZKWMacApp.quit_", "undefined"},  // renamed: the default name is gone
        {"typeof ZKWMacApp.handleViewRequest", "undefined"},
        {"typeof ZKWMacApp.secret", "undefined"},
        {"ZKWMacApp.secret", ""},
        {"typeof ZKWMacApp.localStorage", "object"},
        {"ZKWMacApp.localStorage.length()", "2"},
        {"ZKWMacApp.isWindowDetached()", "false"},
    };
    for (const auto& c : cases) EXPECT_EQ(evaluate(c.script), c.answer) << c.script;
    // Unwrapping gives back the very same native object; a plain script object has none, hence
    // null.
    EXPECT_EQ(window->valueForKey("ZKWMacApp")->nativeObject(), app);
    EXPECT_EQ(ScriptValue(ScriptObject::make()).nativeObject(), nullptr);
    // Keys come first, then the operations in the order they were defined, each under its script
    // name.
    EXPECT_EQ(app->scriptNames(), (std::vector<std::string>{"localStorage", "signOut", "quit", "isWindowDetached"}));
}

TEST_F(ExportedObjectTest, OperationOutsideTheAllowListIsRefused) {
    // An excluded operation looks to the page as if it did not exist: the error is the usual one
    // for calling something that is no function.
    EXPECT_EQ(evaluate("ZKWMacApp.handleViewRequest()"), "raised: TypeError: handleViewRequest is not a function");
    auto object = window->valueForKey("ZKWMacApp")->object();
    auto called = object->callMethod("handleViewRequest", {});
    ASSERT_FALSE(called);
    EXPECT_EQ(called.error().message, "TypeError: handleViewRequest is not a function");
    // Nor can the page replace or remove what is exported.
    EXPECT_TRUE(object->setValue("signOut", ScriptValue("x")));
    // The assignment reported success but changed nothing; the exported operation still stands.
    EXPECT_EQ(evaluate("typeof ZKWMacApp.signOut"), "function");
    // The object itself refuses too, even when called without going through script.
    EXPECT_EQ(app->invoke("handleViewRequest", {}), std::nullopt);

    EXPECT_EQ(evaluate("ZKWMacApp.signOut()"), "");
    EXPECT_EQ(app->signOuts, 1);
}

TEST_F(ExportedObjectTest, ArgumentsArriveInThePlatformsConversion) {
    auto pageObject = ScriptObject::make();
    auto object = window->valueForKey("ZKWMacApp")->object();
    ASSERT_TRUE(object->callMethod("quit", {ScriptValue(true), ScriptValue(false), ScriptValue(42), ScriptValue(2.5), ScriptValue("text"),
                                            ScriptValue::null(), ScriptValue(), ScriptValue(pageObject),
                                            *window->valueForKey("ZKWMacApp")}));
    ASSERT_EQ(app->quits.size(), 1u);
    const auto& arguments = app->quits[0];
    ASSERT_EQ(arguments.size(), 9u);
    EXPECT_EQ(arguments[0], base::Value(std::int64_t{1}));  // booleans become numbers
    EXPECT_EQ(arguments[1], base::Value(std::int64_t{0}));
    EXPECT_EQ(arguments[2], base::Value(std::int64_t{42}));
    EXPECT_EQ(arguments[3], base::Value(2.5));
    EXPECT_EQ(arguments[4], base::Value("text"));
    // null arrives as a value that is null, but the undefined after it as no value at all, so a
    // handler has to test for both.
    ASSERT_TRUE(arguments[5]);
    EXPECT_TRUE(arguments[5]->isNull());
    EXPECT_FALSE(arguments[6]);  // undefined is missing
    // A page's own object arrives as the same ScriptObject, not as a copy or a converted
    // dictionary.
    EXPECT_EQ(arguments[7]->asObjectOf<ScriptObject>(), pageObject);
    EXPECT_EQ(arguments[8]->asObjectOf<MacApp>(), app);  // an exported object comes back as itself

    // Through the interpreter: literals of the page.
    ASSERT_EQ(evaluate("ZKWMacApp.quit(true, 'x')"), "");
    ASSERT_EQ(app->quits.size(), 2u);
    EXPECT_EQ(app->quits[1][0], base::Value(std::int64_t{1}));
    // A boolean has become the number 1, yet boolValue still reads it as true.
    EXPECT_TRUE(app->quits[1][0]->boolValue());
}

TEST(ExportedObjectNamingTest, DefaultScriptNamesFollowThePlatformsRule) {
    EXPECT_EQ(ExportedObject::defaultScriptName("openNewWindow:"), "openNewWindow_");
    EXPECT_EQ(ExportedObject::defaultScriptName("setItem:withValue:"), "setItem_withValue_");
    // A colon becomes an underscore, so a real underscore has to become a dollar sign; otherwise
    // "do_it" and "do:it" would share one name.
    EXPECT_EQ(ExportedObject::defaultScriptName("do_it"), "do$it");
}

}  // namespace
}  // namespace web
