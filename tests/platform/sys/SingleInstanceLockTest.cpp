#include "sys/SingleInstanceLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "support/TestHome.h"
#include "sys/Workspace.h"

namespace {

using namespace sys;

// A first copy in another process: it takes the lock the way acquire does (exclusive lock, its pid in
// the file), says so through a pipe and waits to be killed. Only plain system calls after fork.
pid_t startFirstCopy(const std::string& path) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        char text[32];
        int n = 0;
        for (pid_t p = ::getpid(), div = 1000000000; div > 0; div /= 10)
            if (p / div || n) text[n++] = static_cast<char>('0' + (p / div) % 10);
        text[n++] = '\n';
        if (::ftruncate(fd, 0) != 0 || ::write(fd, text, static_cast<std::size_t>(n)) != n) ::_exit(1);
        char c = 1;
        if (::write(ready[1], &c, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    ssize_t got = ::read(ready[0], &c, 1);
    ::close(ready[0]);
    return got == 1 ? pid : -1;
}

class SingleInstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = zktest::testHome() + "/run";
        ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
        Workspace::shared().reset();
        Workspace::shared().setLockDirectory(dir);
    }
    void TearDown() override {
        if (first > 0) {
            ::kill(first, SIGKILL);
            ::waitpid(first, nullptr, 0);
        }
        Workspace::shared().reset();
    }
    std::string dir;
    pid_t first = -1;
    const std::string id = "com.example.zelkara";
};

TEST_F(SingleInstanceLockTest, RefusesASecondCopyUntilTheFirstDies) {
    first = startFirstCopy(dir + "/" + id + ".lock");
    ASSERT_GT(first, 0);
    auto second = SingleInstanceLock::acquire(id, dir);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().code(), kSingleInstanceHeldElsewhere);
    EXPECT_EQ(second.error().userInfo()["OwnerPID"].integerValue(), first);
    EXPECT_EQ(SingleInstanceLock::ownerOf(id, dir), first);
    auto running = Workspace::shared().runningApplicationsWithBundleIdentifier(id);
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0].processIdentifier, first);
    EXPECT_FALSE(running[0].isCurrentProcess());
    EXPECT_TRUE(running[0].executablePath.has_value());

    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    first = -1;
    EXPECT_EQ(SingleInstanceLock::ownerOf(id, dir), std::nullopt) << "the pid in the file is dead";
    auto lock = SingleInstanceLock::acquire(id, dir);
    ASSERT_TRUE(lock) << lock.error().description();
    EXPECT_EQ(SingleInstanceLock::ownerOf(id, dir), ::getpid());
    EXPECT_TRUE(Workspace::shared().runningApplicationsWithBundleIdentifier(id).at(0).isCurrentProcess());
    lock->release();
    EXPECT_EQ(SingleInstanceLock::ownerOf(id, dir), std::nullopt);
    EXPECT_TRUE(SingleInstanceLock::acquire(id, dir));
}

TEST_F(SingleInstanceLockTest, RefusesUnsafeNamesAndFolders) {
    EXPECT_FALSE(SingleInstanceLock::acquire("../escape", dir));
    EXPECT_FALSE(SingleInstanceLock::acquire("", dir));
    std::string open = zktest::testHome() + "/open";
    ASSERT_EQ(::mkdir(open.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    EXPECT_FALSE(SingleInstanceLock::acquire(id, open)) << "a folder others can write to";
}

}  // namespace
