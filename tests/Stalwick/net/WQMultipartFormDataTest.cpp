#include "net/WQMultipartFormData.h"

#include <gtest/gtest.h>

#include <string>

#include "base/Files.h"
#include "support/TestHome.h"

namespace {

TEST(WQMultipartFormDataTest, FormPartThenFilePartThenTheClosingBoundary) {
    WQMultipartFormData form;
    form.appendPartWithFormData(base::Data::fromString(R"({"a":1})"), "file_metadata_1");
    form.appendPartWithFileData(base::Data::fromString("PNG"), "file_content_1", "logo.png", "image/png");
    const std::string expected =
        "---Boundary+0xAbCdEfGbOuNdArY\r\n"
        "Content-Disposition: form-data; name=\"file_metadata_1\"\r\n"
        "Content-Type: application/json; charset=UTF-8\r\n"
        "Content-Transfer-Encoding: 8bit\r\n"
        "\r\n"
        "{\"a\":1}"
        "\r\n---Boundary+0xAbCdEfGbOuNdArY\r\n"
        "Content-Disposition: form-data; name=\"file_content_1\"; filename=\"logo.png\"\r\n"
        "Content-Type: image/png\r\n"
        "\r\n"
        "PNG"
        "\r\n---Boundary+0xAbCdEfGbOuNdArY--\r\n\r\n";
    EXPECT_EQ(form.data().toString(), expected);
}

TEST(WQMultipartFormDataTest, NamesAndHeaderValuesCannotAddHeaderLines) {
    WQMultipartFormData form;
    form.appendPartWithFileData(base::Data::fromString("x"), "n\"\r\nX-Injected: 1",
                                "a.txt\"\r\nContent-Type: text/html", "text/plain\r\nX-Other: 2");
    const std::string body = form.data().toString();
    EXPECT_NE(body.find("name=\"n%22%0D%0AX-Injected: 1\"; filename=\"a.txt%22%0D%0AContent-Type: text/html\"\r\n"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("Content-Type: text/plainX-Other: 2\r\n"), std::string::npos) << body;
    EXPECT_EQ(body.find("\r\nX-Injected"), std::string::npos);
    EXPECT_EQ(body.find("\r\nX-Other"), std::string::npos);
}

TEST(WQMultipartFormDataTest, FileURLPart) {
    const std::string path = zktest::testHome() + "/report.json";
    ASSERT_TRUE(base::Files::writeAtomically(path, base::Data::fromString("[1]")));
    WQMultipartFormData form;
    ASSERT_TRUE(form.appendPartWithFileURL(net::URL::fileURL(path), "doc"));
    EXPECT_NE(form.data().toString().find("name=\"doc\"; filename=\"report.json\"\r\nContent-Type: application/json\r\n\r\n[1]"),
              std::string::npos)
        << form.data().toString();

    auto notFile = form.appendPartWithFileURL(*net::URL::parse("https://example.com/a"), "doc");
    ASSERT_FALSE(notFile);
    EXPECT_EQ(notFile.error().domain(), "WQNetworkingErrorDomain");
    EXPECT_EQ(notFile.error().code(), -1000);
    EXPECT_EQ(notFile.error().localizedFailureReason(), "Expected URL to be a file URL");
    EXPECT_FALSE(form.appendPartWithFileURL(net::URL::fileURL(zktest::testHome() + "/missing"), "doc"));
}

}  // namespace
