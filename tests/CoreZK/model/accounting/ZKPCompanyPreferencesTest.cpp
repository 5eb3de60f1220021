/*
 * Pins down how company preferences are read from and written to a JSON document held by the
 * object. Most tests load a document from text, go through typed getters and setters or dotted key
 * paths, and compare the document as JSON text, so the order of members counts as well as the
 * values. Custom fields and name/value entries are lists searched by name, while references to
 * other entities are kept beside the document and merged in when the body is built. The remaining
 * tests cover validation, copying, archiving, the description and the XML form.
 */
#include "model/accounting/ZKPCompanyPreferences.h"

#include <gtest/gtest.h>

#include <functional>

#include "CoreZK/support/AccountingTestConfiguration.h"
#include "app/ZKPAppContext.h"
#include "base/Archiver.h"
#include "base/JSON.h"
#include "base/Unarchiver.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPItem.h"
#include "xml/ZKPObjectXMLMapping.h"

using accountingtest::TestPlatformConfiguration;

namespace {

// Unwraps the written text with value(), so it suits only documents that can be expressed as JSON.
// One holding a Date, as at the end of the copying test, cannot.
std::string jsonOf(const base::Dictionary& document) { return base::JSON::write(base::Value(document)).value(); }

// Text that does not parse to an object leaves the document empty instead of failing here, so a
// typing slip in a test's JSON shows up as missing values in the checks that follow.
ZKPCompanyPreferences withDocument(std::string_view json) {
    ZKPCompanyPreferences preferences;
    preferences.setJsonData(std::string(json));
    return preferences;
}

// Success maps to 0, so a table of cases can hold one number per row, with 0 for a valid object.
std::int64_t codeOf(const ZKPValidationResult& result) { return result ? 0 : result.error().code(); }

using Prefs = ZKPCompanyPreferences;

}  // namespace

// The v3 type and the XML element differ only in the case of their first letter, and the entity
// type is a third name, so none can stand in for another.
TEST(ZKPCompanyPreferencesTest, ClassNames) {
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<Prefs>(), "companyPreferences");
    EXPECT_EQ(ZKPEntityBase::v3EntityTypeOf<Prefs>(), "Preferences");
    EXPECT_EQ(getXMLElementName(Prefs::runtimeClass), "preferences");
}

