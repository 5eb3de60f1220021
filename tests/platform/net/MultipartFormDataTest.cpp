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
    EXPECT_NE(MultipartFormData().boundary(), MultipartFormData().boundary());
}

}  // namespace
}  // namespace net
