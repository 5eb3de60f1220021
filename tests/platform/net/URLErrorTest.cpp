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

    auto secret = URLError::make(URLErrorTimedOut, URL::parse("https://books.example/cb?code=c1&access_token=t1&state=s"),
                                 "failed for https://books.example/cb?code=c1");
    EXPECT_EQ(secret.userInfo()[base::kFailingURLKey].stringValue(), "https://books.example/cb?code=***&access_token=***&state=s");
    EXPECT_EQ(secret.userInfo()[base::kFailingURLStringKey].stringValue(),
              "https://books.example/cb?code=***&access_token=***&state=s");
    EXPECT_EQ(secret.description().find("c1"), std::string::npos);
    EXPECT_EQ(secret.description().find("t1"), std::string::npos);

    auto plain = URLError::make(URLErrorTimedOut, URL::parse("https://books.example/x"));
    EXPECT_EQ(plain.userInfo()[base::kFailingURLKey].stringValue(), "https://books.example/x");
}

}  // namespace
}  // namespace net
