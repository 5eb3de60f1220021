/*
 * Exercises base::Files on a real file system below the test home: atomic replacement,
 * permissions, errors, folders, extended attributes and path checks. Many tests write a file and
 * then look at the folder from outside, with stat, lstat or a listing, so that a stray temporary
 * file or a wrong mode shows up. Some of them change state that belongs to the whole process, such
 * as the umask, the file-size limit or a signal handler, and put it back before later checks rely
 * on it. Tests that need a dying or a running writer fork a child for it.
 */
#include "base/Files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "base/Archiver.h"
#include "base/PropertyList.h"
#include "support/TestBundle.h"
#include "support/TestHome.h"

using base::Data;
using base::Files;

namespace {

std::string inHome(const std::string& name) { return zktest::testHome() + "/" + name; }

// Lowers the file-size limit for the scope so that writes past it fail with EFBIG.
class FileSizeLimit {
public:
    // Only the soft limit is lowered; the hard limit stays as it was, so an unprivileged process
    // may still raise the soft one again in the destructor. SIGXFSZ has to be ignored because its
    // default action ends the process, whereas an ignored signal lets the write return EFBIG.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // The limit goes back up before the old handler returns, so no write can meet the lowered
    // limit with a deadly handler in place.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

}  // namespace

TEST(FilesTest, WriteAtomicallyThenRead) {
    std::string path = inHome("a.txt");
    ASSERT_TRUE(Files::writeAtomically(path, Data::fromString("first")));
    ASSERT_TRUE(Files::writeAtomically(path, Data::fromString("second, longer")));
    auto read = Files::readFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->toString(), "second, longer");
    // "second, longer" has 14 bytes, so the size also shows that the second write replaced the
    // first and did not append to it.
    EXPECT_EQ(*Files::size(path), 14u);
    // No temporary file is left beside it.
    EXPECT_EQ(*Files::list(zktest::testHome()), std::vector<std::string>{"a.txt"});
}

TEST(FilesTest, WriteAtomicallyKeepsOrSetsPermissions) {
    std::string path = inHome("secret");
    ASSERT_TRUE(Files::writeAtomically(path, Data::fromString("x"), 0600));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // No mode is given here, so the 0600 of the file being replaced has to carry over to the new
    // one.
    ASSERT_TRUE(Files::writeAtomically(path, Data::fromString("y")));
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(FilesTest, WriteAtomicallyNewFileFollowsTheUmask) {
    struct Case {
        mode_t umask;
        std::optional<unsigned> mode;
        unsigned expected;
    } cases[] = {
        {022, std::nullopt, 0644},
        {077, std::nullopt, 0600},
        {027, std::nullopt, 0640},
        {077, 0644, 0644},  // a mode asked for is taken as it is
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string path = inHome("new" + std::to_string(n++));
        // The umask is shared by the whole process, so it is put back straight after the write and
        // before the ASSERT, which would leave the test on failure.
        const mode_t previous = ::umask(c.umask);
        const auto error = Files::writeAtomically(path, Data::fromString("x"), c.mode);
        ::umask(previous);
        ASSERT_TRUE(error);
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        // The mask 07777 takes in the set-id and sticky bits too, so a stray one of those would
        // also fail the comparison.
        EXPECT_EQ(info.st_mode & 07777, c.expected) << std::oct << c.umask;
    }
}

TEST(FilesTest, WriteAtomicallyOverASymbolicLinkLeavesItsTargetAlone) {
    const std::string target = inHome("target.txt");
    const std::string link = inHome("link.txt");
    ASSERT_TRUE(Files::writeAtomically(target, Data::fromString("target"), 0640));
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    // The write replaces the directory entry called link.txt and does not write through it, so
    // afterwards there are two independent regular files.
    ASSERT_TRUE(Files::writeAtomically(link, Data::fromString("new")));
    EXPECT_EQ(Files::readFile(target)->toString(), "target");
    EXPECT_EQ(Files::readFile(link)->toString(), "new");
    struct stat info {};
    // lstat describes the entry itself; stat would also report a regular file if the link were
    // still there, and the check would prove nothing.
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0640u);  // the permissions of the file it replaced
}

