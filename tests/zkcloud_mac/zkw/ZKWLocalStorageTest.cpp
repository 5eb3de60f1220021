/*
 * Exercises the store behind the pages' localStorage, which keeps an ordered list of keys and
 * their values for each origin and writes them to an encrypted archive. Most tests talk to the
 * shared controller directly and then drop and recreate it to see what reached the file. The last
 * two come from the page's side: one calls the storage object from a top page and its frame, the
 * other inspects the script that redirects window.localStorage. Tests that plant their own file
 * must clear the shared instance first, because the file is read when the instance is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/ZKPAppContext.h"
#include "base/Archiver.h"
#include "base/Files.h"
#include "base/Unarchiver.h"
#include "login/SecurityUtil.h"
#include "webDelegatesTestSupport.h"
#include "zkw/ZKWLocalStorage.h"
#include "zkw/ZKWLocalStorageArchive.h"
#include "zkw/ZKWLocalStorageController.h"

namespace zkwtest {
namespace {

// Two origins let a test show that a change to one leaves the other's entries alone.
constexpr const char* kOrigin = "https://app.zelkara-online.example";
constexpr const char* kOther = "https://other.zelkara-online.example";

using PageValue = ZKWLocalStorageController::PageValue;
PageValue text(const char* value) { return base::Value(value); }

class ZKWLocalStorageTest : public WebDelegatesTest {
protected:
    static std::shared_ptr<ZKWLocalStorageController> store() { return ZKWLocalStorageController::sharedInstance(); }
    // A fresh process: the store as read from the file.
    static std::shared_ptr<ZKWLocalStorageController> relaunched() {
        // Dropping the shared instance makes the next request build a new one. A pointer taken
        // earlier still holds the old instance, so checks on what was saved must use the returned
        // one.
        ZKWLocalStorageController::cleanup();
        return store();
    }
    // The optional path is dereferenced unchecked, so callers need a test environment in which the
    // archive has a location.
    static std::string path() { return *store()->archivePath(); }
};

TEST_F(ZKWLocalStorageTest, KeysKeepTheOrderTheyWereFirstSetIn) {
    auto s = store();
    s->setItem(text("b"), text("1"), kOrigin);
    s->setItem(text("a"), text("2"), kOrigin);
    // Setting "b" again replaces its value but not its place: the keys stay b, a, and "b" now
    // reads "3".
    s->setItem(text("b"), text("3"), kOrigin);
    EXPECT_EQ(s->allKeysForOrigin(kOrigin), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(s->keyWithIndex(base::Value(0), kOrigin), base::Value("b"));
    EXPECT_EQ(s->getItem(text("b"), kOrigin), base::Value("3"));
    EXPECT_EQ(s->debugDescriptionForOrigin(kOrigin), "key:b value:3\nkey:a value:2\n");
    // A removal has to take the key out of the ordered list as well as drop its value; otherwise
    // the key list and the length would still count it.
    s->removeItem(text("b"), kOrigin);
    EXPECT_EQ(s->allKeysForOrigin(kOrigin), std::vector<std::string>{"a"});
    EXPECT_EQ(s->lengthForOrigin(kOrigin), 1);
}

TEST_F(ZKWLocalStorageTest, PageValuesThatAreNoTextOrNumber) {
    auto s = store();
    // Numbers are kept as text, so the key 7 and the key "7" name the same entry, and the value 42
    // comes back as "42".
    s->setItem(base::Value(7), base::Value(42), kOrigin);
    EXPECT_EQ(s->getItem(text("7"), kOrigin), base::Value("42"));
    EXPECT_EQ(s->getItem(base::Value(7), kOrigin), base::Value("42"));
    // An absent value, a null and a dictionary are refused both as key and as value. Neither call
    // stores anything, so "7" remains the sole key afterwards.
    for (const PageValue& refused : {PageValue(), PageValue(base::Value()), PageValue(base::Value(base::Dictionary()))}) {
        s->setItem(text("k"), refused, kOrigin);
        s->setItem(refused, text("v"), kOrigin);
        EXPECT_TRUE(s->getItem(refused, kOrigin).isNull());
        s->removeItem(refused, kOrigin);
    }
    EXPECT_EQ(s->allKeysForOrigin(kOrigin), std::vector<std::string>{"7"});
    EXPECT_TRUE(s->getItem(text("k"), kOrigin).isNull());
    // With one key stored, only position 0 exists: 1 is past the end and -1 before the start. The
    // text "0" is not converted to a number here, and an absent position gives null too.
    for (const PageValue& position : {PageValue(base::Value(1)), PageValue(base::Value(-1)), PageValue(text("0")), PageValue()})
        EXPECT_TRUE(s->keyWithIndex(position, kOrigin).isNull());
}

TEST_F(ZKWLocalStorageTest, ClearOfOneOriginLeavesTheOthers) {
    auto s = store();
    s->setItem(text("k"), text("mine"), kOrigin);
    s->setItem(text("k"), text("theirs"), kOther);
    s->clearStorageForOrigin(kOrigin);
    EXPECT_EQ(s->lengthForOrigin(kOrigin), 0);
    EXPECT_EQ(s->getItem(text("k"), kOther), base::Value("theirs"));
    auto again = relaunched();
    EXPECT_EQ(again->getItem(text("k"), kOther), base::Value("theirs"));
    // Clearing removes the origin's entry altogether; an empty entry left in the archive would
    // fail here.
    EXPECT_FALSE(again->persistentStorage().contains(kOrigin));
}

TEST_F(ZKWLocalStorageTest, EveryChangeIsOnDiskEncryptedWithoutTermination) {
    auto s = store();
    s->setItem(text("a"), text("1"), kOrigin);
    s->setItem(text("b"), text("2"), kOrigin);
    // The last change is a removal, so the file is right only if removals are written as promptly
    // as additions.
    s->removeItem(text("a"), kOrigin);
    // A crash: no termination write.
    auto bytes = base::Files::readFile(path());
    // The bytes are read before the store is recreated, so they show what the changes themselves
    // wrote.
    ASSERT_TRUE(bytes);
    EXPECT_FALSE(base::Unarchiver::unarchivedObject(*bytes));  // not in the clear
    ASSERT_TRUE(SecurityUtil::decryptFromFile(path()));
    auto again = relaunched();
    EXPECT_EQ(again->allKeysForOrigin(kOrigin), std::vector<std::string>{"b"});
    EXPECT_EQ(again->getItem(text("b"), kOrigin), base::Value("2"));
}

TEST_F(ZKWLocalStorageTest, AnEarlierBuildsPlainArchiveIsReadAndTheNextWriteEncrypts) {
    // Each origin's entry holds an array for the order and a dictionary for the values. The array
    // says z, y, against alphabetical order, so the result shows that the order comes from the
    // array.
    base::Dictionary entry{{"originOrderedKeys", base::Value(base::Array{base::Value("z"), base::Value("y")})},
                           {"originLocalStorage", base::Value(base::Dictionary{{"y", base::Value("2")}, {"z", base::Value("1")}})}};
    auto record = std::make_shared<ZKWLocalStorageArchive>(base::Dictionary{{kOrigin, base::Value(entry)}});
    // The instance is dropped before the file is planted; one that already existed would not read
    // it.
    ZKWLocalStorageController::cleanup();
    auto folder = ZKPAppContext::applicationSupportDirectory();
    ASSERT_TRUE(folder);
    ASSERT_TRUE(base::Files::createDirectory(*folder));
    const std::string file = *folder + "/localStorage.archive";
    ASSERT_TRUE(base::Archiver::archiveRootObjectToFile(base::Value(std::static_pointer_cast<base::Object>(record)), file));
    auto s = store();
    EXPECT_EQ(s->allKeysForOrigin(kOrigin), (std::vector<std::string>{"z", "y"}));
    EXPECT_EQ(s->getItem(text("y"), kOrigin), base::Value("2"));
    s->setItem(text("x"), text("3"), kOrigin);
    auto bytes = base::Files::readFile(file);
    ASSERT_TRUE(bytes);
    EXPECT_FALSE(base::Unarchiver::unarchivedObject(*bytes));
    // The rewritten file must still carry the two entries it was read with, followed by the new
    // key: z, y, x.
    EXPECT_EQ(relaunched()->allKeysForOrigin(kOrigin), (std::vector<std::string>{"z", "y", "x"}));
}

TEST_F(ZKWLocalStorageTest, AnUnreadableArchiveLeavesAnEmptyStoreThatTheFirstChangeOverwrites) {
    ZKWLocalStorageController::cleanup();
    auto folder = ZKPAppContext::applicationSupportDirectory();
    ASSERT_TRUE(folder && base::Files::createDirectory(*folder));
    const std::string file = *folder + "/localStorage.archive";
    // These bytes are no archive in either form, so loading has to end in an empty store and not
    // in a failure that blocks later writes.
    ASSERT_TRUE(base::Files::writeAtomically(file, base::Data::fromString("garbage")));
    auto s = store();
    EXPECT_TRUE(s->persistentStorage().empty());
    s->setItem(text("k"), text("v"), kOrigin);
    EXPECT_EQ(relaunched()->getItem(text("k"), kOrigin), base::Value("v"));
}

TEST_F(ZKWLocalStorageTest, PagesUseTheTopPagesOriginThroughTheirStorageObject) {
    // The page holds a frame named "own"; both get a storage object, and the calls below alternate
    // between them.
    auto container = loaded("/app/framed-own");
    auto top = page();
    auto child = page("own");
    ASSERT_TRUE(top && child);
    (void)storage(*child, "setItem", {"b", "from child"});
    (void)storage(*top, "setItem", {"a", 5});
    (void)storage(*top, "setItem", {"b", "from top"});
    (void)storage(*top, "setItem", {"c", web::ScriptValue::null()});
    (void)storage(*top, "setItem", {"d"});
    // Five calls leave two keys. The child creates "b", the top page adds "a" and then overwrites
    // "b", while the null value for "c" and the missing one for "d" store nothing.
    EXPECT_EQ(storage(*top, "length"), web::ScriptValue(2));
    // The child's "b" came first and kept its place when the top page overwrote it.
    EXPECT_EQ(storage(*child, "key", {0}), web::ScriptValue("b"));
    EXPECT_EQ(storage(*child, "getItem", {"a"}), web::ScriptValue("5"));
    EXPECT_EQ(storage(*top, "getItem", {"b"}), web::ScriptValue("from top"));
    EXPECT_EQ(storage(*top, "getItem", {"c"}), web::ScriptValue::null());
    // Both frames wrote under the top page's origin, so the controller has a single list for them.
    EXPECT_EQ(store()->allKeysForOrigin(kOrigin), (std::vector<std::string>{"b", "a"}));
    (void)storage(*child, "clear");
    EXPECT_EQ(storage(*top, "length"), web::ScriptValue(0));
}

TEST_F(ZKWLocalStorageTest, MakingTheObjectRewiresThePagesOwnStorage) {
    // This window has no page behind it; the evaluator only collects the scripts it is given, so
    // the wiring can be read as text.
    auto window = web::ScriptObject::make();
    std::vector<std::string> evaluated;
    window->setEvaluator([&](web::ScriptObject&, std::string_view script) -> web::ScriptResult {
        evaluated.emplace_back(script);
        return web::ScriptValue();
    });
    auto made = ZKWLocalStorage::make(window, nullptr, nullptr);
    ASSERT_EQ(evaluated.size(), 1u);
    // Every one of the six members must be assigned as a function, length included, which is why
    // the pages' storage calls above invoke it like the others.
    for (const char* member : {"length", "key", "getItem", "setItem", "removeItem", "clear"})
        EXPECT_NE(evaluated[0].find(std::string("window.localStorage.") + member + " = function("), std::string::npos) << member;
    // Without a window or view: the origin is missing.
    EXPECT_EQ(ZKWLocalStorage::make(nullptr, nullptr, nullptr)->origin(), "nil_origin");
}

}  // namespace
}  // namespace zkwtest