TEST(ZKPCompanyPreferencesTest, AnEmptyDocumentReadsFalseNothingAndZero) {
    const Prefs p;
    // Wrapping the member functions in std::function lets one loop call them on the object. They
    // carry no printable name, so a failure reports the index in this list.
    const std::function<bool(const Prefs&)> booleans[] = {
        &Prefs::usingSalesTax, &Prefs::discountEnabled, &Prefs::estimateEnabled, &Prefs::shippingEnabled,
        &Prefs::depositEnabled, &Prefs::ovrSupportEnabled, &Prefs::itemsEnabledForSales,
        &Prefs::itemsEnabledForPurchase, &Prefs::billableExpensesTrackingEnabled,
        &Prefs::purchaseTrackingByCustomerEnabled, &Prefs::multiCurrencyEnabled, &Prefs::isQuantityWithPriceAndRate,
        &Prefs::customTxnNumbersEnabled, &Prefs::serviceDatesEnabled, &Prefs::eTransactionPaymentEnabled,
        &Prefs::eTransactionAttachPDF, &Prefs::trackQuantityOnHand, &Prefs::departmentTrackingEnabled,
        &Prefs::classTrackingPerTxn, &Prefs::classTrackingPerTxnLineItem, &Prefs::isSFCEnabled,
        &Prefs::shouldCopyDTXTransactionDescriptionToMemo, &Prefs::eTransactionEnabled, &Prefs::customField1Enabled,
        &Prefs::customField3Enabled, &Prefs::purchaseCustomField2Enabled};
    for (std::size_t i = 0; i < std::size(booleans); ++i) EXPECT_FALSE(booleans[i](p)) << i;
    const std::function<std::optional<std::string>(const Prefs&)> texts[] = {
        &Prefs::defaultCustomerMessage, &Prefs::homeCurrency, &Prefs::estimateMessage, &Prefs::customerTerminology,
        &Prefs::departmentTerminology, &Prefs::eTransactionEnabledStatus, &Prefs::emailInvoiceMessageSubject,
        &Prefs::emailStatementMessageMessage, &Prefs::reportBasis, &Prefs::displayDateFormatName,
        &Prefs::displayNumberFormatName, &Prefs::customField2Label, &Prefs::purchaseCustomField1Label};
    for (std::size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(texts[i](p), std::nullopt) << i;
    EXPECT_EQ(p.customField1Order(), 0);
    EXPECT_EQ(p.purchaseCustomField3Order(), 0);
    // 3 is the type of Location, the fallback when no word is stored, so this getter does not
    // start at zero as the orders do.
    EXPECT_EQ(p.departmentTerminologyType(), 3);
    EXPECT_EQ(p.daysBillsAreDue(), 0);
    EXPECT_FALSE(p.defaultSalesTaxCode());
    EXPECT_EQ(p.dateValue("ReportPrefs.ReportBasis"), std::nullopt);
    EXPECT_EQ(p.numberValue("ReportPrefs.ReportBasis"), std::nullopt);
}

// Texts and numbers both read as text: 12.50 comes back as "12.5" and false as "0", because a
// boolean counts as a number. Objects, arrays and null give nothing, and so does a path that is
// empty, ends at a missing member or tries to go on through a text, such as "A.S.x".
TEST(ZKPCompanyPreferencesTest, ValuesReadByKeyPath) {
    const auto p = withDocument(R"({"TaxPrefs":{"UsingSalesTax":true},"A":{"N":12.50,"I":7,"F":false,"S":"x",)"
                                R"("O":{"k":1},"L":[1],"Z":null},"Top":"t"})");
    EXPECT_TRUE(p.usingSalesTax());
    struct Case {
        const char* path;
        std::optional<std::string> text;
        bool number;
    };
    const Case cases[] = {
        {"A.N", "12.5", true}, {"A.I", "7", true},           {"A.F", "0", true},         {"A.S", "x", false},
        {"A.O", std::nullopt, false}, {"A.L", std::nullopt, false}, {"A.Z", std::nullopt, false},
        {"A.S.x", std::nullopt, false}, {"A.missing", std::nullopt, false}, {"Top", "t", false},
        {"Top.x", std::nullopt, false}, {"", std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(p.stringValue(c.path), c.text) << c.path;
        EXPECT_EQ(p.numberValue(c.path).has_value(), c.number) << c.path;
    }
}

// Text is read by its beginning: in " +007" the space, the sign and the zeros are passed over and
// the 7 makes it true, while "0" is false. For a JSON number being nonzero is not enough: 2 is
// true but 0.5 is false.
TEST(ZKPCompanyPreferencesTest, BooleanReading) {
    const std::pair<const char*, bool> cases[] = {
        {R"("true")", true}, {R"("YES")", true}, {R"("1")", true},    {R"(" +007")", true}, {"true", true},
        {"2", true},         {R"("false")", false}, {R"("NO")", false}, {R"("0")", false}, {"0.5", false},
        {"false", false},    {"null", false},       {"{}", false},
    };
    for (const auto& [json, expected] : cases)
        EXPECT_EQ(withDocument(std::string(R"({"TaxPrefs":{"UsingSalesTax":)") + json + "}}").usingSalesTax(), expected)
            << json;
}

// The setter replaces the JSON boolean by the text "false", so a document may hold either form and
// the getter has to understand both.
TEST(ZKPCompanyPreferencesTest, BooleanSettersStoreTexts) {
    auto p = withDocument(R"({"TaxPrefs":{"UsingSalesTax":true}})");
    p.setUsingSalesTax(false);
    EXPECT_EQ(jsonOf(p.json()), R"({"TaxPrefs":{"UsingSalesTax":"false"}})");
    EXPECT_FALSE(p.usingSalesTax());
    p.setMultiCurrencyEnabled(true);
    EXPECT_EQ(p.json()["CurrencyPrefs"]["MultiCurrencyEnabled"], base::Value("true"));
    EXPECT_TRUE(p.multiCurrencyEnabled());
}

// These keys name references to other entities, whose ids go into the document when toV3Map builds
// the body. The text, boolean and date setters must leave them alone, both where a value exists,
// as for the tax group code, and where writing would create new objects.
TEST(ZKPCompanyPreferencesTest, TheSevenReferenceKeysAreNeverWrittenAsText) {
    const std::string original = R"({"TaxPrefs":{"TaxGroupCodeRef":{"value":"5"}}})";
    for (std::string_view key : {ZKP_V3_PREFS_SALES_TAX_TAX_GROUP_CODE_REF, ZKP_V3_PREFS_DEFAULT_SALES_TERMS,
                                 ZKP_V3_PREFS_DEFAULT_ITEM, ZKP_V3_PREFS_OTHER_DEFAULT_ITEM,
                                 ZKP_V3_PREFS_UNCATEGORIZED_ASSET_ACCOUNT_ID,
                                 ZKP_V3_PREFS_UNCATEGORIZED_INCOME_ACCOUNT_ID,
                                 ZKP_V3_PREFS_UNCATEGORIZED_EXPENSE_ACCOUNT_ID}) {
        // A fresh document for each key keeps a stray write under one key from showing up under
        // the next.
        auto p = withDocument(original);
        p.setStringValue("9", key);
        p.setStringValue(std::nullopt, key);
        p.setBoolValue(true, key);
        p.setDateValue(base::Date(0), key);
        EXPECT_EQ(jsonOf(p.json()), original) << key;
    }
}

// Setting creates the missing objects along the path. Setting nothing erases just the last member,
// so an empty HomeCurrency object stays behind and the getter again gives nothing.
TEST(ZKPCompanyPreferencesTest, SetHomeCurrencyCreatesTheObjectsAndNothingRemovesOnlyTheValue) {
    Prefs p;
    p.setHomeCurrency("EUR");
    EXPECT_EQ(jsonOf(p.json()), R"({"CurrencyPrefs":{"HomeCurrency":{"value":"EUR"}}})");
    EXPECT_EQ(p.homeCurrency(), "EUR");
    p.setHomeCurrency(std::nullopt);
    EXPECT_EQ(jsonOf(p.json()), R"({"CurrencyPrefs":{"HomeCurrency":{}}})");
    EXPECT_EQ(p.homeCurrency(), std::nullopt);
}

// Neither nothing nor a text value changes a stored number: after 3, the calls with nullopt and
// "4" leave 3 in place. Unlike the home currency and date setters, this one cannot be used to
// clear a value.
TEST(ZKPCompanyPreferencesTest, NumbersAreWrittenAsTheyAre) {
    Prefs p;
    p.setNumberValue(base::Value(3), "A.B");
    p.setNumberValue(std::nullopt, "A.B");
    p.setNumberValue(base::Value("4"), "A.B");
    EXPECT_EQ(jsonOf(p.json()), R"({"A":{"B":3}})");
    EXPECT_EQ(p.numberValue("A.B"), base::Value(3));
}

// A date-time is recognised by its zone ending, so "+01:00" alone passes, while a full date and
// time without a zone counts only as a date. The kinds overlap: "-0700" is both a date-time and a
// number. A number may have a comma as its decimal mark, but no leading space and no second
// separator.
TEST(ZKPCompanyPreferencesTest, DateTexts) {
    struct Case {
        const char* text;
        bool dateTime;
        bool date;
        bool number;
    };
    const Case cases[] = {
        {"2026-03-01T10:00:00Z", true, true, false},  {"2026-03-01t10:00:00z", true, true, false},
        {"2026-03-01T10:00:00+01:00", true, true, false}, {"2026-03-01T10:00:00+0100", true, true, false},
        {"+01:00", true, false, false},                 {"-0700", true, false, true},
        {"2026-03-01", false, true, false},             {"2026-03-01T10:00:00", false, true, false},
        {"12", false, false, true},                     {"-2.5", false, false, true},
        {"3,7", false, false, true},                    {"1.2.3", false, false, false},
        {"", false, false, false},                      {" 1", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Prefs::isStringADateTimeValue(c.text), c.dateTime) << c.text;
        EXPECT_EQ(Prefs::isStringADateValue(c.text), c.date) << c.text;
        EXPECT_EQ(Prefs::isStringANumberValue(c.text), c.number) << c.text;
    }
}

TEST(ZKPCompanyPreferencesTest, DatesReadAndWritten) {
    const auto p = withDocument(R"({"D":{"Colon":"2026-03-01T10:00:00+01:00","Plain":"2026-03-01T10:00:00+0100",)"
                                R"("Zulu":"2026-03-01T09:00:00Z","Day":"2026-03-01","Text":"soon"}})");
    // 10:00 at one hour ahead of UTC is 09:00 UTC, so the colon, plain and Zulu forms must all
    // give this one instant.
    const base::Date nineUTC(1772355600.0);  // 2026-03-01 09:00:00 UTC
    EXPECT_EQ(p.dateValue("D.Colon"), nineUTC);
    EXPECT_EQ(p.dateValue("D.Plain"), nineUTC);
    EXPECT_EQ(p.dateValue("D.Zulu"), nineUTC);
    // A day without a time is read as noon, 10800 seconds after nineUTC. Noon UTC falls on the
    // same calendar day in zones from twelve hours behind to less than twelve hours ahead.
    EXPECT_EQ(p.dateValue("D.Day"), base::Date(1772366400.0));  // 12:00 UTC of that day
    EXPECT_EQ(p.dateValue("D.Text"), std::nullopt);

    Prefs written;
    written.setDateValue(nineUTC, "D.When");
    const auto text = written.stringValue("D.When").value();
    EXPECT_TRUE(Prefs::isStringADateTimeValue(text)) << text;
    EXPECT_NE(text.find_last_of("+-"), std::string::npos);
    // The length is compared instead of the text, so the check holds whichever offset is written:
    // "+0000" and "+0100" both make 24 characters, while a colon in the offset would make 25.
    EXPECT_EQ(text.size(), std::string("2026-03-01T09:00:00+0000").size()) << "an offset without a colon: " << text;
    EXPECT_EQ(written.dateValue("D.When"), nineUTC);
    written.setDateValue(std::nullopt, "D.When");
    EXPECT_EQ(jsonOf(written.json()), R"({"D":{}})");
}

// A text that is an array, a bare string, malformed or empty, or no text at all, clears what was
// loaded before; the old document is not kept. Good text replaces it whole and is not merged, so
// "A" is gone after "B" is loaded.
TEST(ZKPCompanyPreferencesTest, LoadingReplacesTheDocumentOrLeavesItEmpty) {
    for (std::optional<std::string> text : {std::optional<std::string>("[1,2]"), std::optional<std::string>("{nope"),
                                            std::optional<std::string>("\"text\""), std::optional<std::string>(""),
                                            std::optional<std::string>()}) {
        auto p = withDocument(R"({"A":1})");
        p.setJsonData(text);
        EXPECT_TRUE(p.json().empty()) << text.value_or("(none)");
    }
    auto p = withDocument(R"({"A":1})");
    p.setJsonData(R"({"B":{"C":[{"D":1}]}})");
    EXPECT_EQ(jsonOf(p.json()), R"({"B":{"C":[{"D":1}]}})");
}

// These settings are entries in a list, found by their Name. The first write creates OtherPrefs
// and NameValue, a later write to the same name changes the entry in place, and a new name is
// appended. Booleans are stored here as "YES" and "NO", not as the "true" and "false" of the key
// path setters.
TEST(ZKPCompanyPreferencesTest, NameValueEntries) {
    Prefs p;
    p.setDisplayDateFormatName("dd.MM.yyyy");
    EXPECT_EQ(jsonOf(p.json()), R"({"OtherPrefs":{"NameValue":[{"Name":"DateFormat","Value":"dd.MM.yyyy"}]}})");
    p.setDisplayDateFormatName("MM.dd.yyyy");
    EXPECT_EQ(jsonOf(p.json()), R"({"OtherPrefs":{"NameValue":[{"Name":"DateFormat","Value":"MM.dd.yyyy"}]}})");
    EXPECT_EQ(p.displayDateFormatName(), "MM.dd.yyyy");
    p.setShouldCopyDTXTransactionDescriptionToMemo(true);
    p.setIsSFCEnabled(false);
    EXPECT_EQ(jsonOf(p.json()), R"({"OtherPrefs":{"NameValue":[{"Name":"DateFormat","Value":"MM.dd.yyyy"},)"
                                R"({"Name":"DTXCopyMemo","Value":"YES"},{"Name":"SFCEnabled","Value":"NO"}]}})");
    EXPECT_TRUE(p.shouldCopyDTXTransactionDescriptionToMemo());
    EXPECT_FALSE(p.isSFCEnabled());

    // The first entry of a name is read and written.
    auto twice = withDocument(R"({"OtherPrefs":{"NameValue":[{"Name":"NumberFormat","Value":"a"},)"
                              R"({"Name":"NumberFormat","Value":"b"},{"Name":"DTXCopyMemo","Value":true}]}})");
    EXPECT_EQ(twice.displayNumberFormatName(), "a");
    // A JSON true is accepted as well as the text "YES" that the setter writes.
    EXPECT_TRUE(twice.shouldCopyDTXTransactionDescriptionToMemo());
    twice.setDisplayNumberFormatName("c");
    EXPECT_EQ(twice.json()["OtherPrefs"]["NameValue"].at(0)["Value"], base::Value("c"));
    EXPECT_EQ(twice.json()["OtherPrefs"]["NameValue"].at(1)["Value"], base::Value("b"));
}

TEST(ZKPCompanyPreferencesTest, AnOtherPrefsObjectWithoutTheListKeepsItsMembers) {
    auto p = withDocument(R"({"OtherPrefs":{"Kept":1}})");
    p.setDisplayNumberFormatName("x");
    EXPECT_EQ(jsonOf(p.json()), R"({"OtherPrefs":{"Kept":1,"NameValue":[{"Name":"NumberFormat","Value":"x"}]}})");
}

// The demonstration flag overrides the stored "NO" only while reading; once it is off, the stored
// value shows again.
TEST(ZKPCompanyPreferencesTest, TheDemonstrationCompanyAlwaysHasSFC) {
    Prefs p;
    p.setIsSFCEnabled(false);
    ZKPAppContext::sharedInstance()->setIsRunningDemo(true);
    EXPECT_TRUE(p.isSFCEnabled());
    // The context is shared by the whole process, so the flag has to be reset or later tests would
    // see SFC enabled. EXPECT does not leave the test on failure, so this line is still reached.
    ZKPAppContext::sharedInstance()->setIsRunningDemo(false);
    EXPECT_FALSE(p.isSFCEnabled());
}

// The section is a list of two groups: the first holds the switches as BooleanValue, the second
// the labels and orders as StringValue. Writing a label first still creates the empty switch
// group, so that the texts stay at index 1 and a later switch has its place at index 0.
TEST(ZKPCompanyPreferencesTest, ANewSectionHasTwoGroupsForSwitchesAndTexts) {
    Prefs p;
    p.setCustomField2Label("PO number");
    EXPECT_EQ(jsonOf(p.json()), R"({"SalesFormsPrefs":{"CustomField":[{"CustomField":[]},{"CustomField":[)"
                                R"({"Name":"SalesFormsPrefs.SalesCustomName2","Type":"StringType","StringValue":"PO number"}]}]}})");
    p.setCustomField2Enabled(true);
    EXPECT_EQ(jsonOf(p.json()), R"({"SalesFormsPrefs":{"CustomField":[{"CustomField":[)"
                                R"({"Name":"SalesFormsPrefs.UseSalesCustom2","Type":"BooleanType","BooleanValue":"YES"}]},)"
                                R"({"CustomField":[{"Name":"SalesFormsPrefs.SalesCustomName2","Type":"StringType","StringValue":"PO number"}]}]}})");
    EXPECT_EQ(p.customField2Label(), "PO number");
    EXPECT_TRUE(p.customField2Enabled());
    EXPECT_FALSE(p.customField1Enabled());

    // An order goes into the text group with Type "StringType", yet its StringValue is the number
    // 4 and not the text "4", so the reader must take both. A label set to nothing still adds its
    // entry, just without a StringValue.
    p.setPurchaseCustomField1Order(4);
    p.setPurchaseCustomField3Label(std::nullopt);
    // asDictionary gives a pointer that may be null. Falling back to an empty dictionary makes a
    // missing group fail the comparison instead of dereferencing null.
    EXPECT_EQ(jsonOf(p.json()["VendorAndPurchasesPrefs"]["POCustomField"].at(1).asDictionary()
                         ? *p.json()["VendorAndPurchasesPrefs"]["POCustomField"].at(1).asDictionary()
                         : base::Dictionary{}),
              R"({"CustomField":[{"Name":"PurchasePrefs.PrintOrderPurchaseCustom1","Type":"StringType","StringValue":4},)"
              R"({"Name":"PurchasePrefs.PurchaseCustomName3","Type":"StringType"}]})");
    EXPECT_EQ(p.purchaseCustomField1Order(), 4);
}

// Decimals are cut toward zero, so "-2.9" gives -2 and not -3, and a comma ends the whole part as
// a point does. Text without a number gives 0, and values beyond 32 bits stop at the limits of the
// range. The lowest one is spelled as a subtraction because 2147483648 does not fit in a 32-bit
// int literal.
TEST(ZKPCompanyPreferencesTest, OrdersRead) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {R"("3.7")", 3}, {R"("-2")", -2}, {R"("-2.9")", -2}, {R"("3,7")", 3}, {R"("+4")", 4},
        {R"("abc")", 0}, {R"("")", 0},   {"5", 5},          {"5.9", 5},      {"true", 1},
        {"null", 0},     {R"("99999999999")", 2147483647}, {R"("-99999999999")", -2147483647 - 1},
    };
    for (const auto& [json, expected] : cases) {
        const auto p = withDocument(std::string(R"({"SalesFormsPrefs":{"CustomField":[{"CustomField":[)"
                                                R"({"Name":"SalesFormsPrefs.PrintOrderSalesCustom1","StringValue":)") +
                                    json + "}]}]}}");
        EXPECT_EQ(p.customField1Order(), expected) << json;
    }
    // An entry that exists but has no StringValue reads as 0, like an entry that is absent.
    const auto missing = withDocument(R"({"SalesFormsPrefs":{"CustomField":[{"CustomField":[)"
                                      R"({"Name":"SalesFormsPrefs.PrintOrderSalesCustom1"}]}]}})");
    EXPECT_EQ(missing.customField1Order(), 0);
}

