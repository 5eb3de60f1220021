/*
 * Checks how a ZKPV3Error turns a service code, an entity type and a field name into a numeric
 * client code. Rows of three tables feed parameterized tests: general rows cross types with
 * fields, while rows for codes led by "SW." or "MG." pair one client code with several service
 * codes. The parameterized tests build their errors through fault() and compare
 * getClientErrorCode() with the direct lookup of the matching table, so both ways must agree.
 * Plain tests then pin the table sizes, the prefix match, the wildcard lookup and the description
 * text.
 */
#include "data_transfer/ZKPV3Error.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "CoreZK/data_transfer/V3TestEntities.h"

namespace {

using Text = std::optional<std::string_view>;
// Stands for a part that is absent, which differs from an empty string: fault() would pass an
// empty string on to the setter.
constexpr Text none = std::nullopt;

// One row of the general table: every listed entity type with every listed field gives the client code.
struct GeneralRow {
    // With no value here the error's code stays unset; the last row expects 0 for that.
    Text code;
    std::vector<Text> types;
    // The test crosses this list with the types, so a row fits only if one number holds for every
    // pair.
    std::vector<Text> fields;
    // 8 is the answer for the unlisted code "9999" and also for many listed codes whose type or
    // field has no number of its own.
    std::int32_t expected;
};

// GoogleTest prints a failing parameter with this. Rows can share a text, for example two rows
// read "2040 → 8", so the loop in the test adds the type and field to its message.
std::ostream& operator<<(std::ostream& out, const GeneralRow& row) {
    return out << (row.code ? *row.code : "(no code)") << " → " << row.expected;
}

// Code and field are set only when given, so an absent one keeps the state of a new error. The
// entity is set in either case, and v3test::entity decides what a missing type yields.
std::shared_ptr<ZKPV3Error> fault(Text code, Text type = none, Text field = none) {
    auto error = std::make_shared<ZKPV3Error>();
    if (code) error->setCode(std::string(*code));
    if (field) error->setField(std::string(*field));
    error->setEntity(v3test::entity(type));
    return error;
}

// These lists are copied into kGeneralRows when the program starts. Objects in one source file are
// initialized in the order of their definitions, so the lists must stay above the table.
const std::vector<Text> kSales = {"Invoice", "SalesReceipt", "Estimate", "Payment"};
const std::vector<Text> kSalesAndPurchase = {"Invoice", "SalesReceipt", "Estimate", "Payment", "Purchase"};
// Samples for rows where the field must not matter: "610" with Customer has to give 501 without a
// field, with "Name" and with "WebAddr".
const std::vector<Text> kAnyField = {none, "Name", "WebAddr"};
// One element without a value, not an empty list. With an empty list the inner loop of the test
// would run zero times and the row would pass with nothing checked.
const std::vector<Text> kNoField = {none};

// A code takes several rows when its answer depends on type or field: Customer with "WebAddr"
// gives 530 under "2040" but 531 under "2050". Where none stands among the types, the row also
// covers an error without an entity type, such as "5010" giving 8.
const GeneralRow kGeneralRows[] = {
    {"**ZKPV3ResponseParsingError**", {none, "Invoice"}, kNoField, 54},
    {"610", kSalesAndPurchase, kAnyField, 1035},
    {"610", {"Vendor"}, kNoField, 4011},
    {"610", {"Customer"}, kAnyField, 501},
    {"610", {"Attachable"}, kNoField, 4503},
    {"610", {"Item", none}, kNoField, 8},
    {"6240", {"Customer", none, "Invoice"}, kNoField, 502},
    {"6240", {"Vendor"}, kNoField, 4004},
    {"6240", {"Item"}, kNoField, 815},
    {"6240", {"Department"}, kNoField, 6654},
    {"6240", {"Class"}, kNoField, 6604},
    {"700", {"Customer", none}, kNoField, 8},
    {"800", {"Customer"}, kNoField, 527},
    {"800", {"Vendor", none}, kNoField, 8},
    {"900", {"Customer"}, kNoField, 526},
    {"900", {none}, kNoField, 8},
    {"1000", {none, "Customer"}, kNoField, 8},
    {"1010", {none, "Customer"}, kNoField, 8},
    {"1020", {none, "Customer"}, kNoField, 8},
    {"2000", {none, "Customer"}, kNoField, 2003},
    {"2010", {none, "Customer"}, kNoField, 8},
    {"2020", {none, "Customer"}, kNoField, 2003},
    {"2030", {"Customer"}, kNoField, 518},
    {"2030", {"Payment"}, kNoField, 1071},
    {"2030", {"Invoice", none}, kNoField, 1044},
    {"2040",
     {"Customer"},
     {"Name", "GivenName", "FamilyName", "Title", "Suffix", "ContactName", "PrintOnCheckName"},
     503},
    {"2040", {"Customer"}, {"PrimaryPhone"}, 505},
    {"2040", {"Customer"}, {"PrimaryEmailAddr"}, 507},
    {"2040", {"Customer"}, {"WebAddr"}, 530},
    {"2040", {"Customer"}, {"Notes", none}, 8},
    {"2040", {"Vendor"}, {"Name"}, 4000},
    {"2040", {"Vendor"}, {"TaxIdentifier"}, 4006},
    {"2040", {"Vendor"}, {"WebAddr", none}, 8},
    {"2040", {"Payment"}, {"DocNumber"}, 1074},
    {"2040", {"Payment"}, {"Name"}, 8},
    {"2040", {"Item", none}, {none, "Name", "DocNumber"}, 1044},
    {"2050", {"Customer"}, {"Name", "GivenName", "FamilyName", "Title", "Suffix"}, 500},
    {"2050", {"Customer"}, {"CompanyName", "ContactName", "PrintOnCheckName"}, 516},
    {"2050", {"Customer"}, {"PrimaryPhone"}, 505},
    {"2050", {"Customer"}, {"PrimaryEmailAddr"}, 506},
    {"2050", {"Customer"}, {"WebAddr"}, 531},
    {"2050", {"Customer"}, {"Note"}, 523},
    {"2050", {"Customer"}, {"Description", none}, 8},
    {"2050", {"Vendor"}, {"Name"}, 4002},
    {"2050", {"Vendor"}, {"CompanyName"}, 4003},
    {"2050", {"Vendor"}, {"TaxIdentifier"}, 4005},
    {"2050", {"Vendor"}, {"AcctNum"}, 4009},
    {"2050", {"Payment"}, {"DocNumber"}, 1074},
    {"2050", {"Invoice", none}, {"CustomerMemo.value"}, 1011},
    {"2050", {"Invoice", none}, {"Description"}, 1012},
    {"2050", {"Invoice", none}, {"DocNumber", none}, 1044},
    {"2060", kSales, kNoField, 1045},
    {"2060", {"Purchase", none}, kNoField, 8},
    {"2070", kSales, kNoField, 1045},
    {"2140", {"Payment"}, kNoField, 1073},
    {"2140", {"Invoice"}, kNoField, 8},
    {"2160", kSales, kNoField, 1001},
    {"2200", {"Customer", "Vendor"}, kAnyField, 530},
    {"2200", {"CompanyInfo"}, {"WebAddr"}, 305},
    {"2200", {"CompanyInfo"}, {"Name", none}, 8},
    {"2200", {"Item", none}, kAnyField, 305},
    {"2210", {"Customer"}, {"PrimaryEmailAddr"}, 507},
    {"2210", {"Customer"}, {"WebAddr", none}, 8},
    {"2210", {"Vendor", none}, kAnyField, 507},
    {"2240", {"Payment"}, kNoField, 1088},
    {"2500", {"Customer"}, kAnyField, 518},
    {"2500", {"Vendor", none}, kAnyField, 1044},
    {"5010", {"Customer"}, kNoField, 519},
    {"5010", {"Invoice"}, kNoField, 1041},
    {"5010", {"SalesReceipt"}, kNoField, 1042},
    {"5010", {"Estimate"}, kNoField, 1043},
    {"5010", {"Payment"}, kNoField, 1069},
    {"5010", {"Purchase"}, kNoField, 5521},
    {"5010", {"Note"}, kNoField, 3000},
    {"5010", {"Vendor"}, kNoField, 4010},
    {"5010", {"Attachable"}, kNoField, 5010},
    {"5010", {"Item"}, kNoField, 817},
    {"5010", {"Preferences"}, kNoField, 309},
    {"5010", {"CompanyInfo"}, kNoField, 316},
    {"5010", {"Account", none}, kNoField, 8},
    {"5020", {none, "Invoice"}, kNoField, 29},
    {"5030", {"Estimate"}, kNoField, -10621},
    {"5030", {"Invoice"}, kNoField, 8},
    {"6080", {"Customer"}, kNoField, 504},
    {"6080", {"Vendor"}, kNoField, 4001},
    {"6110", {none, "Invoice"}, kNoField, 1075},
    {"6120", {none, "Invoice"}, kNoField, 1077},
    {"6130", {none, "Customer"}, kNoField, 529},
    {"6140", {"Estimate"}, kNoField, 1164},
    {"6140", {"Invoice"}, kNoField, 1165},
    {"6140", {"SalesReceipt"}, kNoField, 1166},
    {"6140", {"Payment", none}, kNoField, 1065},
    {"6180", {"Customer"}, kNoField, 525},
    {"6180", {"Item"}, kNoField, 818},
    {"6190", {none}, kNoField, 39},
    {"6200", {none}, kNoField, 1034},
    {"6210", {none}, kNoField, 1034},
    {"6220", {none, "Customer"}, kNoField, 8},
    {"6250", {"Purchase"}, kNoField, 1090},
    {"6250", {"Invoice", none}, kNoField, 1089},
    {"6270", kSalesAndPurchase, kNoField, 1167},
    {"6400", {"Purchase"}, kNoField, 5525},
    {"6410", {"Purchase"}, kNoField, 5525},
    {"6420", {"Customer"}, kNoField, 532},
    {"6430", {none}, kNoField, 816},
    {"6440", {none}, kNoField, 1168},
    {"6450", {none}, kNoField, 1578},
    {"6480", {none}, kNoField, 1177},
    {"9008", {none}, kNoField, 9008},
    {"9013", {none}, kNoField, 9013},
    {"9014", {none}, kNoField, 9014},
    {"9015", {none}, kNoField, 9015},
    {"9999", {none, "Invoice"}, kAnyField, 8},
    {none, {none, "Invoice"}, kNoField, 0},
};

class GeneralTableTest : public ::testing::TestWithParam<GeneralRow> {};

// A row expands to types times fields: "610" with kSalesAndPurchase and kAnyField makes 5 x 3 = 15
// errors. A new error is built for each pair, so nothing carries over, and EXPECT lets the
// remaining pairs run after a mismatch.
TEST_P(GeneralTableTest, GivesTheClientCodeForEveryListedTypeAndField) {
    const GeneralRow& row = GetParam();
    for (const Text& type : row.types) {
        for (const Text& field : row.fields) {
            auto error = fault(row.code, type, field);
            EXPECT_EQ(error->getClientErrorCode(), row.expected)
                << "type " << type.value_or("(none)") << ", field " << field.value_or("(none)");
            // None of these codes starts with "SW." or "MG.", so the general lookup called
            // directly must give the same number as the entry point that picks a table.
            EXPECT_EQ(error->clientErrorFromZKWError(), row.expected);
        }
    }
}

// Test names end in the row's position, counted from 0, so a row inserted in the middle renumbers
// those after it. Append or insert with that in mind if a filter names single rows.
INSTANTIATE_TEST_SUITE_P(PartRows, GeneralTableTest, ::testing::ValuesIn(kGeneralRows));

// The rows above hold 49 different codes besides "9999" and the missing one. An entry added to the
// map therefore fails here until this number, and with it a row, is added.
TEST(ZKPV3ErrorTest, TheGeneralTableListsEveryServiceCodeOnce) {
    // 48 service codes and the parse-failure code.
    EXPECT_EQ(ZKPV3Error::errorMap().size(), 49u);
}

// The charge-processing and gateway tables, each row a client code and the codes listed under it.
struct PrefixRow {
    // 0 marks codes that carry the prefix but are not in the table; an unlisted general code gives
    // 8 instead.
    std::int32_t expected;
    // No types or fields are listed, because the tests vary the type themselves and expect it to
    // change nothing.
    std::vector<std::string_view> codes;
};

// Shows the client code alone; the failure messages in the tests add the service code.
std::ostream& operator<<(std::ostream& out, const PrefixRow& row) { return out << row.expected; }

// The last row covers an unlisted code, the bare prefix and an unlisted number of a listed family.
// Client codes are not unique to a table: 1578 here comes from "SW.PAY_27", and the general code
// "6450" gives it too.
const PrefixRow kChargeRows[] = {
    {1551, {"SW.WS_5", "SW.PAY_12"}},
    {1552, {"SW.WS_6", "SW.PAY_13"}},
    {1553, {"SW.WS_7", "SW.PAY_46"}},
    {1555, {"SW.WS_8", "SW.PAY_47"}},
    {1556, {"SW.WS_3", "SW.WS_4", "SW.PAY_11"}},
    {1557, {"SW.WS_10"}},
    {1558, {"SW.WS_14", "SW.WS_15"}},
    {1559, {"SW.PAY_14"}},
    {1560, {"SW.PAY_24"}},
    {1561, {"SW.PAY_32"}},
    {1562, {"SW.PAY_35", "SW.PAY_36", "SW.PAY_37", "SW.PAY_38", "SW.PAY_42", "SW.PAY_43"}},
    {1563, {"SW.PAY_39"}},
    {1564, {"SW.PAY_40"}},
    {1565, {"SW.PAY_48"}},
    {1566, {"SW.PAY_49"}},
    {1567, {"SW.PAY_50"}},
    {1568, {"SW.PAY_78"}},
    {1569,
     {"SW.WS_36", "SW.PAY_4", "SW.PAY_5", "SW.PAY_8", "SW.PAY_9", "SW.PAY_19", "SW.PAY_30", "SW.PAY_33", "SW.PAY_34",
      "SW.PAY_44", "SW.PAY_51"}},
    {1570, {"SW.PAY_0"}},
    {1571, {"SW.PAY_6"}},
    {1572, {"SW.PAY_10"}},
    {1573, {"SW.PAY_15", "SW.PAY_16", "SW.PAY_17", "SW.PAY_18", "SW.PAY_20", "SW.PAY_21"}},
    {1574, {"SW.PAY_22"}},
    {1575, {"SW.PAY_23"}},
    {1576, {"SW.PAY_25"}},
    {1577, {"SW.PAY_26"}},
    {1578, {"SW.PAY_27"}},
    {1579, {"SW.PAY_29"}},
    {1580, {"SW.PAY_31"}},
    {1581, {"SW.PAY_41"}},
    {1582, {"SW.PAY_45"}},
    {0, {"SW.PAY_99", "SW.", "SW.WS_1"}},
};

// 9008 has no row here because it belongs to the general code "9008". The last row again holds the
// prefix with an unknown number and the prefix alone.
const PrefixRow kGatewayRows[] = {
    {9000, {"MG.002101"}}, {9001, {"MG.005001"}}, {9002, {"MG.002206"}}, {9003, {"MG.002405"}},
    {9004, {"MG.002404"}}, {9005, {"MG.018001"}}, {9006, {"MG.018002"}}, {9007, {"MG.014007"}},
    {9009, {"MG.002209"}}, {0, {"MG.999999", "MG."}},
};

class ChargeTableTest : public ::testing::TestWithParam<PrefixRow> {};

// An error with type "Invoice" and field "Name" must give the same number as one without a type,
// unlike general codes such as "2040", where both can decide.
TEST_P(ChargeTableTest, GivesTheClientCodeWhateverTheEntity) {
    for (auto code : GetParam().codes) {
        for (Text type : std::vector<Text>{none, "Invoice"}) {
            auto error = fault(code, type, "Name");
            // The two predicates must exclude each other, since a code belongs to one table at
            // most.
            EXPECT_TRUE(error->isChargeProcessingError()) << code;
            EXPECT_FALSE(error->isKexError()) << code;
            EXPECT_EQ(error->getClientErrorCode(), GetParam().expected) << code;
            EXPECT_EQ(error->clientErrorFromSWError(), GetParam().expected) << code;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PartRows, ChargeTableTest, ::testing::ValuesIn(kChargeRows));

class GatewayTableTest : public ::testing::TestWithParam<PrefixRow> {};

// Mirrors the charge test with the predicates swapped; no field is set here.
TEST_P(GatewayTableTest, GivesTheClientCodeWhateverTheEntity) {
    for (auto code : GetParam().codes) {
        for (Text type : std::vector<Text>{none, "Customer"}) {
            auto error = fault(code, type);
            EXPECT_TRUE(error->isKexError()) << code;
            EXPECT_FALSE(error->isChargeProcessingError()) << code;
            EXPECT_EQ(error->getClientErrorCode(), GetParam().expected) << code;
            EXPECT_EQ(error->clientErrorFromKEXError(), GetParam().expected) << code;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PartRows, GatewayTableTest, ::testing::ValuesIn(kGatewayRows));

// 58 and 9 are the counts of codes in the rows above without those expecting 0. Those last rows
// name codes that must stay out of the maps.
TEST(ZKPV3ErrorTest, TheChargeAndGatewayTablesHoldTheirCodesAlone) {
    EXPECT_EQ(ZKPV3Error::chargeProcessingErrorMap().size(), 58u);
    EXPECT_EQ(ZKPV3Error::kexErrorMap().size(), 9u);
}

// The result shows which table answered: 8 comes from the general one, while an unknown code in a
// prefixed table would give 0. If case were ignored, "sw.PAY_22" would give 1574 and "mg.002209"
// would give 9009.
TEST(ZKPV3ErrorTest, PrefixesAreCaseSensitiveAndLeadTheCode) {
    // Neither "sw." nor a code holding "SW." later goes to the charge-processing table.
    for (std::string_view code : {"sw.PAY_22", "X-SW.PAY_22", "mg.002209"}) {
        auto error = fault(code);
        EXPECT_FALSE(error->isChargeProcessingError()) << code;
        EXPECT_FALSE(error->isKexError()) << code;
        EXPECT_EQ(error->getClientErrorCode(), 8) << code;
    }
    // A missing code has no prefix to test, and both predicates must answer false for it.
    EXPECT_FALSE(fault(none)->isChargeProcessingError());
    EXPECT_FALSE(fault(none)->isKexError());
}

// The map with "**Any**" answers 1 for its own key and 2 for an unknown or a missing key. The
// plain map has no wildcard, so the same two lookups give a null pointer, which a caller has to
// expect.
TEST(ZKPV3ErrorTest, SubInfoTakesTheKeyElseTheWildcardElseNothing) {
    base::Dictionary map;
    map.set("Customer", base::Value(1));
    map.set("**Any**", base::Value(2));
    base::Dictionary plain;
    plain.set("Customer", base::Value(1));
    EXPECT_EQ(*ZKPV3Error::getErrorSubInfo(map, std::string("Customer")), base::Value(1));
    EXPECT_EQ(*ZKPV3Error::getErrorSubInfo(map, std::string("Vendor")), base::Value(2));
    EXPECT_EQ(*ZKPV3Error::getErrorSubInfo(map, std::nullopt), base::Value(2));
    EXPECT_EQ(ZKPV3Error::getErrorSubInfo(plain, std::string("Vendor")), nullptr);
    EXPECT_EQ(ZKPV3Error::getErrorSubInfo(plain, std::nullopt), nullptr);
}

TEST(ZKPV3ErrorTest, DescriptionNamesTheEntityClassesTypeAndTheFaultsTexts) {
    auto error = fault("610");
    error->setMessage("Object Not Found");
    error->setField("Id");
    // The helper was given no type, so "Invoice" in the expected text comes from this class. The
    // detail is left unset to show how a missing part prints.
    error->setEntityClass(v3test::entity("Invoice")->objectClass());
    EXPECT_EQ(error->description(),
              "<ZKPV3Error entityType=Invoice; code=610; message=Object Not Found; detail=(null); field=Id>");
    // A new error still prints all five parts, each as "(null)", so the layout does not depend on
    // what is set.
    EXPECT_EQ(ZKPV3Error().description(),
              "<ZKPV3Error entityType=(null); code=(null); message=(null); detail=(null); field=(null)>");
}

}  // namespace
