/*
 * Builds V3 error responses from short fault lists and checks what can be derived from them: the
 * client and server codes, the entity type and the description text. A table of rows drives one
 * parameterised test, where each row goes through responseError and then clientError. The order
 * and mix of faults matter to the result, so several rows pair the same kinds of fault in
 * different ways.
 */
#include "data_transfer/ZKPV3ResponseError.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "CoreZK/data_transfer/V3TestEntities.h"
#include "Stalwick/utilities/LogCapture.h"
#include "error_handling/ZKPError.h"

namespace {

using Text = std::optional<std::string_view>;
constexpr Text none = std::nullopt;

struct Fault {
    // Without a value the code is left unset on the error, which differs from setting an empty
    // one; the row "fault without code skipped" needs this.
    Text code;
    Text type = none;
};

std::shared_ptr<ZKPV3ResponseError> responseError(const std::vector<Fault>& faults) {
    ZKPV3ResponseError::V3Errors errors;
    for (const auto& f : faults) {
        auto error = std::make_shared<ZKPV3Error>();
        if (f.code) error->setCode(std::string(*f.code));
        error->setEntity(v3test::entity(f.type));
        errors.push_back(error);
    }
    auto out = std::make_shared<ZKPV3ResponseError>();
    out->setV3Errors(std::move(errors));
    return out;
}

struct ClientRow {
    const char* name;
    std::vector<Fault> faults;
    std::int64_t client;
    // Stays 0 when no fault in the row carries a plain numeric code, as with "SW.PAY_22" alone.
    std::int64_t server;
};

// GoogleTest prints a failing parameter through this operator, so the row shows up by its name.
std::ostream& operator<<(std::ostream& out, const ClientRow& row) { return out << row.name; }

// A charge code changes the client code of a general fault in either order: "610" on an Invoice
// gives 1035 next to an unlisted gateway code, but 1583 next to "SW.PAY_22", and the server code
// is 610 both times. Client code 8 is the fallback, also for an empty list.
const ClientRow kClientRows[] = {
    {"charge then other", {{"SW.PAY_22"}, {"610", "Invoice"}}, 1583, 610},
    {"other then charge", {{"610", "Invoice"}, {"SW.PAY_22"}}, 1583, 610},
    {"charge alone", {{"SW.PAY_22"}}, 1574, 0},
    {"gateway alone", {{"MG.002206"}}, 9002, 0},
    {"unlisted charge alone", {{"SW.PAY_99"}}, 8, 0},
    {"unlisted charge then listed", {{"SW.PAY_99"}, {"SW.PAY_23"}}, 1575, 0},
    {"first non-zero general decides", {{"1000"}, {"610", "Invoice"}}, 8, 1000},
    {"unlisted gateway gives way", {{"MG.999999"}, {"610", "Invoice"}}, 1035, 610},
    {"fault without code skipped", {{none}, {"610", "Customer"}}, 501, 610},
    {"parse failure", {{"**ZKPV3ResponseParsingError**"}}, 54, 0},
    {"unlisted service code", {{"9999"}}, 8, 9999},
    {"no faults", {}, 8, 0},
};

class ClientErrorTest : public ::testing::TestWithParam<ClientRow> {};

TEST_P(ClientErrorTest, GivesTheClientAndServerCodes) {
    auto error = responseError(GetParam().faults)->clientError();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), GetParam().client);
    EXPECT_EQ(error->serverCode(), GetParam().server);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClientErrorTest, ::testing::ValuesIn(kClientRows));

TEST(ZKPV3ResponseErrorTest, ClientErrorIsLoggedWithBothCodes) {
    zktest::LogCapture log;
    auto error = responseError({{"SW.PAY_22"}, {"610", "Invoice"}})->clientError();
    // The description is taken from the returned error, so the check pins the layout of the log
    // line and the two codes, not the wording of the message.
    const std::string expected =
        "Error: " + error->description() + ", Client errorCode: 1583, Server errorCode: 610";
    EXPECT_NE(log.text().find(expected), std::string::npos) << log.text();
}

TEST(ZKPV3ResponseErrorTest, EntityTypeComesFromTheFirstFaultThatNamesOne) {
    // The first fault names nothing; the second is about an estimate.
    EXPECT_EQ(responseError({{"610"}, {"610", "Estimate"}})->entityType(), "Estimate");
    // Without an entity the fault's entity class counts; the entity comes before it.
    auto error = responseError({{"610"}, {"610", "Invoice"}});
    // The search goes fault by fault: the class on the first fault wins over the Invoice entity on
    // the second.
    error->v3Errors()[0]->setEntityClass(v3test::entity("Customer")->objectClass());
    EXPECT_EQ(error->entityType(), "Customer");
    error->v3Errors()[1]->setEntityClass(v3test::entity("Vendor")->objectClass());
    EXPECT_EQ(responseError({{"610", "Invoice"}})->entityType(), "Invoice");
    EXPECT_EQ(responseError({{"610"}})->entityType(), std::nullopt);
    EXPECT_EQ(responseError({})->entityType(), std::nullopt);
}

TEST(ZKPV3ResponseErrorTest, PlainResponseErrorHasNoEntityType) {
    ZKPResponseError plain;
    plain.errorCode = 21;
    EXPECT_EQ(plain.entityType(), std::nullopt);
    EXPECT_EQ(plain.className(), "ZKPResponseError");
    EXPECT_EQ(ZKPV3ResponseError().className(), "ZKPV3ResponseError");
    EXPECT_TRUE(ZKPV3ResponseError().isKindOfClass("ZKPResponseErrorBase"));
}

TEST(ZKPV3ResponseErrorTest, DescriptionListsTheFaults) {
    auto error = responseError({{"610"}});
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(error->description().rfind("<ZKPV3ResponseError v3Errors=", 0), 0u);
    EXPECT_NE(error->description().find("<ZKPV3Error entityType=(null); code=610;"), std::string::npos)
        << error->description();
}

}  // namespace
