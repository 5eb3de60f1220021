/*
 * Checks the script object model from two sides: a small tree of objects is reached through script
 * text and through direct calls, and single values are checked for their text, type and truth. The
 * fixture builds the tree anew for each test, with window as the root where bare names are looked
 * up and the controller at zkw.embeddedController. A raised error comes back as the failed side of
 * a result, and the fixture turns it into text, so one table can hold both answers and errors.
 */
#include "web/ScriptObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace web {
namespace {

class ScriptObjectTest : public ::testing::Test {
protected:
    ScriptObjectTest() {
        auto zkw = ScriptObject::make();
        controller = ScriptObject::make();
        // Joins the arguments as type:text, so a row shows how each literal was parsed as well as
        // its value. For example echo(3, true) gives "number:3,boolean:true", and null gives
        // "object:" because its text is empty.
        controller->defineFunction("echo", [](const std::shared_ptr<ScriptObject>&, const ScriptArguments& arguments) -> ScriptResult {
            std::string joined;
            for (const auto& argument : arguments) joined += (joined.empty() ? "" : ",") + argument.typeOf() + ":" + argument.evaluationText();
            return ScriptValue(joined);
        });
        // Hands back the object the call was made on, which gives the table a call with an object
        // as its result.
        controller->defineFunction("self", [](const std::shared_ptr<ScriptObject>& thisObject, const ScriptArguments&) -> ScriptResult {
            return ScriptValue(thisObject);
        });
        // A getter that raises, so reading the member, asking its typeof and walking a key path
        // through it all have an error to pass on.
        controller->defineGetter("broken", []() -> ScriptResult { return raise("Error: no access"); });
        EXPECT_TRUE(zkw->setValue("embeddedController", ScriptValue(controller)));
        EXPECT_TRUE(window->setValue("zkw", ScriptValue(zkw)));
        EXPECT_TRUE(window->setValue("list", ScriptValue(ScriptObject::makeArray({ScriptValue("a"), ScriptValue(2), ScriptValue::null()}))));
    }
    // Undefined, null and objects all have empty text, so a row that expects "" cannot tell them
    // apart; the typeof rows do that.
    std::string evaluate(std::string_view script) {
        auto result = window->evaluate(script);
        return result ? result->evaluationText() : "raised: " + result.error().message;
    }

    std::shared_ptr<ScriptObject> window = ScriptObject::make();
    std::shared_ptr<ScriptObject> controller;
};

TEST_F(ScriptObjectTest, InterpreterAnswersPathsTypesCallsAndAssignments) {
    // A missing member is just undefined, and only the next step from it raises: zkw.missing gives
    // undefined, zkw.missing.deeper a TypeError that names 'deeper'. A bare name that does not
    // exist raises at once, except under typeof. A failing getter raises even there.
    struct Case {
        const char* script;
        const char* answer;
    } cases[] = {
        {"typeof zkw.embeddedController", "object"},
        {"typeof zkw.embeddedController.echo", "function"},
        {"typeof zkw.missing", "undefined"},
        {"typeof nothingHere", "undefined"},
        {"nothingHere", "raised: ReferenceError: Can't find variable: nothingHere"},
        {"zkw.missing.deeper", "raised: TypeError: undefined is not an object (evaluating 'deeper')"},
        {"zkw.embeddedController.echo('it\\'s', \"q\\\"\", 3, -1.5, true, null, undefined)", "string:it's,string:q\",number:3,number:-1.5,boolean:true,object:,undefined:"},
        {"zkw.embeddedController.echo('a' 'b')", ""},  // two literals in a row: not understood
        {"zkw.embeddedController.echo()", ""},
        {"zkw.embeddedController.self() === 1", ""},  // an operator: not understood, undefined
        {"typeof zkw.embeddedController.self()", "object"},
        {"zkw.embeddedController.broken", "raised: Error: no access"},
        {"typeof zkw.embeddedController.broken", "raised: Error: no access"},
        {"zkw.embeddedController.nope()", "raised: TypeError: nope is not a function"},
        {"list.length", "3"},
        {"list[0]", "a"},
        {"list['1']", "2"},
        {"list[0].length", "1"},
        {"window.zkw.embeddedController.echo(1)", "number:1"},
        {"zkw.flag = 'on'; zkw.flag", "on"},
        {"fresh = 7; fresh", "7"},
        {"'unterminated", "raised: SyntaxError: Unexpected EOF"},
        {"1; 2; 'three';", "three"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(evaluate(c.script), c.answer) << c.script;
}

TEST_F(ScriptObjectTest, MembersKeyPathsIndexesAndRemoval) {
    // Compares pointers, so the key path has to lead to the very object that was stored.
    EXPECT_EQ(window->valueForKeyPath("zkw.embeddedController")->object(), controller);
    // The walk stops at the failing getter: the message is the getter's own, not a complaint about
    // x.
    auto failed = window->valueForKeyPath("zkw.embeddedController.broken.x");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "Error: no access");
    auto list = window->valueForKey("list")->object();
    EXPECT_EQ(list->length(), 3u);
    EXPECT_EQ(list->valueAtIndex(1)->number(), 2);
    // An index past the end is a successful read of undefined, not an error.
    EXPECT_TRUE(list->valueAtIndex(7)->isUndefined());
    // Removal takes away just this one member: list stays as the only key, and the controller,
    // which the fixture also holds, still answers calls.
    EXPECT_TRUE(window->removeKey("zkw"));
    EXPECT_EQ(evaluate("typeof zkw"), "undefined");
    EXPECT_EQ(window->keys(), std::vector<std::string>{"list"});
    EXPECT_EQ(controller->callMethod("echo", {ScriptValue("x")})->string(), "string:x");
    // A plain object has no function to run, so calling it gives a failed result.
    EXPECT_FALSE(ScriptObject::make()->call(nullptr, {}));
}

TEST(ScriptValueTest, EvaluationTextAndTypes) {
    // The text is what an evaluation hands back and the type is what typeof says. Whole numbers
    // lose the decimal point, minus zero loses its sign, and 1e21 is written with an exponent.
    struct Case {
        ScriptValue value;
        const char* text;
        const char* type;
    } cases[] = {
        {ScriptValue(), "", "undefined"},
        {ScriptValue::null(), "", "object"},
        {ScriptValue(true), "true", "boolean"},
        {ScriptValue(3.0), "3", "number"},
        {ScriptValue(-0.0), "0", "number"},
        {ScriptValue(2.5), "2.5", "number"},
        {ScriptValue(1e21), "1e+21", "number"},
        {ScriptValue(std::nan("")), "NaN", "number"},
        {ScriptValue(std::numeric_limits<double>::infinity()), "Infinity", "number"},
        {ScriptValue(""), "", "string"},
        {ScriptValue(ScriptObject::make()), "", "object"},
        {ScriptValue(std::shared_ptr<ScriptObject>()), "", "object"},  // a null object is null
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.evaluationText(), c.text);
        EXPECT_EQ(c.value.typeOf(), c.type);
    }
    EXPECT_FALSE(ScriptValue("").truthy());
    // Any string with characters in it is true, even "0"; only the empty one is false.
    EXPECT_TRUE(ScriptValue("0").truthy());
    EXPECT_FALSE(ScriptValue(std::nan("")).truthy());
    // Native arrays become script arrays with a length, and native integers become script numbers.
    EXPECT_EQ(ScriptValue::fromNative(base::Value(base::Array{base::Value("a")})).object()->length(), 1u);
    EXPECT_EQ(ScriptValue::fromNative(base::Value(std::int64_t{5})).number(), 5);
}

}  // namespace
}  // namespace web
