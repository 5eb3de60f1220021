/*
 * Checks how service error codes in text form become error objects and how those map to the
 * client's own codes. The base class splits a code into prefix and number, while the V4 and Tek
 * classes each add a prefix and a mapping. Most tests build an error from text such as "ZKW-5" and
 * read its fields back; others start from a payload dictionary or set the code directly. Copies
 * and descriptions are compared field by field.
 */
#include "data_transfer/TAVRServiceError.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "data_transfer/ZKWDTXTekError.h"
#include "data_transfer/ZKWV4Error.h"

namespace {

TEST(TAVRServiceErrorTest, TextCodeParsing) {
    struct Case {
        const char* code;
        bool parses;
        const char* prefix;
        std::int64_t number;
    };
    // The split falls at the first hyphen and the rest is read as a leading integer: "ABC-12-3"
    // gives 12, "AB--7" gives -7, and "ABC-x" still parses, with 0. A one-letter or empty prefix,
    // a missing hyphen or nothing after it yields no error object.
    const Case cases[] = {
        {"ABC-123", true, "ABC", 123}, {"ABC-12-3", true, "ABC", 12}, {"ABC-x", true, "ABC", 0},
        {"ZKW- 42", true, "ZKW", 42},  {"AB--7", true, "AB", -7},     {"A-1", false, "", 0},
        {"-12", false, "", 0},         {"ABC-", false, "", 0},        {"ABC", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto error = TAVRServiceError::errorWithErrorCode(c.code, std::string("message"));
        ASSERT_EQ(error != nullptr, c.parses);
        // For rejected codes the prefix and number columns are only fillers and are never
        // compared.
        if (!error) continue;
        EXPECT_EQ(error->prefix(), c.prefix);
        EXPECT_EQ(error->code(), c.number);
        EXPECT_EQ(error->message(), std::optional<std::string>("message"));
        // The base class has no mapping to client codes and answers -1.
        EXPECT_EQ(error->getClientErrorCode(), -1);
    }
    EXPECT_EQ(TAVRServiceError::errorPrefix(), std::nullopt);
    EXPECT_EQ(ZKWV4Error::errorPrefix(), std::optional<std::string>("ZKW"));
    EXPECT_EQ(ZKWDTXTekError::errorPrefix(), std::optional<std::string>("ZKWTEK"));
}

TEST(TAVRServiceErrorTest, V4ClientCodes) {
    // Several service codes can share one client code, as 10601 and 10602 share 39. 10621 comes
    // back as its own negative, and both 99999 and 0 end at 8.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"ZKW-10601", 39},   {"ZKW-10602", 39},  {"ZKW-10621", -10621}, {"ZKW-99999", 8},
        {"ZKW-13002", 9550}, {"ZKW-13071", 9561}, {"ZKW-11200", 527},   {"ZKW-0", 8},
    };
    for (const auto& [code, client] : cases) {
        SCOPED_TRACE(code);
        const auto error = ZKWV4Error::errorWithErrorCode(code);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->getClientErrorCode(), client);
    }
}

TEST(TAVRServiceErrorTest, TekClientCodes) {
    // Zero stays zero, and 9613 is the answer for codes outside the table, such as 600 and 100. A
    // large number is not necessarily outside it: 99999 maps to 9600.
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {0, 0},       {600, 9613},  {1, 9600},     {15, 9600},   {99999, 9600}, {110, 9601}, {167, 9601},
        {9992, 9601}, {103, 9602},  {108, 9603},   {109, 9604},  {324, 9605},   {179, 9606}, {185, 9607},
        {187, 9607},  {189, 9608},  {199, 9609},   {9993, 9610}, {9994, 9611},  {9995, 9612}, {100, 9613},
    };
    for (const auto& [code, client] : cases) {
        SCOPED_TRACE(code);
        const auto error = ZKWDTXTekError::errorWithErrorCode("ZKWTEK-" + std::to_string(code));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->getClientErrorCode(), client);
    }
    // The table lists 189 service codes.
    int listed = 0;
    // Counts every code that does not get the fallback 9613. The range must reach past 99999,
    // which is listed, and code 0 counts because it maps to 0.
    for (std::int64_t code = 0; code <= 100000; ++code) {
        ZKWDTXTekError error;
        error.setCode(code);
        if (error.getClientErrorCode() != 9613) ++listed;
    }
    EXPECT_EQ(listed, 189);
}

