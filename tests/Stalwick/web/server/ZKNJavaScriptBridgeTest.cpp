/*
 * Checks the script text ZKNJavaScriptBridge builds from a callback path, an index, a status and
 * reply data. A ScriptedPage stands in for the web view and records what it is asked to evaluate,
 * so the tests can compare whole calls, or show that a refused name led to no call. The quoting of
 * reply data is tested directly through scriptStringLiteral.
 */
#include "web/server/ZKNJavaScriptBridge.h"

#include <gtest/gtest.h>

#include "ScriptedPage.h"
#include "Stalwick/utilities/LogCapture.h"
#include "web/server/ZKNWebResponse.h"

namespace {

using zktest::ScriptedPage;

TEST(ZKNJavaScriptBridge, BuildsCallsUnderTheCallbackPath) {
    auto page = std::make_shared<ScriptedPage>();
    page->payload = "payload text";
    ZKNJavaScriptBridge bridge(page, "top.ZKW_EMBEDDED_CALLBACKS");
    EXPECT_EQ(bridge.sendDataCallback("status3"), "payload text");

    ZKNWebResponse response;
    response.setCallbackIndex("status3");
    response.setStatus("error");
    response.setData("no");
    (void)bridge.sendCallbackWithResponse(response);  // the page answers nothing of use
    // Empty data gives a call without an argument, error(), rather than error("").
    response.setData("");
    (void)bridge.sendCallbackWithResponse(response);
    EXPECT_EQ(page->scripts(), (std::vector<std::string>{"top.ZKW_EMBEDDED_CALLBACKS.status3.data();",
                                                        "top.ZKW_EMBEDDED_CALLBACKS.status3.error(\"no\");",
                                                        "top.ZKW_EMBEDDED_CALLBACKS.status3.error();"}));
}

TEST(ZKNJavaScriptBridge, RefusesNamesThatAreNotPlainIdentifiers) {
    zktest::LogCapture log;
    auto page = std::make_shared<ScriptedPage>();
    // Each row spoils one of the three parts and leaves the other two valid, so a missing check on
    // a single part makes its row fail. Empty names and a dot at either end of the path count as
    // bad too.
    struct Case {
        const char* path;
        const char* index;
        const char* status;
    } const cases[] = {
        {"CB", "s1", "success();alert(1)"}, {"CB", "s1;x=1", "success"}, {"CB;x", "s1", "success"},
        {"CB.", "s1", "success"},           {".CB", "s1", "success"},    {"CB", "", "success"},
        {"CB", "s1", ""},
    };
    for (const Case& c : cases) {
        ZKNJavaScriptBridge bridge(page, c.path);
        EXPECT_EQ(bridge.sendCallback(c.index, c.status, "x"), std::nullopt) << c.path << " " << c.index;
    }
    // The page is shared by all rows, so a zero count covers every refused call.
    EXPECT_EQ(page->scriptCount(), 0u);
    EXPECT_NE(log.text().find("Refused a page callback"), std::string::npos);
}

TEST(ZKNJavaScriptBridge, StringLiteralsEscapeWhatWouldEndOrBreakThem) {
    struct Case {
        const char* text;
        const char* literal;
    } const cases[] = {
        {"", R"("")"},
        {"plain text", R"("plain text")"},
        {R"(say "hi")", R"("say \"hi\"")"},
        {"a\\b", R"("a\\b")"},
        {"line\nbreak\r\ttab", R"("line\nbreak\r\ttab")"},
        {"\x01\x7f", R"("\u0001\u007f")"},
        {"x\u2028y\u2029", R"("x\u2028y\u2029")"},
        {"'single' caf\u00e9", "\"'single' caf\u00e9\""},
        {"bad \xff byte", "\"bad \ufffd byte\""},
    };
    for (const Case& c : cases) EXPECT_EQ(ZKNJavaScriptBridge::scriptStringLiteral(c.text), c.literal) << c.text;

    // Between single quotes the single quote is escaped and the double quote is not.
    const Case single[] = {
        {"", "''"},
        {R"(it's "done")", R"('it\'s "done"')"},
        {"a\\b\nc\u2028", R"('a\\b\nc\u2028')"},
    };
    for (const Case& c : single) EXPECT_EQ(ZKNJavaScriptBridge::scriptStringLiteral(c.text, '\''), c.literal) << c.text;
}

}  // namespace