TEST(FilesTest, FailedWriteLeavesOldFileWholeAndNoTemporary) {
    std::string path = inHome("keep.txt");
    ASSERT_TRUE(Files::writeAtomically(path, Data::fromString("old content")));
    std::string big(1 << 20, 'n');
    // Declared outside the block so that the result outlives the limit, and the checks below run
    // with normal limits again.
    std::expected<void, base::Error> result;
    {
        FileSizeLimit limit(4096);
        // 1 MiB against a limit of 4096 bytes makes the write fail partway, after some data has
        // already been accepted.
        result = Files::writeAtomically(path, Data::fromString(big));
    }
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().domain(), base::kPOSIXErrorDomain);
    EXPECT_EQ(result.error().code(), EFBIG);
    EXPECT_EQ(Files::readFile(path)->toString(), "old content");
    EXPECT_EQ(*Files::list(zktest::testHome()), std::vector<std::string>{"keep.txt"});
}

TEST(FilesTest, WriteErrors) {
    // Missing folder; a folder in the way.
    auto missing = Files::writeAtomically(inHome("no/such/file"), Data::fromString("x"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code(), ENOENT);
    // The error names the path the caller asked for, not the name of a temporary file.
    EXPECT_EQ(*missing.error().userInfo()[base::kFilePathErrorKey].asString(), inHome("no/such/file"));
    ASSERT_TRUE(Files::createDirectory(inHome("dir")));
    // A file cannot take the place of a folder. The failed attempt must leave nothing behind,
    // neither inside the folder nor beside it, which the two listings below confirm.
    auto folder = Files::writeAtomically(inHome("dir"), Data::fromString("x"));
    ASSERT_FALSE(folder);
    EXPECT_TRUE(Files::isDirectory(inHome("dir")));
    EXPECT_TRUE(Files::list(inHome("dir"))->empty());
    EXPECT_EQ(*Files::list(zktest::testHome()), std::vector<std::string>{"dir"});
}

TEST(FilesTest, ReadErrors) {
    auto missing = Files::readFile(inHome("absent"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().domain(), "POSIXErrorDomain");
    EXPECT_EQ(missing.error().code(), ENOENT);
    EXPECT_EQ(missing.error().localizedDescription(), "No such file or directory");
    EXPECT_EQ(Files::readFile(zktest::testHome()).error().code(), EISDIR);
    EXPECT_FALSE(Files::size(inHome("absent")));
    EXPECT_FALSE(Files::list(inHome("absent")));
}

TEST(FilesTest, DirectoriesExistRemoveAndList) {
    std::string deep = inHome("a/b/c");
    EXPECT_FALSE(Files::exists(deep));
    // The parents a and a/b do not exist yet, so creating c alone has to fail; the next call
    // creates the whole chain.
    ASSERT_FALSE(Files::createDirectory(deep, false));  // no parents without intermediates
    ASSERT_TRUE(Files::createDirectory(deep, true, 0700));
    ASSERT_TRUE(Files::createDirectory(deep, true));  // existing is fine
    EXPECT_TRUE(Files::isDirectory(deep));
    ASSERT_TRUE(Files::writeAtomically(inHome("a/file"), Data::fromString("1")));
    EXPECT_TRUE(Files::exists(inHome("a/file")));
    EXPECT_FALSE(Files::isDirectory(inHome("a/file")));
    // A component in the middle of the path is a regular file, which is reported as ENOTDIR and
    // not as ENOENT.
    EXPECT_EQ(Files::createDirectory(inHome("a/file/sub")).error().code(), ENOTDIR);
    ASSERT_TRUE(Files::writeAtomically(inHome("a/b/z"), Data::fromString("2")));
    // The listing holds bare names, files and folders alike, without "." and "..", and does not
    // descend into c.
    EXPECT_EQ(*Files::list(inHome("a/b")), (std::vector<std::string>{"c", "z"}));

    EXPECT_TRUE(Files::remove(inHome("a/file")));
    EXPECT_FALSE(Files::exists(inHome("a/file")));
    EXPECT_TRUE(Files::remove(inHome("a")));  // recursive
    EXPECT_FALSE(Files::exists(inHome("a")));
    EXPECT_TRUE(Files::remove(inHome("a")));  // missing is no error
}

TEST(FilesTest, ExtendedAttributes) {
    std::string path = inHome("x");
    ASSERT_TRUE(Files::writeAtomically(path, Data::fromString("body")));
    auto set = Files::setXattr(path, "com.zelkara.test", Data::fromString("value"));
    // Whether user attributes work depends on the file system under the test home, so a refusal of
    // that kind skips the test; other errors still fail it below.
    if (!set && (set.error().code() == ENOTSUP || set.error().code() == EPERM))
        GTEST_SKIP() << "no user extended attributes here";
    ASSERT_TRUE(set) << set.error().description();
    EXPECT_EQ(Files::getXattr(path, "com.zelkara.test")->toString(), "value");
    // An empty value is still a value: reading it succeeds with empty data, while after removal
    // the read fails with ENODATA.
    ASSERT_TRUE(Files::setXattr(path, "com.zelkara.test", Data()));
    EXPECT_TRUE(Files::getXattr(path, "com.zelkara.test")->empty());
    ASSERT_TRUE(Files::removeXattr(path, "com.zelkara.test"));
    EXPECT_EQ(Files::getXattr(path, "com.zelkara.test").error().code(), ENODATA);
    // Removing an absent attribute is an error, unlike Files::remove, which accepts a missing
    // path.
    EXPECT_FALSE(Files::removeXattr(path, "com.zelkara.test"));
}

namespace {

// Finds entries that start with a dot, the target's name and another dot, so "state.plist" matches
// ".state.plist.tmp-12-Ab3dE9" but not "state.plist" itself. The test home must be listable, since
// the result is dereferenced unchecked.
std::vector<std::string> temporariesOf(const std::string& name) {
    std::vector<std::string> found;
    const auto entries = Files::list(zktest::testHome());
    for (const auto& entry : *entries)
        if (entry.starts_with("." + name + ".")) found.push_back(entry);
    return found;
}

}  // namespace

// A writer killed mid-write (here by the file-size limit's signal) leaves its temporary file; the next
// write of the same target removes it. A temporary file of a writer that still runs is left alone.
TEST(FilesTest, WriteAtomicallySweepsTemporariesOfDeadWriters) {
    const std::string path = inHome("state.plist");
    ASSERT_TRUE(Files::writeAtomically(path, Data::fromString("old")));
    const pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    // In the child the default action of SIGXFSZ is restored, so crossing 4096 bytes kills it
    // inside the write, before it can tidy up. Should the write return after all, _exit ends the
    // child normally and the WIFSIGNALED check in the parent fails.
    if (killed == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        struct rlimit limit {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        (void)Files::writeAtomically(path, Data::fromString(std::string(1 << 20, 'n')));  // killed inside
        ::_exit(0);
    }
    int status = 0;
    // Waiting also reaps the child. Until then it would be a zombie whose process id still exists,
    // and it could pass for a running writer.
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    ASSERT_EQ(temporariesOf("state.plist").size(), 1u);

    // A live writer: a child that waits on a pipe.
    int fds[2];
    // The child blocks reading this pipe until the parent closes its write end. It first closes
    // its own copy of that end, since otherwise end of file would never arrive and it would wait
    // forever.
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t live = ::fork();
    ASSERT_GE(live, 0);
    if (live == 0) {
        ::close(fds[1]);
        char c;
        (void)!::read(fds[0], &c, 1);
        ::_exit(0);
    }
    ::close(fds[0]);
    // The process id in the name ties the file to the waiting child, although the parent creates
    // it: for child 4321 the name is ".state.plist.tmp-4321-Ab3dE9".
    const std::string liveTemporary = ".state.plist.tmp-" + std::to_string(live) + "-Ab3dE9";
    ASSERT_TRUE(Files::writeAtomically(inHome(liveTemporary), Data::fromString("partial")));

    ASSERT_TRUE(Files::writeAtomically(path, Data::fromString("new")));
    EXPECT_EQ(Files::readFile(path)->toString(), "new");
    // One write has to tell the two apart: the killed child's file is gone, the running child's
    // file remains.
    EXPECT_EQ(temporariesOf("state.plist"), std::vector<std::string>{liveTemporary});

    ::close(fds[1]);
    // Closing the pipe lets the child exit, and reaping it frees its process id, so the next write
    // may treat its temporary file as abandoned.
    ASSERT_EQ(::waitpid(live, &status, 0), live);
    ASSERT_TRUE(Files::writeAtomically(path, Data::fromString("newer")));
    EXPECT_TRUE(temporariesOf("state.plist").empty());
}

namespace {

// A failed lstat yields 01000000, which lies above the 07777 mask and so can equal no expected
// mode. lstat also keeps a link from answering for its target.
unsigned modeOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & 07777) : 01000000;
}

}  // namespace

TEST(FilesTest, WhatTheApplicationWritesInItsOwnFoldersIsPrivate) {
    // The private folders below carry either this executable name or this identifier, under both
    // the data and the cache folder. "Other" matches neither and gets ordinary modes.
    zktest::TestBundle bundle({{"CFBundleIdentifier", base::Value("com.example.app")},
                               {"CFBundleExecutable", base::Value("Example")}});
    const std::string support = zktest::testHome() + "/.local/share";
    const std::string caches = zktest::testHome() + "/.cache";
    // Pinned so that the ordinary modes are predictable: 0777 less 022 is 0755 for folders, 0666
    // less 022 is 0644 for files.
    const mode_t previous = ::umask(022);
    // Where the client keeps its preferences' neighbours: companies list, client context, tracking data,
    // company data, recent companies; its library and caches; and a folder of another program.
    struct Case {
        std::string path;
        unsigned fileMode;
        unsigned folderMode;
    } cases[] = {
        {support + "/Example/ZKPRealmsList.xml", 0600, 0700},
        {support + "/Example/AuthorizationClientContext.plist", 0600, 0700},
        {support + "/Example/OfflineTrackingData.archive", 0600, 0700},
        {support + "/Example/user/realm/appData.plist", 0600, 0700},
        {support + "/Example/RecentCompanies.archive", 0600, 0700},
        {support + "/com.example.app/WebKit/data", 0600, 0700},
        {caches + "/com.example.app/ZKWCache/entry", 0600, 0700},
        {support + "/Other/file", 0644, 0755},
    };
    for (const auto& c : cases) {
        const std::string folder = c.path.substr(0, c.path.rfind('/'));
        ASSERT_TRUE(Files::createDirectory(folder)) << folder;
        EXPECT_EQ(modeOf(folder), c.folderMode) << folder;
        // Each way of writing: a plain write, over an existing 0644 file, a property list and an archive.
        ASSERT_TRUE(Files::writeAtomically(c.path, Data::fromString("x")));
        EXPECT_EQ(modeOf(c.path), c.fileMode) << c.path;
        // Widened on purpose: a write that merely kept the old permissions would leave 0644, yet
        // inside the application's folders the mode must come back as 0600.
        ASSERT_EQ(::chmod(c.path.c_str(), 0644), 0);
        ASSERT_TRUE(Files::writeAtomically(c.path, Data::fromString("y")));
        EXPECT_EQ(modeOf(c.path), c.fileMode) << c.path;
        // Even an explicit 0644 is narrowed to 0600 in the application's own folders, while in the
        // other program's folder it stands.
        ASSERT_TRUE(Files::writeAtomically(c.path + ".given", Data::fromString("x"), 0644));
        EXPECT_EQ(modeOf(c.path + ".given"), c.fileMode) << c.path;
        ASSERT_TRUE(base::PropertyList::writeFile(c.path + ".plist", base::Value("v"), base::PropertyList::Format::XML));
        EXPECT_EQ(modeOf(c.path + ".plist"), c.fileMode) << c.path;
        ASSERT_TRUE(base::Archiver::archiveRootObjectToFile(base::Value("v"), c.path + ".archive"));
        EXPECT_EQ(modeOf(c.path + ".archive"), c.fileMode) << c.path;
    }
    // Folders above the application's own stay as the user's folders are.
    EXPECT_EQ(modeOf(support), 0755u);
    EXPECT_EQ(modeOf(caches), 0755u);
    ::umask(previous);
}

TEST(FilesTest, MakePrivateNarrowsATreeAndFollowsNoLink) {
    const std::string root = inHome("tree");
    const std::string outside = inHome("outside");
    ASSERT_EQ(::mkdir(root.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((root + "/sub").c_str(), 0775), 0);
    ASSERT_EQ(::mkdir(outside.c_str(), 0755), 0);
    ASSERT_TRUE(Files::writeAtomically(root + "/sub/file", Data::fromString("x"), 0644));
    ASSERT_TRUE(Files::writeAtomically(root + "/run", Data::fromString("x"), 0755));
    ASSERT_TRUE(Files::writeAtomically(outside + "/file", Data::fromString("x"), 0644));
    ASSERT_EQ(::symlink(outside.c_str(), (root + "/link").c_str()), 0);
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);  // writeAtomically above does not touch folders

    // Group and other bits are dropped and the owner's bits stay: 0775 becomes 0700, 0644 becomes
    // 0600, and the executable file at 0755 becomes 0700, not 0600.
    Files::makePrivate(root);
    EXPECT_EQ(modeOf(root), 0700u);
    EXPECT_EQ(modeOf(root + "/sub"), 0700u);
    EXPECT_EQ(modeOf(root + "/sub/file"), 0600u);
    EXPECT_EQ(modeOf(root + "/run"), 0700u);
    // The tree contains a link to this folder, so unchanged modes here show that the walk did not
    // go through it.
    EXPECT_EQ(modeOf(outside), 0755u);
    EXPECT_EQ(modeOf(outside + "/file"), 0644u);
    Files::makePrivate(root + "/link");  // a link itself is not followed either
    EXPECT_EQ(modeOf(outside), 0755u);
}

TEST(FilesTest, PathInsideTakesOnlyNamesBelowTheFolder) {
    using namespace std::string_literals;
    struct Case {
        std::string name;
        std::optional<std::string> path;
    };
    // An accepted name is joined to the folder as written, so "./a" keeps its dot. Names are
    // refused when they mean the folder itself (empty, ".", "./"), are absolute, or climb out, as
    // "a/../../b" does. The s suffix in the last row keeps the embedded NUL, giving four
    // characters that a C function would read as just "..".
    const Case cases[] = {
        {"d41d8cd98f00b204e9800998ecf8427e", "/c/d41d8cd98f00b204e9800998ecf8427e"},
        {"a/b", "/c/a/b"},
        {"./a", "/c/./a"},
        {"", std::nullopt},
        {".", std::nullopt},
        {"./", std::nullopt},
        {"..", std::nullopt},
        {"../..", std::nullopt},
        {"a/../../b", std::nullopt},
        {"/etc", std::nullopt},
        {"..\0x"s, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Files::pathInside("/c", c.name), c.path) << c.name;
}
