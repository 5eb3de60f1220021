/*
 * Drives output streams to a file and to memory through open, write and close, then checks the
 * stored bytes, the stream's status and the reported error. Writes succeed only between open and
 * close.
 */
#include "base/OutputStream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "base/Files.h"
#include "support/TestHome.h"

namespace base {
namespace {

TEST(OutputStreamTest, FileStreamTruncatesOrAppends) {
    const std::string path = zktest::testHome() + "/out.txt";
    ASSERT_TRUE(Files::writeAtomically(path, Data::fromString("old")));

    auto append = OutputStream::toFile(path, true);
    EXPECT_FALSE(append->write(Data::fromString("x"))) << "not open yet";
    ASSERT_TRUE(append->open());
    EXPECT_TRUE(append->write(Data::fromString("+more")));
    append->close();
    EXPECT_EQ(append->status(), OutputStream::Status::Closed);
    EXPECT_FALSE(append->write(Data::fromString("late")));
    // Neither refused write left a trace: "x" came before open and "late" after close.
    EXPECT_EQ(Files::readFile(path)->toString(), "old+more");

    auto replace = OutputStream::toFile(path, false);
    ASSERT_TRUE(replace->open());
    EXPECT_TRUE(replace->write(Data::fromString("new")));
    replace->close();
    EXPECT_EQ(Files::readFile(path)->toString(), "new");
}

TEST(OutputStreamTest, NewFileTakesTheModeAndAnUnopenableOneIsAnError) {
    const std::string path = zktest::testHome() + "/private.bin";
    // The mode applies to a file the stream creates, so the path must not exist beforehand.
    auto stream = OutputStream::toFile(path, false, 0600);
    ASSERT_TRUE(stream->open());
    stream->close();
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Opening does not create missing parent folders, so this fails with an error from the system.
    auto missing = OutputStream::toFile(zktest::testHome() + "/no/such/folder/x", false);
    EXPECT_FALSE(missing->open());
    EXPECT_EQ(missing->status(), OutputStream::Status::Error);
    ASSERT_TRUE(missing->streamError());
    EXPECT_EQ(missing->streamError()->domain(), kPOSIXErrorDomain);
}

TEST(OutputStreamTest, MemoryStreamKeepsTheBytes) {
    auto stream = OutputStream::toMemory();
    ASSERT_TRUE(stream->open());
    // The explicit length keeps the embedded zero byte; built from the literal alone, the string
    // would end after "a".
    EXPECT_TRUE(stream->write(Data::fromString(std::string("a\0b", 3))));
    EXPECT_EQ(stream->data().toString(), std::string("a\0b", 3));
}

}  // namespace
}  // namespace base
