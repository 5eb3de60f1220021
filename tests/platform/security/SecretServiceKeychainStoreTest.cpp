/*
 * Checks the store that keeps items in a running Secret Service: what other clients see of them,
 * how items move there from a keychain file, and what calls answer when the keyring is locked or
 * the service is gone. Tests clear the service with zktest::emptySecretServiceStore, then look at
 * the result through a second store, the file itself or the secret-tool program. The move runs
 * inside a store's first call, not its constructor. One test runs this same binary again as a
 * child and kills it halfway through a move.
 */
#include "security/SecretServiceKeychainStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "security/FileKeychainStore.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "support/TestHome.h"
#include "TestKeyring.h"

// Passed to both spawns, so a child sees the variables a test has just set with setenv, such as
// ZK_TEST_MOVE_FOLDER.
extern char** environ;

namespace {

using namespace security;

KeychainItem generic(std::string service, std::string account, std::string data) {
    KeychainItem item;
    item.service = std::move(service);
    item.account = std::move(account);
    item.label = item.service;
    item.data = base::Data::fromString(data);
    return item;
}

// A query covers one item class, so this asks three times and joins the answers, generic passwords
// first. A class with no items answers with an error, which adds nothing.
std::vector<KeychainItem> everything(Keychain& k) {
    std::vector<KeychainItem> all;
    for (ItemClass c : {ItemClass::GenericPassword, ItemClass::InternetPassword, ItemClass::SymmetricKey}) {
        KeychainQuery q;
        q.itemClass = c;
        q.matchLimit = MatchLimit::All;
        if (auto found = k.findItems(q, true)) all.insert(all.end(), found->begin(), found->end());
    }
    return all;
}

// The items of a file store, read without moving anything.
std::vector<KeychainItem> fileItems(FileKeychainStore& file) {
    std::vector<KeychainItem> items;
    EXPECT_EQ(file.transact([&](std::vector<KeychainItem>& stored) {
        items = stored;
        return false;
    }), kStatusSuccess);
    return items;
}

// Output of a program run without a shell.
std::string run(std::vector<std::string> argv) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return "pipe failed";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pipe's own descriptors close on exec, but the copy made as descriptor 1 does not carry
    // that flag, so the child keeps its standard output and no other end of the pipe.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The parent's write end is closed above; while it was open, read would not report the end of
    // the output. Reading to the end before waitpid also keeps a child with more output than the
    // pipe holds from blocking forever.
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    ::close(out[0]);
    // There is no child to wait for when the spawn fails. The text differs from an empty answer,
    // which one test expects from a lookup that finds nothing.
    if (spawned != 0) return "spawn failed";
    int status;
    ::waitpid(pid, &status, 0);
    return text;
}

class SecretServiceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!zktest::keyringAbsence().empty()) GTEST_SKIP() << "no Secret Service: " << zktest::keyringAbsence();
        folder = zktest::testHome() + "/Keychains";
    }
    std::string folder;
};

TEST_F(SecretServiceStoreTest, ItemsAreServiceItemsWithEveryAttribute) {
    Keychain k(zktest::emptySecretServiceStore());
    KeychainItem web;
    web.itemClass = ItemClass::InternetPassword;
    web.server = "h.example";
    web.protocol = "htps";
    web.account = "ann";
    web.label = "Web";
    web.accessGroup = "group";
    web.accessible = "after-first-unlock";
    // The length is given because the literal has a zero byte in the middle: b, i, n, 0, a, r, y
    // and 0xff make 8 bytes. Without it the string would end after "bin".
    web.data = base::Data(std::string("bin\0ary\xff", 8).data(), 8);
    // z goes in before a, with an item of another class between them, so the later check for z
    // then a proves insertion order, not sorting by account.
    ASSERT_TRUE(k.add(generic("S", "z", "last")));
    ASSERT_TRUE(k.add(web));
    ASSERT_TRUE(k.add(generic("S", "a", "first-value")));
    ASSERT_TRUE(k.symmetricKey("Zelkara", "Zelkara"));

    // A second store, on a connection of its own, reads back every attribute, date and byte, in order.
    Keychain again(std::make_shared<SecretServiceKeychainStore>());
    KeychainQuery generics;
    generics.matchLimit = MatchLimit::All;
    auto found = again.findItems(generics, true);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 2u);
    EXPECT_EQ((*found)[0].account, "z");
    EXPECT_EQ((*found)[1].account, "a");
    EXPECT_EQ((*found)[1], *k.findItems(KeychainQuery::genericPassword("S", "a"), true)->begin());
    auto webAgain = again.findItems(KeychainQuery::internetPassword("h.example", "ann"), true);
    ASSERT_TRUE(webAgain);
    KeychainItem expected = web;
    expected.creationDate = webAgain->front().creationDate;
    expected.modificationDate = webAgain->front().modificationDate;
    EXPECT_EQ(webAgain->front(), expected);
    EXPECT_GT(expected.creationDate.timeIntervalSince1970(), 1.6e9);

    // Seen by another client of the service: attributes under our schema, the secret as the item's data.
    EXPECT_EQ(run({"secret-tool", "lookup", "xdg:schema", std::string(kSecretServiceSchema), "class",
                   "generic-password", "service", "S", "account", "a"}),
              "first-value");
    // An update keeps the item's place and creation date.
    KeychainChanges changes;
    changes.account = "b";
    changes.data = base::Data::fromString("changed");
    ASSERT_TRUE(k.update(KeychainQuery::genericPassword("S", "z"), changes));
    found = again.findItems(generics, true);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 2u);
    EXPECT_EQ((*found)[0].account, "b");
    EXPECT_EQ((*found)[0].data.toString(), "changed");
    EXPECT_LE((*found)[0].creationDate, (*found)[0].modificationDate);
    // A lookup by the old account prints nothing, so the update replaced the attributes and left
    // no second item under z.
    EXPECT_EQ(run({"secret-tool", "lookup", "class", "generic-password", "service", "S", "account", "z"}), "");
}