// When a name occurs in two groups, the getter ends with the later match and the setter changes
// the earlier one. So the label still reads "second" after "changed" has been written to group 0.
TEST(ZKPCompanyPreferencesTest, ReadingTakesTheLastGroupWritingTheFirst) {
    auto p = withDocument(R"({"SalesFormsPrefs":{"CustomField":[)"
                          R"({"CustomField":[{"Name":"SalesFormsPrefs.SalesCustomName1","StringValue":"first"},)"
                          R"({"Name":"SalesFormsPrefs.PrintOrderSalesCustom1","StringValue":"7"}]},)"
                          R"({"CustomField":[{"Name":"SalesFormsPrefs.SalesCustomName1","StringValue":"second"},)"
                          R"({"Name":"SalesFormsPrefs.PrintOrderSalesCustom1","StringValue":"later"}]}]}})");
    EXPECT_EQ(p.customField1Label(), "second");
    // A text that is no number leaves the earlier group's order.
    EXPECT_EQ(p.customField1Order(), 7);
    p.setCustomField1Label("changed");
    const auto& groups = p.json()["SalesFormsPrefs"]["CustomField"];
    EXPECT_EQ(groups.at(0)["CustomField"].at(0)["StringValue"], base::Value("changed"));
    EXPECT_EQ(groups.at(1)["CustomField"].at(0)["StringValue"], base::Value("second"));
    EXPECT_EQ(p.customField1Label(), "second");
}

