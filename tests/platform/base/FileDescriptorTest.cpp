/*
 * Checks on real kernel pipes that base::FileDescriptor passes its descriptor on when moved and
 * closes it at scope end or on close(), and that base::writeAll handles short writes and errors.
 * Results are observed from outside, through fcntl, the bytes the reader receives, or errno.
 */
#include "base/FileDescriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>
#include <utility>

namespace {

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(FileDescriptorTest, ClosesOnceAndMovesOwnership) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const int readEnd = fds[0];
    {
        base::FileDescriptor a(readEnd);
        base::FileDescriptor b(std::move(a));
        EXPECT_FALSE(a);
        EXPECT_EQ(b.get(), readEnd);
        base::FileDescriptor c;
        c = std::move(b);
        EXPECT_TRUE(isOpen(readEnd));
    }
    EXPECT_FALSE(isOpen(readEnd));
    base::FileDescriptor w(fds[1]);
    EXPECT_EQ(w.close(), 0);
    EXPECT_FALSE(w);
    EXPECT_FALSE(isOpen(fds[1]));
}

// A pipe smaller than the data forces short writes; the reader drains it concurrently.
TEST(FileDescriptorTest, WriteAllFinishesShortWrites) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    base::FileDescriptor readEnd(fds[0]), writeEnd(fds[1]);
    ASSERT_GT(::fcntl(writeEnd.get(), F_SETPIPE_SZ, 4096), 0);
    const std::string data(1 << 20, 'x');
    std::string received;
    std::thread reader([&] {
        char buffer[1000];
        ssize_t n;
        while ((n = ::read(readEnd.get(), buffer, sizeof buffer)) > 0) received.append(buffer, n);
    });
    EXPECT_TRUE(base::writeAll(writeEnd.get(), data));
    // The reader sees end of file only once the write end is closed, so joining before this close
    // would hang.
    EXPECT_EQ(writeEnd.close(), 0);
    reader.join();
    EXPECT_EQ(received, data);
}

TEST(FileDescriptorTest, WriteAllReportsFailureWithErrno) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    base::FileDescriptor writeEnd(fds[1]);
    ::close(fds[0]);
    ::signal(SIGPIPE, SIG_IGN);
    // With the only read end closed and SIGPIPE ignored, writing gives EPIPE instead of killing
    // the test process.
    errno = 0;
    EXPECT_FALSE(base::writeAll(writeEnd.get(), std::string_view("abc")));
    EXPECT_EQ(errno, EPIPE);
}

}  // namespace
