/*
 * Formats small documents and compares the whole output, including input that cannot be parsed to
 * its end.
 */
#include "xml/XMLPrettyPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(XMLPrettyPrinterTest, IndentsNestedElements) {
    struct Case {
        const char* input;
        const char* output;
    };
    // The XML declaration, comments, prefixes, namespace declarations and CDATA disappear, an
    // empty element gets a separate end tag, and resolved characters are written without escaping
    // again.
    const Case cases[] = {
        {"<root><child a=\"1\">text</child></root>", "<root>\n\t<child  a=\"1\">text</child>\n</root>"},
        {"<?xml version=\"1.0\"?><!-- c --><p:r xmlns:p=\"urn:x\"><p:a><b/></p:a><![CDATA[x]]></p:r>",
         "<r>\n\t<a>\n\t\t<b></b>\n\t</a>\n</r>"},
        {"<r>&lt;&amp;</r>", "<r><&</r>"},
        {"not xml at all", "not xml at all"},
        {"<r><open>", "<r>\n\t<open>"},  // the text built before the error
    };
    for (const auto& c : cases) EXPECT_EQ(prettyFormattedXMLString(c.input), c.output) << c.input;
    EXPECT_FALSE(XMLPrettyPrinter::prettyFormattedXMLData(std::nullopt));
    EXPECT_EQ(XMLPrettyPrinter::numTabs(3), "\t\t\t");
    EXPECT_EQ(XMLPrettyPrinter::numTabs(0), "");
}

}  // namespace
