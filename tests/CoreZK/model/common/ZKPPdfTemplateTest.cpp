#include "model/common/ZKPPdfTemplate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Stalwick/utilities/LogCapture.h"
#include "support/TestHome.h"

namespace {

TEST(PdfTemplateTest, AMissingFileGivesNoneAndOneErrorLine) {
    zktest::LogCapture log;
    const std::string path = zktest::testHome() + "/missing/report.json";
    EXPECT_EQ(ZKPPdfTemplate::initWithContentsOfURL(net::URL::fileURL(path)), nullptr);
    EXPECT_EQ(ZKPPdfTemplate::initWithContentsOfURL(*net::URL::parse("https://example.com/report.json")), nullptr);
    const std::string text = log.text();
    std::size_t lines = 0;
    for (std::size_t at = text.find("Error reading json template file "); at != std::string::npos;
         at = text.find("Error reading json template file ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << text;
    EXPECT_NE(text.find("Error reading json template file " + net::URL::fileURL(path).absoluteString() + ": "),
              std::string::npos)
        << text;
}

TEST(PdfTemplateTest, AReadableFileGivesATemplateNamedAfterIt) {
    std::filesystem::create_directories(zktest::testHome() + "/templates");
    for (const auto& [file, name] : {std::pair{"report.json", "report"}, std::pair{"plain", "plain"},
                                     std::pair{"a.b.pdf", "a.b"}}) {
        const std::string path = zktest::testHome() + "/templates/" + file;
        std::ofstream(path) << "not json at all";
        const auto made = ZKPPdfTemplate::initWithContentsOfURL(net::URL::fileURL(path));
        ASSERT_TRUE(made) << file;
        EXPECT_EQ(made->fileName(), name);
        EXPECT_EQ(made->fileURL(), net::URL::fileURL(path));
        EXPECT_EQ(made->thumbnail(), nullptr);
    }
}

}  // namespace
