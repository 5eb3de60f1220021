/*
 * Parses small pieces of HTML and checks what Document draws from them: addresses resolved against
 * the base URL, tag and meta names matched in any case, and a usable document even from malformed
 * input.
 */
#include "web/Document.h"

#include <gtest/gtest.h>

namespace web {
namespace {

TEST(DocumentTest, ReadsTitleLinksFramesMetaAndElements) {
    auto base = net::URL::parse("https://service.example/app/home");
    auto document = Document::parse(R"(<html><head>
        <title>
          Company  Home </title>
        <META NAME="ZK-Page-Model" content="app">
        </head><body>
        <a id="one" href="invoices?x=1" target="_blank">Invoices</a>
        <A HREF="/abs">Abs</A>
        <a name="anchor-only">no href</a>
        <iframe id="grid" src="frame.html"></iframe>
        <iframe name="named" src="https://other.example/f"></iframe>
        <p id="amount">12<b>.50</b>
        <div><p>unclosed</div>
        )", base);

    // The white space around the title is trimmed; the two spaces inside it stay.
    EXPECT_EQ(document->title(), "Company  Home");
    EXPECT_EQ(document->metaContent("zk-page-model"), "app");
    EXPECT_EQ(document->metaContent("absent"), std::nullopt);
    // Three anchors but two links: one without href does not count.
    ASSERT_EQ(document->links().size(), 2u);
    // A relative address replaces the last segment of /app/home, giving /app/invoices, while
    // "/abs" below replaces the whole path.
    EXPECT_EQ(document->links()[0].url->absoluteString(), "https://service.example/app/invoices?x=1");
    EXPECT_EQ(document->links()[0].target, "_blank");
    // A link holds the index of its element in elements(), not the element itself.
    EXPECT_EQ(document->elements()[document->links()[0].element].text, "Invoices");
    EXPECT_EQ(document->links()[1].url->absoluteString(), "https://service.example/abs");
    ASSERT_EQ(document->frames().size(), 2u);
    EXPECT_EQ(document->frames()[0].name, "grid");  // no name: the id
    EXPECT_EQ(document->frames()[0].url->absoluteString(), "https://service.example/app/frame.html");
    EXPECT_EQ(document->frames()[1].name, "named");
    ASSERT_NE(document->elementWithId("amount"), nullptr);
    // The text includes that of nested elements, "12" and ".50". The paragraph is never closed, so
    // what follows is left out of the comparison.
    EXPECT_EQ(document->elementWithId("amount")->text.substr(0, 5), "12.50");
    EXPECT_EQ(document->elementsWithTagName("P").size(), 2u);
}

TEST(DocumentTest, BaseElementAndEmptyOrBrokenInput) {
    auto document = Document::parse(R"(<base href="https://cdn.example/static/"><a href="x.js">x</a>)", net::URL::parse("https://service.example/"));
    EXPECT_EQ(document->links().at(0).url->absoluteString(), "https://cdn.example/static/x.js");
    EXPECT_EQ(document->baseURL()->absoluteString(), "https://cdn.example/static/");

    EXPECT_TRUE(Document::parse("", std::nullopt)->elements().empty());
    // The length is explicit because a C string would end at the zero byte in the middle.
    auto garbage = Document::parse(std::string("<<<\0\xff>>", 8), std::nullopt);
    EXPECT_EQ(garbage->title(), "");
}

}  // namespace
}  // namespace web