// An empty list is filled up to the two groups before the write, and the order lands in the second
// one, just as in a section made from scratch.
TEST(ZKPCompanyPreferencesTest, ASectionListWithoutItsGroupsGainsThem) {
    auto p = withDocument(R"({"SalesFormsPrefs":{"CustomField":[]}})");
    p.setCustomField3Order(2);
    EXPECT_EQ(jsonOf(p.json()), R"({"SalesFormsPrefs":{"CustomField":[{"CustomField":[]},{"CustomField":[)"
                                R"({"Name":"SalesFormsPrefs.PrintOrderSalesCustom3","Type":"StringType","StringValue":2}]}]}})");
    // A path through a member that is no object writes nothing.
    auto blocked = withDocument(R"({"SalesFormsPrefs":"x"})");
    blocked.setCustomField1Enabled(true);
    EXPECT_EQ(jsonOf(blocked.json()), R"({"SalesFormsPrefs":"x"})");
}

// Only the letter case is ignored. The whole text must match, so "Enabled " with a trailing space
// is not enabled, and neither is a missing status.
TEST(ZKPCompanyPreferencesTest, ETransactionEnabled) {
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {"Enabled", true}, {"ENABLED", true}, {"eNaBlEd", true}, {"Enabled ", false}, {"Disabled", false},
        {std::nullopt, false},
    };
    for (const auto& [status, expected] : cases) {
        Prefs p;
        p.setETransactionEnabledStatus(status);
        EXPECT_EQ(p.eTransactionEnabled(), expected) << status.value_or("(none)");
    }
}

