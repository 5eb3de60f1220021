#include "net/URLError.h"

#include <gtest/gtest.h>

namespace net {
namespace {

TEST(URLErrorTest, TheFailingURLLeavesOutUserAndPassword) {
    auto error = URLError::make(URLErrorCannotConnectToHost, URL::parse("https://ann:s3cret@books.example/x?q=1"));
    EXPECT_EQ(error.userInfo()[base::kFailingURLKey].stringValue(), "https://books.example/x?q=1");
    EXPECT_EQ(error.userInfo()[base::kFailingURLStringKey].stringValue(), "https://books.example/x?q=1");
    EXPECT_EQ(error.description().find("s3cret"), std::string::npos);
    EXPECT_EQ(error.description().find("ann"), std::string::npos);

    auto plain = URLError::make(URLErrorTimedOut, URL::parse("https://books.example/x"));
    EXPECT_EQ(plain.userInfo()[base::kFailingURLKey].stringValue(), "https://books.example/x");
}

}  // namespace
}  // namespace net
