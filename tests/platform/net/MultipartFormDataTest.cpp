/*
 * Compares the encoded body byte for byte, using a fixed boundary so that the whole form is one
 * predictable string. The second test feeds quotes and line breaks into every text the caller
 * controls.
 */
#include "net/MultipartFormData.h"

#include <gtest/gtest.h>

namespace net {
namespace {

TEST(MultipartFormDataTest, WritesPartsInOrder) {
    MultipartFormData form("B");
    form.addField("note", "hi");
    form.addFile("file", "a.png", "image/png", base::Data::fromString("PNG"));
    EXPECT_EQ(form.contentType(), "multipart/form-data; boundary=B");
    EXPECT_EQ(form.body().toString(),
              "--B\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nhi\r\n"
              "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.png\"\r\nContent-Type: image/png\r\n\r\nPNG\r\n"
              "--B--\r\n");
    URLRequest r(*URL::parse("https://h/upload"));
    form.applyTo(r);
    EXPECT_EQ(r.valueForHTTPHeaderField("content-length"), std::to_string(form.body().length()));
    // Two forms made without a boundary must not share one.
    EXPECT_NE(MultipartFormData().boundary(), MultipartFormData().boundary());
}

TEST(MultipartFormDataTest, NamesAndTypesCannotAddHeaderLines) {
    MultipartFormData form("B");
    // In the two names a quote becomes %22, CR %0D and LF %0A; in the type the line breaks are
    // dropped, which leaves one long Content-Type line.
    form.addFile("f\"ield\r\nX-Name: 1", "a\r\nContent-Type: text/html\r\n\r\n<x>", "text/plain\r\nX-Injected: 1\r\n\r\nbody",
                 base::Data::fromString("bytes"));
    EXPECT_EQ(form.body().toString(),
              "--B\r\nContent-Disposition: form-data; name=\"f%22ield%0D%0AX-Name: 1\"; "
              "filename=\"a%0D%0AContent-Type: text/html%0D%0A%0D%0A<x>\"\r\n"
              "Content-Type: text/plainX-Injected: 1body\r\n\r\nbytes\r\n--B--\r\n");
}

}  // namespace
}  // namespace net