TEST(ZKPCompanyPreferencesTest, Validation) {
    // Names the validator class for this test; the object must live until the cases below have
    // run.
    TestPlatformConfiguration configuration{
        base::Dictionary{{"companyPreferencesValidator", "ZKPCompanyPreferencesValidator"}}, false};
    struct Case {
        const char* label;
        std::function<void(Prefs&)> change;
        std::int64_t code;
    };
    // The limits count UTF-16 units, not characters or bytes. 150 of these make 300 units and
    // pass, although they are 600 bytes in UTF-8; one more "s" makes 301 and gives code 310.
    const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
    std::string emojiSubject;
    for (int i = 0; i < 150; ++i) emojiSubject += emoji;
    const Case cases[] = {
        {"empty", [](Prefs&) {}, 0},
        {"300-unit subject", [](Prefs& p) { p.setEmailInvoiceMessageSubject(std::string(300, 's')); }, 0},
        {"301-unit subject", [](Prefs& p) { p.setEmailInvoiceMessageSubject(std::string(301, 's')); }, 310},
        {"300 units in 150 characters", [&](Prefs& p) { p.setEmailEstimateMessageSubject(emojiSubject); }, 0},
        {"301 units", [&](Prefs& p) { p.setEmailEstimateMessageSubject(emojiSubject + "s"); }, 310},
        {"long receipt subject", [](Prefs& p) { p.setEmailSalesReceiptMessageSubject(std::string(301, 's')); }, 310},
        {"subject before message",
         [](Prefs& p) {
             // Both limits are broken here, on different forms. The result is 310 and not 311, so
             // the subjects of the forms are tested before any message.
             p.setEmailInvoiceMessageMessage(std::string(4001, 'm'));
             p.setEmailSalesReceiptMessageSubject(std::string(301, 's'));
         },
         310},
        {"4000-unit message", [](Prefs& p) { p.setEmailEstimateMessageMessage(std::string(4000, 'm')); }, 0},
        {"4001-unit message", [](Prefs& p) { p.setEmailSalesReceiptMessageMessage(std::string(4001, 'm')); }, 311},
        {"statement texts are not tested",
         [](Prefs& p) {
             // Both texts are over the limits of 300 and 4000 used for the other forms, yet the
             // result stays 0.
             p.setEmailStatementMessageSubject(std::string(400, 's'));
             p.setEmailStatementMessageMessage(std::string(5000, 'm'));
         },
         0},
    };
    for (const auto& c : cases) {
        Prefs p;
        c.change(p);
        EXPECT_EQ(codeOf(p.validateCompanyPreferences()), c.code) << c.label;
    }
}

