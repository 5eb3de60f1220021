/*
 * Checks how a header list stores and finds its fields, then how requests and responses read them.
 * Names match without regard to case, and the ways of adding a field differ in whether they
 * replace, join or repeat it. The response tests build on that: content type, charset, length and
 * file name are all worked out from the fields handed to the constructor.
 */
#include "net/HTTPHeaders.h"

#include <gtest/gtest.h>

#include "net/HTTPURLResponse.h"
#include "net/URLRequest.h"

namespace net {
namespace {

TEST(HTTPHeadersTest, CaseInsensitiveLookupKeepsOrder) {
    HTTPHeaders h;
    h.set("Content-Type", "a");
    h.set("X-One", "1");
    // Replaces the value only: the field keeps its first spelling, Content-Type, and its place
    // ahead of X-One.
    h.set("content-type", "b");
    // add joins the new value to the existing field, giving "1, 2", while append below makes a
    // second field of the same name.
    h.add("x-one", "2");
    EXPECT_EQ(h.fields(), (std::vector<HTTPHeaders::Field>{{"Content-Type", "b"}, {"X-One", "1, 2"}}));
    h.append("Set-Cookie", "a=1");
    h.append("set-cookie", "b=2");
    EXPECT_EQ(h.values("SET-COOKIE"), (std::vector<std::string>{"a=1", "b=2"}));
    EXPECT_EQ(h.value("Set-Cookie"), "a=1, b=2");
    // Counts names, not fields: Content-Type, X-One and one entry for both Set-Cookie fields.
    EXPECT_EQ(h.dictionary().size(), 3u);
    // One call removes both occurrences, whatever the case they were written in.
    EXPECT_TRUE(h.remove("SET-cookie"));
    EXPECT_FALSE(h.contains("Set-Cookie"));
}

TEST(HTTPHeadersTest, RequestDefaultsAndResponseFields) {
    URLRequest r(*URL::parse("https://h/"));
    EXPECT_EQ(r.httpMethod(), "GET");
    EXPECT_EQ(r.timeoutInterval(), 60);
    EXPECT_TRUE(r.httpShouldHandleCookies());
    r.setValue("x", "A");
    // The value comes first and the name second. An absent value removes the field, here found
    // under another case.
    r.setValue(std::nullopt, "a");
    EXPECT_FALSE(r.valueForHTTPHeaderField("A"));

    // The media type is lower-cased, while the charset keeps its case and loses its quotes.
    HTTPURLResponse response(*URL::parse("https://h/files/report"), 200,
                             HTTPHeaders{{"content-type", "Text/HTML; Charset=\"ISO-8859-1\""}, {"Content-Length", "42"},
                                         {"Content-Disposition", "attachment; filename=\"Report.pdf\""}});
    EXPECT_EQ(response.mimeType(), "text/html");
    EXPECT_EQ(response.textEncodingName(), "ISO-8859-1");
    EXPECT_EQ(response.expectedContentLength(), 42);
    EXPECT_EQ(response.valueForHTTPHeaderField("CONTENT-LENGTH"), "42");
    EXPECT_EQ(response.suggestedFilename(), "Report.pdf");
    // A length that is not a number reads as -1, the same as unknown. Without Content-Disposition
    // the name is the last part of the URL's path.
    HTTPURLResponse bare(*URL::parse("https://h/x.json"), 204, HTTPHeaders{{"Content-Length", "abc"}});
    EXPECT_EQ(bare.expectedContentLength(), -1);
    EXPECT_FALSE(bare.mimeType());
    EXPECT_EQ(bare.suggestedFilename(), "x.json");

    // A file name from the server never leads out of the folder it is saved in.
    const std::pair<const char*, const char*> names[] = {
        {"attachment; filename=\"../../.profile\"", ".profile"},
        {"attachment; filename=\"..\\..\\evil.exe\"", "evil.exe"},
        {"attachment; filename=\"..\"", "report"},
        {"attachment; filename=\"dir/\"", "report"},
    };
    for (const auto& [disposition, expected] : names) {
        HTTPURLResponse r(*URL::parse("https://h/files/report"), 200, HTTPHeaders{{"Content-Disposition", disposition}});
        EXPECT_EQ(r.suggestedFilename(), expected) << disposition;
    }
}

// A field a reply repeats counts with all its occurrences joined, as value() gives them, never as its
// first one alone.
TEST(HTTPHeadersTest, RepeatedContentFieldsOfAReplyAreReadJoined) {
    struct Case {
        std::vector<HTTPHeaders::Field> fields;
        std::optional<std::string> mimeType;
        std::optional<std::string> charset;
        std::int64_t length;
    };
    // Two lengths of 2 join to "2, 2", which is no number, so the result is -1 although they
    // agree. The two types join before the cut at the semicolon, giving "text/plain, text/html"
    // with charset utf-8. An empty type is absent, yet its charset is still read.
    const Case cases[] = {
        {{{"Content-Length", "2"}, {"content-length", "2"}}, std::nullopt, std::nullopt, -1},
        {{{"Content-Length", " 7 "}}, std::nullopt, std::nullopt, 7},
        {{{"Content-Type", "Text/Plain"}, {"Content-Type", "text/html; charset=utf-8"}}, "text/plain, text/html", "utf-8", -1},
        {{{"content-type", "application/json; charset=\"UTF-8\""}}, "application/json", "UTF-8", -1},
        {{{"Content-Type", " ; charset=x"}}, std::nullopt, "x", -1},
    };
    for (const auto& c : cases) {
        HTTPHeaders headers;
        // append keeps repeated fields apart, so the joining under test is left to the response.
        for (const auto& [name, value] : c.fields) headers.append(name, value);
        HTTPURLResponse response(*URL::parse("https://h/x"), 200, headers);
        const std::string what = c.fields.front().first + ": " + c.fields.front().second;
        EXPECT_EQ(response.mimeType(), c.mimeType) << what;
        EXPECT_EQ(response.textEncodingName(), c.charset) << what;
        EXPECT_EQ(response.expectedContentLength(), c.length) << what;
    }
}

}  // namespace
}  // namespace net
