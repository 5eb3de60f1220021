/*
 * Exercises a WebDriver command as a plain value, with no server: how it is created, which URL
 * path it yields, what a copy keeps and how it describes itself. Two tables carry most of the
 * cases, one for the values a factory stores and one for the path built from them. The session id
 * is not a creation value, so the path table sets it on the finished command before reading the
 * path. The copy and description tests then start from a single factory result.
 */
#include "automation/ZKNWebDriverCommand.h"

#include <gtest/gtest.h>

#include "automation/ZKNWebDriverResponse.h"

namespace {

using Command = ZKNWebDriverCommand;
using Opt = std::optional<std::string>;

// One factory call beside the values expected from it. An empty optional means that the command
// must report no value, which differs from an empty text.
struct Creation {
    const char* factory;
    std::shared_ptr<Command> command;
    const char* method;
    Opt name, window, element, last;
    bool hasValues;
};

// The JSON body passed by the POST rows. It is compared by value, so the command may hold it or a
// copy.
const base::Dictionary kValues{{"k", base::Value("v")}};

TEST(ZKNWebDriverCommandTest, FactoriesStoreTheirSixValues) {
    const Creation cases[] = {
        {"get", Command::newGetCommandWithName("title"), "GET", "title", {}, {}, {}, false},
        {"get window", Command::newGetCommandWithNameWindowHandle("size", "w1"), "GET", "size", "w1", {}, {}, false},
        {"get element", Command::newGetCommandWithNameElementId("text", "e1"), "GET", "text", {}, "e1", {}, false},
        {"attribute", Command::newGetElementAttributeCommandWithElementId("e1", "name"), "GET", "attribute", {}, "e1", "name", false},
        {"equals", Command::newGetElementEqualsOtherCommandWithElementId("e1", "e2"), "GET", "equals", {}, "e1", "e2", false},
        {"css", Command::newGetElementCSSPropertyCommandWithElementId("e1", "color"), "GET", "css", {}, "e1", "color", false},
        {"post", Command::newPostCommandWithName("url", kValues), "POST", "url", {}, {}, {}, true},
        {"post window", Command::newPostCommandWithNameWindowHandle("size", "w1", kValues), "POST", "size", "w1", {}, {}, true},
        {"post element", Command::newPostCommandWithNameElementId("click", "e1", kValues), "POST", "click", {}, "e1", {}, true},
        {"delete session", Command::newDeleteSessionCommand(), "DELETE", {}, {}, {}, {}, false},
        {"delete window", Command::newDeleteWindowCommand(), "DELETE", "window", {}, {}, {}, false},
        {"delete cookie", Command::newDeleteCookieCommandWithCookieName("x"), "DELETE", "cookie", {}, {}, "x", false},
        {"local storage", Command::newDeleteLocalStorageCommandWithKey("k"), "DELETE", "local_storage", {}, {}, "key/k", false},
        {"local storage, no key", Command::newDeleteLocalStorageCommandWithKey(std::nullopt), "DELETE", "local_storage", {}, {}, {}, false},
        {"session storage", Command::newDeleteSessionStorageCommandWithKey("k"), "DELETE", "session_storage", {}, {}, "key/k", false},
        {"session storage, no key", Command::newDeleteSessionStorageCommandWithKey(std::nullopt), "DELETE", "session_storage", {}, {}, {}, false},
    };
    for (const auto& c : cases) {
        // Adds the row's label to a failure message, since the expectations below share the same
        // lines for all rows.
        SCOPED_TRACE(c.factory);
        EXPECT_EQ(c.command->HTTPMethod(), c.method);
        EXPECT_EQ(c.command->commandName(), c.name);
        EXPECT_EQ(c.command->windowHandle(), c.window);
        EXPECT_EQ(c.command->elementId(), c.element);
        EXPECT_EQ(c.command->lastPathSegment(), c.last);
        EXPECT_EQ(c.command->jsonValues().has_value(), c.hasValues);
        // The optional is dereferenced only where a body is expected, because reading an empty one
        // is undefined behaviour.
        if (c.hasValues) {
            EXPECT_EQ(*c.command->jsonValues(), kValues);
        }
        // What belongs to sending is still unset after creation. Even a POST row that holds
        // kValues has no jsonData yet.
        EXPECT_FALSE(c.command->sessionId());
        EXPECT_FALSE(c.command->response());
        EXPECT_FALSE(c.command->jsonData());
    }
}

// GET status, POST session and GET sessions have fixed paths that ignore both session and window.
// The method counts as well as the name: GET session and POST status fall through to the session
// form. That form is /session/ and the id, or "unknown" without one, then the window, the element,
// the name and the last segment, leaving out what is unset. With abc, w1, e1, n and l it gives
// /session/abc/window/w1/element/e1/n/l.
TEST(ZKNWebDriverCommandTest, PathFollowsItsRulesInOrder) {
    const struct {
        std::shared_ptr<Command> command;
        Opt session;
        const char* path;
    } cases[] = {
        {Command::newGetCommandWithName("status"), "abc", "/status"},
        {Command::newGetCommandWithNameWindowHandle("status", "w1"), "abc", "/status"},
        {Command::newPostCommandWithName("session", kValues), "abc", "/session"},
        {Command::newGetCommandWithName("sessions"), "abc", "/sessions"},
        {Command::newGetCommandWithName("session"), "abc", "/session/abc/session"},
        {Command::newPostCommandWithName("status", kValues), std::nullopt, "/session/unknown/status"},
        {Command::newGetCommandWithName("window_handles"), std::nullopt, "/session/unknown/window_handles"},
        {Command::newDeleteSessionCommand(), "abc", "/session/abc"},
        {Command::newDeleteCookieCommandWithCookieName("x"), "abc", "/session/abc/cookie/x"},
        {Command::newDeleteLocalStorageCommandWithKey("k"), "abc", "/session/abc/local_storage/key/k"},
        {Command::newDeleteLocalStorageCommandWithKey(std::nullopt), "abc", "/session/abc/local_storage"},
        {Command::newGetElementAttributeCommandWithElementId("e1", "name"), "abc", "/session/abc/element/e1/attribute/name"},
        {Command::newPostCommandWithNameWindowHandle("maximize", "w1", kValues), "abc", "/session/abc/window/w1/maximize"},
        {std::make_shared<Command>("GET", "n", "w1", "e1", "l", std::nullopt), "abc", "/session/abc/window/w1/element/e1/n/l"},
    };
    for (const auto& c : cases) {
        c.command->setSessionId(c.session);
        // Deleting a session has no command name, so the failure text falls back to "-".
        EXPECT_EQ(c.command->path(), c.path) << c.command->HTTPMethod() << " " << c.command->commandName().value_or("-");
    }
}

TEST(ZKNWebDriverCommandTest, ACopyKeepsTheCreationValuesOnly) {
    auto command = Command::newGetElementAttributeCommandWithElementId("e1", "name");
    command->setSessionId("abc");
    // A response without reply, error or body is enough, as the test looks only at whether the
    // copy carries one.
    command->setResponse(std::make_shared<ZKNWebDriverResponse>(nullptr, std::nullopt, std::nullopt));
    // copy() returns a more general type. The cast gives null if the object is not a command, so
    // the assertion must come before the copy is used.
    auto copy = std::dynamic_pointer_cast<Command>(command->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->HTTPMethod(), "GET");
    EXPECT_EQ(copy->commandName(), Opt("attribute"));
    EXPECT_EQ(copy->elementId(), Opt("e1"));
    EXPECT_EQ(copy->lastPathSegment(), Opt("name"));
    // The original has a session id and a response by now, so these two lines show that the copy
    // starts unsent.
    EXPECT_FALSE(copy->sessionId());
    EXPECT_FALSE(copy->response());
}

TEST(ZKNWebDriverCommandTest, DescriptionNamesMethodPathAndBody) {
    auto command = Command::newPostCommandWithName("session", kValues);
    const std::string text = command->description();
    // rfind with position 0 can match only at the start, which makes this a prefix test. The
    // object's address varies from run to run, so the text is checked in two pieces around it.
    EXPECT_EQ(text.rfind("\nZKNWebDriverCommand <0x", 0), 0u) << text;
    EXPECT_NE(text.find("> POST url:<http://session> jsonValues:"), std::string::npos) << text;
}

}  // namespace