// The body's Id comes from the document, so the object's own internal id does not replace "1". The
// reference ids are added under their sections, and a section that is missing, such as
// SalesFormsPrefs, is created in the body.
TEST(ZKPCompanyPreferencesTest, TheBodyIsTheDocumentWithTheReferenceIds) {
    auto p = withDocument(R"({"Id":"1","SyncToken":"3","TaxPrefs":{"UsingSalesTax":true}})");
    p.setInternalId("ignored");
    p.setDefaultSalesTaxCode(ZKPEntityBase::hollowInstanceWithId<ZKPSalesTaxCode>("TAX"));
    p.setDefaultSalesTerms(ZKPEntityBase::hollowInstanceWithId<ZKPTerms>("T1"));
    base::Dictionary body;
    p.toV3Map(body);
    EXPECT_EQ(jsonOf(body), R"({"Id":"1","SyncToken":"3","TaxPrefs":{"UsingSalesTax":true,"TaxGroupCodeRef":{"value":"TAX"}},)"
                            R"("SalesFormsPrefs":{"DefaultTerms":{"value":"T1"}}})");
    // The document's own TaxPrefs holds the id too; it had no SalesFormsPrefs.
    EXPECT_EQ(jsonOf(p.json()), R"({"Id":"1","SyncToken":"3","TaxPrefs":{"UsingSalesTax":true,"TaxGroupCodeRef":{"value":"TAX"}}})");

    Prefs bare;
    // Terms that were given no id add nothing, not even an empty SalesFormsPrefs object.
    bare.setDefaultSalesTerms(std::make_shared<ZKPTerms>());
    base::Dictionary bareBody;
    bare.toV3Map(bareBody);
    EXPECT_TRUE(bareBody.empty());
}

