/*
 * Runs the template loader on a missing path, a web address and readable files, and checks the
 * returned object or the text captured from the log. A failure shows as a null result plus one
 * error line; for success the file only has to be readable, as its content need not be JSON.
 */
#include "model/common/ZKPPdfTemplate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CoreZK/support/XMLText.h"
#include "Stalwick/utilities/LogCapture.h"
#include "support/TestHome.h"

namespace {

TEST(PdfTemplateTest, AMissingFileGivesNoneAndOneErrorLine) {
    const std::string path = zktest::testHome() + "/missing/report.json";
    // The expected line stops after the colon, so the reason that follows it may vary.
    const std::string line = "Error reading json template file " + net::URL::fileURL(path).absoluteString() + ": ";
    std::string text;
    {
        zktest::LogCapture log;
        EXPECT_EQ(ZKPPdfTemplate::initWithContentsOfURL(net::URL::fileURL(path)), nullptr);
        text = log.text();
    }
    EXPECT_EQ(coreztest::occurrences(text, "Error reading json template file "), 1u) << text;
    EXPECT_EQ(coreztest::occurrences(text, line), 1u) << text;
}

TEST(PdfTemplateTest, OnlyAFileAddressIsRead) {
    zktest::LogCapture log;
    EXPECT_EQ(ZKPPdfTemplate::initWithContentsOfURL(*net::URL::parse("https://example.com/report.json")), nullptr);
    EXPECT_EQ(coreztest::occurrences(log.text(), "Error reading json template file https://example.com/report.json: "),
              1u);
}

TEST(PdfTemplateTest, AReadableFileGivesATemplateNamedAfterIt) {
    std::filesystem::create_directories(zktest::testHome() + "/templates");
    // Only the last extension is dropped: a.b.pdf gives a.b, and plain, which has no dot, stays
    // whole.
    for (const auto& [file, name] : {std::pair{"report.json", "report"}, std::pair{"plain", "plain"},
                                     std::pair{"a.b.pdf", "a.b"}}) {
        const std::string path = zktest::testHome() + "/templates/" + file;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(path) << "not json at all";
        const auto made = ZKPPdfTemplate::initWithContentsOfURL(net::URL::fileURL(path));
        ASSERT_TRUE(made) << file;
        EXPECT_EQ(made->fileName(), name);
        EXPECT_EQ(made->fileURL(), net::URL::fileURL(path));
        EXPECT_EQ(made->thumbnail(), nullptr);
    }
}

}  // namespace
