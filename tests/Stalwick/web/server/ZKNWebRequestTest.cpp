/*
 * Tests how ZKNWebRequest reads its fields from query keys, derives the callback index, copies
 * itself and parses its payload as JSON on demand.
 */
#include "web/server/ZKNWebRequest.h"

#include <gtest/gtest.h>

namespace {

TEST(ZKNWebRequest, ReadsTheQueryKeys) {
    // The value of "data" is not taken as the payload; the key's presence just asks for a fetch.
    const ZKNWebRequest request(base::Dictionary{{"cmd", "status"}, {"v", "3"}, {"data", "ignored"}});
    EXPECT_EQ(request.command(), "status");
    EXPECT_EQ(request.version(), "3");
    // The index is the command followed by the version, "status" + "3"; without a version, as
    // below, it is the command alone.
    EXPECT_EQ(request.callbackIndex(), "status3");
    EXPECT_TRUE(request.shouldFetchData());

    const ZKNWebRequest bare(base::Dictionary{{"cmd", "log"}});
    EXPECT_EQ(bare.callbackIndex(), "log");
    EXPECT_FALSE(bare.shouldFetchData());
    EXPECT_EQ(bare.data(), "");
}

TEST(ZKNWebRequest, CallbackIndexKeepsItsFirstValue) {
    ZKNWebRequest request("status", "3", "", false, std::nullopt, {});
    // The index has not been read before these setters, so a value computed on first read would
    // come out as "other9" and fail.
    request.setCommand("other");
    request.setVersion("9");
    EXPECT_EQ(request.callbackIndex(), "status3");
}

TEST(ZKNWebRequest, CopyKeepsFieldsButNotTheParsedPayload) {
    ZKNWebRequest request("open", "1", R"({"a":1})", true, net::URL::parse("https://app.example/x"), {});
    // Parses before copying, so that the source already holds a parsed payload.
    ASSERT_TRUE(request.getJson());
    ZKNWebRequest copy(request);
    EXPECT_EQ(copy.callbackIndex(), "open1");
    EXPECT_TRUE(copy.shouldFetchData());
    EXPECT_EQ(copy.sourceURL()->absoluteString(), "https://app.example/x");
    EXPECT_EQ((*copy.getJson())["a"].integerValue(), 1);
}

TEST(ZKNWebRequest, GetJsonParsesOnceAndRetriesAfterFailure) {
    ZKNWebRequest request("open", "1", "{not json", false, std::nullopt, {});
    EXPECT_FALSE(request.getJson());
    // The failed parse must not be remembered, and new data must also replace an earlier good
    // result, as the empty payload below checks.
    request.setData(R"({"route":"invoice"})");
    ASSERT_TRUE(request.getJson());
    EXPECT_EQ((*request.getJson())["route"].stringValue(), "invoice");
    request.setData("");
    EXPECT_FALSE(request.getJson());
}

TEST(ZKNWebRequest, Description) {
    const ZKNWebRequest request("log", "2", "hi", false, net::URL::parse("https://app.example/"), {});
    EXPECT_EQ(request.description(),
              "ZKNWebRequest Command='log' \nVersion='2' \nData='hi'\nsourceURL='https://app.example/' \n"
              "CallbackIndex='log2'");
}

}  // namespace
