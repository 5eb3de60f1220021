/*
 * Checks that an id in the text form "domain!id" is split into its two parts, and that it survives
 * being joined again, written to XML, read back and copied.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CoreZK/support/XMLText.h"
#include "Stalwick/utilities/LogCapture.h"
#include "dto/ZKPNvsId.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

TEST(NvsIdTest, TheTextFormSplitsAtTheExclamationMark) {
    const struct {
        const char* text;
        std::optional<std::string> domain;
        std::optional<std::string> id;
        // Number of times the format error must be logged. Text without an exclamation mark logs
        // it once and leaves both parts unset, while a second mark is accepted: "QB!12!7" gives
        // "12" and drops the rest.
        std::size_t errorLines;
    } cases[] = {
        {"QB!12", "QB", "12", 0},
        {"QB!12!7", "QB", "12", 0},
        {"12", std::nullopt, std::nullopt, 1},
    };
    for (const auto& c : cases) {
        // Created anew for each case, so that earlier error lines are not counted again.
        zktest::LogCapture log;
        const ZKPNvsId id(std::string_view(c.text));
        EXPECT_EQ(id.domain(), c.domain) << c.text;
        EXPECT_EQ(id.id(), c.id) << c.text;
        EXPECT_EQ(coreztest::occurrences(log.text(), "initWithZKPId: called with an invalid ID format."),
                  c.errorLines)
            << c.text;
    }
    EXPECT_EQ(ZKPNvsId(std::string_view("QB!12")).zkpId(), "QB!12");
}

TEST(NvsIdTest, WritesAndReadsTheIdElement) {
    auto id = std::make_shared<ZKPNvsId>(std::string_view("QB!12"));
    const std::string xml = coreztest::squeezedXML(id);
    EXPECT_EQ(xml, "<Id idDomain=\"QB\">12</Id>");
    const auto read = std::dynamic_pointer_cast<ZKPNvsId>(parseXMLData(ZKPNvsId::runtimeClass, xml));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->zkpId(), "QB!12");
    const auto copy = id->copy();
    // The pointers must differ while the text stays equal, so the copy is a separate object.
    EXPECT_NE(copy, id);
    EXPECT_EQ(copy->zkpId(), "QB!12");
}

}  // namespace