TEST_F(SecretServiceStoreTest, TheDefaultKeychainChoosesTheServiceAndMovesTheFileThere) {
    FileKeychainStore file(FileKeychainStore::defaultFolder());
    ASSERT_TRUE(Keychain(std::make_shared<FileKeychainStore>(file.folder())).add(generic("KeyChain", "pinHash", "h")));
    (void)zktest::emptySecretServiceStore();

    // Null asks for the usual choice, which is the service when the session offers one. The file
    // has to be filled and the service emptied before this, as using the default keychain moves
    // the item across.
    Keychain::setDefaultStore(nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<SecretServiceKeychainStore>(Keychain::defaultKeychain().store()));
    EXPECT_EQ(Keychain::defaultKeychain().findData(KeychainQuery::genericPassword("KeyChain", "pinHash"))->toString(),
              "h");
    EXPECT_TRUE(fileItems(file).empty());
    Keychain::setDefaultStore(std::make_shared<MemoryKeychainStore>());
}

TEST_F(SecretServiceStoreTest, MoveCopiesChecksThenEmptiesTheFileAndKeepsWhatWouldCollide) {
    auto file = std::make_shared<FileKeychainStore>(folder);
    Keychain fileKeychain(file);
    ASSERT_TRUE(fileKeychain.add(generic("KeyChain", "https://h/token", "token-secret-1")));
    ASSERT_TRUE(fileKeychain.add(generic("Zelkara", "ann", "password-secret-2")));
    ASSERT_TRUE(fileKeychain.add(generic("KeyChain", "pinHash", "pin-secret-3")));
    // The service already holds the PIN hash with other contents: that one stays in the file.
    Keychain(zktest::emptySecretServiceStore()).add(generic("KeyChain", "pinHash", "service-secret-4")).value();

    // Capture has to start before the first findData, since that call does the move and logs it.
    // Two of the three items move; pinHash exists in the service with other contents, so both
    // versions stay where they are.
    testing::internal::CaptureStderr();
    Keychain k(std::make_shared<SecretServiceKeychainStore>(file));
    auto token = k.findData(KeychainQuery::genericPassword("KeyChain", "https://h/token"));
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(token);
    EXPECT_EQ(token->toString(), "token-secret-1");
    EXPECT_EQ(k.findData(KeychainQuery::genericPassword("Zelkara", "ann"))->toString(), "password-secret-2");
    EXPECT_EQ(k.findData(KeychainQuery::genericPassword("KeyChain", "pinHash"))->toString(), "service-secret-4");
    auto left = fileItems(*file);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].data.toString(), "pin-secret-3");
    EXPECT_EQ(log,
              "Keychain: 2 item(s) moved from the keychain file to the Secret Service\n"
              "Keychain: 1 item(s) left in the keychain file: the Secret Service holds other contents under "
              "their names\n");
    for (const char* secret : {"secret-1", "secret-2", "secret-3", "secret-4"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    EXPECT_EQ(everything(k).size(), 3u);
}

// The child of MoveSurvivesAKillBetweenCopyAndRemoval: moves the file in ZK_TEST_MOVE_FOLDER, says so on
// descriptor 3 once the copies are checked, and waits there to be killed.
TEST(SecretServiceMoveChild, DISABLED_CopiesThenWaits) {
    const char* folder = std::getenv("ZK_TEST_MOVE_FOLDER");
    ASSERT_TRUE(folder);
    auto store = std::make_shared<SecretServiceKeychainStore>(std::make_shared<FileKeychainStore>(folder));
    // The hook runs after the copies are checked and before the file is emptied, so blocking in it
    // holds the store in exactly that state. It can be set after construction because the move
    // waits for the first call. pause returns after a handled signal, hence the loop.
    store->setAfterMoveCopyForTesting([] {
        const char copied = 'c';
        (void)::write(3, &copied, 1);  // the parent reads it or the test fails there
        for (;;) ::pause();
    });
    (void)Keychain(store).findData(KeychainQuery::genericPassword("S", "a"));  // never returns
}

TEST_F(SecretServiceStoreTest, MoveSurvivesAKillBetweenCopyAndRemoval) {
    auto file = std::make_shared<FileKeychainStore>(folder);
    Keychain fileKeychain(file);
    for (const char* account : {"a", "b", "c"}) ASSERT_TRUE(fileKeychain.add(generic("S", account, account)));
    const auto before = fileItems(*file);
    (void)zktest::emptySecretServiceStore();

    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 3);
    std::string self = "/proc/self/exe", filter = "--gtest_filter=SecretServiceMoveChild.DISABLED_CopiesThenWaits",
                disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
    // The child gets the environment as it stands at the spawn, so both variables are set before
    // it and put back right after, ahead of the assertion that could end the test.
    setenv("ZK_TEST_MOVE_FOLDER", folder.c_str(), 1);
    const std::string tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    setenv("TMPDIR", zktest::testHome().c_str(), 1);  // the killed child's own home goes with this test's
    pid_t child;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
    unsetenv("ZK_TEST_MOVE_FOLDER");
    if (tmp.empty()) unsetenv("TMPDIR"); else setenv("TMPDIR", tmp.c_str(), 1);
    ASSERT_EQ(spawned, 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    // read waits for the child's byte. Because the parent's write end is closed, a child that dies
    // early makes read return 0 instead of hanging.
    char said = 0;
    const ssize_t n = ::read(pipe[0], &said, 1);
    ::close(pipe[0]);
    ::kill(child, SIGKILL);
    // The child is killed and reaped before its byte is judged, so a failed check of that byte
    // leaves no process behind.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(n, 1) << "the child ended before its copies were made";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // Killed between copy and removal: every item is in both places.
    Keychain service(std::make_shared<SecretServiceKeychainStore>());
    EXPECT_EQ(everything(service), before);
    EXPECT_EQ(fileItems(*file), before);

    // The next start resumes: nothing twice, nothing lost, the file emptied.
    Keychain resumed(std::make_shared<SecretServiceKeychainStore>(file));
    // The copies already in the service equal the file's items, so this time they are removed from
    // the file and not taken for collisions, unlike the PIN hash in the test above.
    EXPECT_EQ(resumed.findData(KeychainQuery::genericPassword("S", "b"))->toString(), "b");
    EXPECT_EQ(everything(resumed), before);
    EXPECT_TRUE(fileItems(*file).empty());
}

TEST_F(SecretServiceStoreTest, CallsFromAWorkerThread) {
    auto store = zktest::emptySecretServiceStore();
    Keychain k(store);
    std::vector<std::int32_t> statuses;
    // The worker is joined before statuses is read, so the vector needs no lock. The last check
    // reads the item from the main thread through the same store.
    std::thread worker([&] {
        statuses.push_back(Keychain::statusOf(k.add(generic("S", "w", "from-worker"))));
        statuses.push_back(Keychain::statusOf(k.add(generic("S", "w", "again"))));
        statuses.push_back(Keychain::statusOf(k.findData(KeychainQuery::genericPassword("S", "w"))));
    });
    worker.join();
    EXPECT_EQ(statuses, (std::vector<std::int32_t>{kStatusSuccess, kStatusDuplicateItem, kStatusSuccess}));
    EXPECT_EQ(k.findData(KeychainQuery::genericPassword("S", "w"))->toString(), "from-worker");
}

// These end their keyring session (they lock it for good, or stop the service and the bus): ctest runs each
// on a session of its own, with ZK_TEST_KEYRING_SESSION_END set.
class SecretServiceSessionEndTest : public SecretServiceStoreTest {
protected:
    void SetUp() override {
        SecretServiceStoreTest::SetUp();
        // GTEST_SKIP in the base returns from the base SetUp alone, so the skip has to be asked
        // for here.
        if (IsSkipped()) return;
        if (!std::getenv("ZK_TEST_KEYRING_SESSION_END"))
            GTEST_SKIP() << "ends its keyring session; ctest runs it on a session of its own";
    }
};

TEST_F(SecretServiceSessionEndTest, RefusedUnlockPromptIsAnError) {
    auto store = zktest::emptySecretServiceStore();
    Keychain k(store);
    ASSERT_TRUE(k.add(generic("S", "a", "locked-secret")));
    ASSERT_EQ(store->lockForTesting(), kStatusSuccess);

    // The private bus has no prompter: the service's unlock prompt is dismissed, as a refusal is.
    testing::internal::CaptureStderr();
    // A default-made std::expected holds a value, so the later ASSERT_FALSE also fails if the
    // worker stored no result.
    std::expected<base::Data, base::Error> found;
    std::int32_t addStatus = 0;
    std::thread worker([&] {
        found = k.findData(KeychainQuery::genericPassword("S", "a"));
        addStatus = Keychain::statusOf(k.add(generic("S", "b", "x")));
    });
    worker.join();
    // On the main thread, a prompt past its time limit (none here) is dismissed too.
    store->setPromptTimeLimits(0, 300);
    // With no time to answer, the prompt ends as interaction not allowed, a different code from
    // the refusal the worker saw.
    auto onMain = k.findAttributes(KeychainQuery::genericPassword("S", "a"));
    const std::string log = testing::internal::GetCapturedStderr();

    ASSERT_FALSE(found);
    EXPECT_EQ(found.error().domain(), kKeychainErrorDomain);
    EXPECT_EQ(found.error().code(), kStatusUserCanceled);
    EXPECT_EQ(found.error().localizedDescription(), "User canceled the operation.");
    EXPECT_EQ(addStatus, kStatusUserCanceled);
    ASSERT_FALSE(onMain);
    EXPECT_EQ(onMain.error().code(), kStatusInteractionNotAllowed);
    // One line for each failed call: two refusals for the worker's find and add, then the timeout
    // on the main thread.
    EXPECT_EQ(log,
              "Keychain: the keyring stays locked: its unlock prompt was refused\n"
              "Keychain: the keyring stays locked: its unlock prompt was refused\n"
              "Keychain: the keyring stays locked: its unlock prompt was not answered in time\n");
    EXPECT_EQ(log.find("locked-secret"), std::string::npos);
}

TEST_F(SecretServiceSessionEndTest, ServiceOrBusGoneFailsCallsWithoutFallingBack) {
    auto file = std::make_shared<FileKeychainStore>(folder);
    // The store is given a file as well, so the check at the end can tell that the failed add did
    // not land there.
    auto store = zktest::emptySecretServiceStore(file);
    Keychain k(store);
    ASSERT_TRUE(k.add(generic("S", "a", "gone-secret")));
    const char* servicePid = std::getenv("ZK_TEST_SECRET_SERVICE_PID");
    const char* busPid = std::getenv("ZK_TEST_BUS_PID");
    ASSERT_TRUE(servicePid && busPid);

    testing::internal::CaptureStderr();
    // The session ends in two stages: first the service dies while the bus runs, then the bus goes
    // too. After the second, a store already connected and a new one must both answer not
    // available.
    ASSERT_EQ(::kill(std::atoi(servicePid), SIGKILL), 0);
    const auto afterService = Keychain::statusOf(k.findData(KeychainQuery::genericPassword("S", "a")));
    const auto addAfterService = Keychain::statusOf(k.add(generic("S", "b", "gone-secret-2")));
    ASSERT_EQ(::kill(std::atoi(busPid), SIGKILL), 0);
    const auto afterBus = Keychain::statusOf(k.findData(KeychainQuery::genericPassword("S", "a")));
    const auto fresh = Keychain::statusOf(
        Keychain(std::make_shared<SecretServiceKeychainStore>()).findData(KeychainQuery::genericPassword("S", "a")));
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(afterService, kStatusNotAvailable);
    EXPECT_EQ(addAfterService, kStatusNotAvailable);
    EXPECT_EQ(afterBus, kStatusNotAvailable);
    EXPECT_EQ(fresh, kStatusNotAvailable);
    EXPECT_TRUE(fileItems(*file).empty());  // nothing went to the file instead
    EXPECT_FALSE(SecretServiceKeychainStore::sessionOffersService());
    EXPECT_NE(log.find("Keychain: the Secret Service could not"), std::string::npos) << log;
    // Covers both values, as "gone-secret" is also the start of "gone-secret-2".
    EXPECT_EQ(log.find("gone-secret"), std::string::npos);
}

}  // namespace