TEST(TAVRServiceErrorTest, TekErrorFromPayload) {
    EXPECT_EQ(ZKWDTXTekError::DTXTekErrorWithPayloadDictionary(nullptr), nullptr);
    const base::Dictionary withoutCode{{"interactiveUpdateErrorMsg", base::Value("Bank down")}};
    EXPECT_EQ(ZKWDTXTekError::DTXTekErrorWithPayloadDictionary(&withoutCode), nullptr);
    // A code of zero means there is nothing to report, so it gives no error, just like a null
    // payload or one without a code.
    const base::Dictionary zero{{"lastTekErrorCode", base::Value(std::int64_t{0})}};
    EXPECT_EQ(ZKWDTXTekError::DTXTekErrorWithPayloadDictionary(&zero), nullptr);

    const base::Dictionary payload{{"lastTekErrorCode", base::Value(std::int64_t{185})},
                                   {"interactiveUpdateErrorMsg", base::Value("Sign in at your bank")},
                                   {"helpTopic", base::Value("tek185")},
                                   {"userActionable", base::Value(true)}};
    const auto error = ZKWDTXTekError::DTXTekErrorWithPayloadDictionary(&payload);
    ASSERT_TRUE(error);
    // The payload carries only the number 185; the prefix comes from the class.
    EXPECT_EQ(error->prefix(), "ZKWTEK");
    EXPECT_EQ(error->code(), 185);
    EXPECT_EQ(error->getClientErrorCode(), 9607);
    EXPECT_EQ(error->message(), std::optional<std::string>("Sign in at your bank"));
    EXPECT_EQ(error->helpTopic(), std::optional<std::string>("tek185"));
    EXPECT_TRUE(error->userActionable());
    // The payload has no entry for this flag, and a missing flag reads as false.
    EXPECT_FALSE(error->fileableError());
}

TEST(TAVRServiceErrorTest, CopiesKeepEveryField) {
    const auto v4 = ZKWV4Error::errorWithErrorCode("ZKW-10621", std::string("m"), std::string("d"), std::string("i"));
    ASSERT_TRUE(v4);
    // copy() hands back a less specific pointer; the cast proves that the copy kept its own class
    // and did not shrink to the base.
    const auto v4Copy = std::dynamic_pointer_cast<ZKWV4Error>(v4->copy());
    ASSERT_TRUE(v4Copy);
    EXPECT_NE(v4Copy.get(), v4.get());
    EXPECT_EQ(v4Copy->prefix(), "ZKW");
    EXPECT_EQ(v4Copy->code(), 10621);
    EXPECT_EQ(v4Copy->message(), std::optional<std::string>("m"));
    EXPECT_EQ(v4Copy->detail(), std::optional<std::string>("d"));
    EXPECT_EQ(v4Copy->moreInfo(), std::optional<std::string>("i"));
    EXPECT_EQ(v4Copy->getClientErrorCode(), -10621);
    EXPECT_EQ(v4Copy->description(), v4->description());

    auto tek = ZKWDTXTekError::errorWithErrorCode("ZKWTEK-108", std::string("m"));
    ASSERT_TRUE(tek);
    tek->setHelpTopic(std::string("help"));
    tek->setUserActionable(true);
    // This flag is false when nothing sets it, so only true can reveal a copy that leaves it out.
    tek->setFileableError(true);
    const auto tekCopy = std::dynamic_pointer_cast<ZKWDTXTekError>(tek->copy());
    ASSERT_TRUE(tekCopy);
    EXPECT_EQ(tekCopy->code(), 108);
    EXPECT_EQ(tekCopy->message(), std::optional<std::string>("m"));
    EXPECT_EQ(tekCopy->helpTopic(), std::optional<std::string>("help"));
    EXPECT_TRUE(tekCopy->userActionable());
    EXPECT_TRUE(tekCopy->fileableError());
}

TEST(TAVRServiceErrorTest, Descriptions) {
    const auto v4 = ZKWV4Error::errorWithErrorCode("ZKW-5", std::string("m"));
    // The subclass text is placed in front of the base text. Absent strings print as (null), and
    // the Tek flags print as YES or NO.
    EXPECT_EQ(v4->description(), "#ZKWV4Error: #ServiceError: [prefix=ZKW; code=5; message=m; detail=(null); moreInfo=(null)]");
    auto tek = ZKWDTXTekError::errorWithErrorCode("ZKWTEK-7");
    tek->setUserActionable(true);
    EXPECT_EQ(tek->description(), "#ZKWDTXTekError: [helpTopic=(null); userActionable=YES; fileableError=NO]: "
                                  "#ServiceError: [prefix=ZKWTEK; code=7; message=(null); detail=(null); moreInfo=(null)]");
}

}  // namespace
