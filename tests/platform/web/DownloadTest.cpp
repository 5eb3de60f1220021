/*
 * Checks that safeFilename keeps only what follows the last slash or backslash, so ..\..\win.ini
 * becomes win.ini, and answers "Unknown" when that part is empty, "." or "..", or holds a zero
 * byte.
 */
#include "web/Download.h"

#include <gtest/gtest.h>

namespace web {
namespace {

TEST(DownloadTest, SafeFilenameKeepsTheLastComponentOnly) {
    struct Case {
        std::string suggested;
        const char* safe;
    } cases[] = {
        {"report.csv", "report.csv"},
        {"../../outside/report.csv", "report.csv"},
        {"/etc/passwd", "passwd"},
        {"..\\..\\win.ini", "win.ini"},
        {"..", "Unknown"},
        {".", "Unknown"},
        {"dir/", "Unknown"},
        {"", "Unknown"},
        {std::string("a\0b", 3), "Unknown"},
        {".hidden", ".hidden"},
    };
    for (const auto& c : cases) EXPECT_EQ(Download::safeFilename(c.suggested), c.safe) << c.suggested;
}

}  // namespace
}  // namespace web