// The copy takes the document, the internal id, the days and the references, but not the default
// sales tax. References are copied too: the pointers differ while the ids agree, and one that was
// never set stays null.
TEST(ZKPCompanyPreferencesTest, EditingACopyLeavesTheSourceUnchanged) {
    auto p = withDocument(R"({"CurrencyPrefs":{"HomeCurrency":{"value":"USD"}},"L":[{"a":1}]})");
    p.setInternalId("9");
    // This value is held outside the document, as the JSON compared at the end of the test shows,
    // so it has to be copied separately.
    p.setDaysBillsAreDue(30);
    p.setDefaultSalesTax(std::make_shared<ZKPSalesTax>());
    auto code = ZKPEntityBase::hollowInstanceWithId<ZKPSalesTaxCode>("TAX");
    p.setDefaultSalesTaxCode(code);
    auto item = ZKPEntityBase::hollowInstanceWithId<ZKPItem>("7");
    p.setDefaultItem(item);
    auto income = ZKPEntityBase::hollowInstanceWithId<ZKPAccount>("41");
    p.setUncategorizedIncomeAccount(income);
    const auto made = std::dynamic_pointer_cast<Prefs>(p.copy());
    // copy() is cast to this class, and the cast gives null for another type, so the test must
    // stop here before made is dereferenced.
    ASSERT_TRUE(made);
    EXPECT_EQ(made->internalId(), "9");
    EXPECT_EQ(made->daysBillsAreDue(), 30);
    EXPECT_FALSE(made->defaultSalesTax());
    ASSERT_TRUE(made->defaultSalesTaxCode());
    EXPECT_NE(made->defaultSalesTaxCode(), code);
    EXPECT_EQ(made->defaultSalesTaxCode()->internalId(), "TAX");
    ASSERT_TRUE(made->defaultItem() && made->uncategorizedIncomeAccount());
    EXPECT_NE(made->defaultItem(), item);
    EXPECT_EQ(made->defaultItem()->internalId(), "7");
    EXPECT_NE(made->uncategorizedIncomeAccount(), income);
    EXPECT_EQ(made->uncategorizedIncomeAccount()->internalId(), "41");
    EXPECT_FALSE(made->uncategorizedAssetAccount());
    EXPECT_EQ(jsonOf(made->json()), jsonOf(p.json()));

    // One edit changes a nested value and the other adds a new section; neither may reach the
    // source, so the nested objects must not be shared.
    made->setHomeCurrency("EUR");
    made->setCustomField1Label("x");
    EXPECT_EQ(p.homeCurrency(), "USD");
    EXPECT_EQ(jsonOf(p.json()), R"({"CurrencyPrefs":{"HomeCurrency":{"value":"USD"}},"L":[{"a":1}]})");

    // A document that cannot be written as JSON gives the copy an empty one.
    Prefs dated;
    // A Date has no JSON form, so such a document is lost in the copy while the copy itself is
    // still made.
    dated.setJson(base::Dictionary{{"When", base::Value(base::Date(0))}});
    EXPECT_TRUE(std::dynamic_pointer_cast<Prefs>(dated.copy())->json().empty());
}

