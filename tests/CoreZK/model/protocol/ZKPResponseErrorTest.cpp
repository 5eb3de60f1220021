#include "model/protocol/ZKPResponseError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "error_handling/ZKPError.h"

namespace {

struct Row {
    std::vector<std::int64_t> serverCodes;
    std::int64_t clientCode;
};

const std::vector<Row> kTable = {
    {{1007, 5003, 5004, 999995, 999997}, 2003},
    {{1008}, 31},
    {{1009, 3112, 3212, 3512}, 1045},
    {{1017}, 1077},
    {{1018}, 1075},
    {{3001}, 502},
    {{3002}, 500},
    {{3004, 3005}, 517},
    {{3007}, 507},
    {{3013}, 518},
    {{3016, 3116, 3216, 3517, 3601, 3701, 3801}, 29},
    {{3018}, 525},
    {{3102, 3105, 3106, 3202, 3206, 3502, 3505, 3506, 3808}, 1044},
    {{3113, -13004}, 1000},
    {{3114}, 1025},
    {{3115}, 1027},
    {{3117, 3217, 3516, 3802}, 1035},
    {{3214}, 1026},
    {{3215}, 1028},
    {{3514}, 1030},
    {{3515}, 1029},
    {{3807}, 1073},
    {{3810}, 1071},
    {{3812}, 1074},
    {{3904}, 3001},
    {{105002}, 1034},
    {{201001}, 2001},
    {{201002}, 2002},
    {{-13006}, 1065},
    {{-11606}, 529},
    {{-11203}, 526},
    {{-11200}, 527},
    {{-10621}, -10621},
};

ZKPResponseError record(std::int32_t code, std::optional<std::int64_t> subCode = std::nullopt) {
    ZKPResponseError error;
    error.errorCode = code;
    if (subCode) {
        error.sourceError = std::make_shared<ZKPResponseSourceError>();
        error.sourceError->subErrorCode = *subCode;
    }
    return error;
}

TEST(ResponseErrorTest, EveryTableRowGivesItsClientCodeDirectlyAndBehind299) {
    std::size_t rows = 0;
    for (const Row& row : kTable) {
        for (std::int64_t server : row.serverCodes) {
            ++rows;
            for (const ZKPResponseError& error : {record(static_cast<std::int32_t>(server)), record(299, server)}) {
                const auto client = error.clientError();
                ASSERT_TRUE(client) << server;
                EXPECT_EQ(client->code(), row.clientCode) << server;
                EXPECT_EQ(client->serverCode(), 0) << server;
            }
        }
    }
    EXPECT_EQ(rows, 59u);
}

TEST(ResponseErrorTest, PassThroughCodesKeepTheRecordsOwnCode) {
    for (std::int64_t code : {21, 1035, 1041, 1042, 1043, 1069, 5521}) {
        const auto direct = record(static_cast<std::int32_t>(code)).clientError();
        EXPECT_EQ(direct->code(), code);
        EXPECT_EQ(direct->serverCode(), 0);
        const auto wrapped = record(299, code).clientError();
        EXPECT_EQ(wrapped->code(), 299) << code;
        EXPECT_EQ(wrapped->serverCode(), 0) << code;
    }
}

TEST(ResponseErrorTest, OtherCodesGiveCode8CarryingTheServerCode) {
    struct Case {
        std::int32_t code;
        std::optional<std::int64_t> subCode;
        std::int64_t serverCode;
    };
    for (const Case& c : std::vector<Case>{{8, {}, 8}, {4242, {}, 4242}, {0, {}, 0}, {299, 77, 77}, {299, {}, 0}}) {
        const auto client = record(c.code, c.subCode).clientError();
        EXPECT_EQ(client->code(), 8) << c.code;
        EXPECT_EQ(client->serverCode(), c.serverCode) << c.code;
    }
    EXPECT_FALSE(record(1008).entityType());
}

}  // namespace