// Archiving keeps the internal id but not the document, so the home currency is gone after
// restoring. The restored object must still have a document that can be written to, not a missing
// one.
TEST(ZKPCompanyPreferencesTest, ARestoredObjectHasAnEmptyDocumentThatTakesWrites) {
    auto p = withDocument(R"({"CurrencyPrefs":{"HomeCurrency":{"value":"USD"}}})");
    p.setInternalId("9");
    auto data = base::Archiver::archivedData(base::Value(std::make_shared<Prefs>(p)));
    // The checks on data and restored are assertions because the lines after them dereference the
    // results.
    ASSERT_TRUE(data.has_value());
    auto restored = base::Unarchiver::unarchivedObjectOfClass<Prefs>(*data);
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ((*restored)->internalId(), "9");
    EXPECT_EQ((*restored)->homeCurrency(), std::nullopt);
    (*restored)->setHomeCurrency("EUR");
    EXPECT_EQ((*restored)->homeCurrency(), "EUR");
}

// Terms are not a transaction, so no text is given even though the invoice subject and message are
// set.
TEST(ZKPCompanyPreferencesTest, EmailTextsOfOtherObjects) {
    Prefs p;
    p.setEmailInvoiceMessageSubject("s");
    p.setEmailInvoiceMessageMessage("m");
    const ZKPTerms notATransaction;
    EXPECT_EQ(p.defaultEmailSubjectForTransaction(notATransaction), std::nullopt);
    EXPECT_EQ(p.defaultEmailMessageForTransaction(notATransaction), std::nullopt);
}

// Unset references print as "(null)". The document comes last, so checking the start up to "json="
// and the closing bracket leaves the layout of the document itself open.
TEST(ZKPCompanyPreferencesTest, Description) {
    auto p = withDocument(R"({"A":"b"})");
    const auto text = p.description();
    EXPECT_TRUE(text.starts_with("<#ZKPCompanyPreferences defaultSalesTaxCode=(null), defaultItem=(null), "
                                 "defaultSalesTerms=(null), uncategorizedAssetAccount=(null), "
                                 "uncategorizedExpenseAccount=(null), uncategorizedIncomeAccount=(null), json="))
        << text;
    EXPECT_TRUE(text.ends_with(">")) << text;
}

TEST(ZKPCompanyPreferencesTest, V2XMLCarriesTheFourAttributesAndTheSalesTax) {
    auto p = std::make_shared<Prefs>();
    p->setDaysBillsAreDue(30);
    p->setDiscountEnabled(true);
    p->setDefaultCustomerMessage("Thanks");
    p->setDefaultSalesTax(std::make_shared<ZKPSalesTax>());
    const auto xml = getXMLString(p);
    // The space after the name shows that attributes follow directly in this element.
    EXPECT_TRUE(xml.starts_with("<preferences ")) << xml;
    // Each part is searched for on its own, which leaves the order of the attributes and the
    // spelling of the booleans open. The estimate attribute must appear although it was never set,
    // and "<salesTax" is left unclosed so that it may have attributes of its own.
    for (const char* part : {"daysBillsAreDue=\"30\"", "discountEnabled=", "estimateEnabled=",
                             "defaultCustomerMessage=\"Thanks\"", "<salesTax"})
        EXPECT_NE(xml.find(part), std::string::npos) << part << " in " << xml;
}

namespace {
// A concept is false, not a compile error, when the call inside it does not compile. This lets the
// test state that a setter refuses a type.
template <class T>
concept TakesAsItem = requires(Prefs& p, std::shared_ptr<T> v) { p.setDefaultItem(v); };
template <class T>
concept TakesAsAccount = requires(Prefs& p, std::shared_ptr<T> v) { p.setUncategorizedAssetAccount(v); };
}  // namespace

TEST(ZKPCompanyPreferencesTest, TheItemAndAccountDefaultsTakeOnlyTheirClasses) {
    // Checked while compiling: a shared pointer converts only to a pointer of a compatible class,
    // so terms are refused as an item and a sales tax as an account.
    static_assert(!TakesAsItem<ZKPTerms>);
    static_assert(!TakesAsAccount<ZKPSalesTax>);
    Prefs p;
    // Null is a valid value for these defaults, and copying must cope with it instead of trying to
    // copy an object that is not there.
    p.setDefaultItem(nullptr);
    p.setUncategorizedAssetAccount(nullptr);
    p.setUncategorizedIncomeAccount(nullptr);
    p.setUncategorizedExpenseAccount(nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<Prefs>(p.copy()));
}
