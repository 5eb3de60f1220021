/*
 * Checks how the company preferences record is stored as one JSON row, read back as an object, and
 * mined for the home currency and the multi-currency switch. Records built by preferencesRecord go
 * in through updateOneEntity or updateCacheWithV3Entities; results are read through the accessor
 * and, beside it, by plain SQL. State lives in three places: the table, the accessor with its
 * memory cache, and the shared app context that holds the currency-change flag. freshProcess drops
 * the accessor but leaves the table, which separates what is stored from what is only remembered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "app/ZKPAppContext.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPItemDA.h"
#include "data_provider/data_accessor/ZKPPreferencesDA.h"
#include "data_provider/data_accessor/ZKPTermsDA.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPTerms.h"

namespace {

using accessortest::json;

constexpr const char* kCreated = "2024-03-01T10:00:00-08:00";
constexpr const char* kUpdated = "2024-03-02T10:00:00-08:00";

// A Preferences record; `extra` is spliced in as further members.
base::Value preferencesRecord(const std::string& home, bool multi, const std::string& extra = "") {
    // The comma before `extra` is added here, so callers pass members without a leading one. Id,
    // SyncToken and both times are fixed, so two records from this helper are the same version and
    // differ only in the arguments.
    return json(
        base::format(R"({"Id":"1","SyncToken":"4","MetaData":{"CreateTime":"%@","LastUpdatedTime":"%@"},
        "CurrencyPrefs":{"HomeCurrency":{"value":"%@"},"MultiCurrencyEnabled":%@}%@})",
                     std::string(kCreated), std::string(kUpdated), home,
                     std::string(multi ? "true" : "false"), extra.empty() ? std::string() : "," + extra));
}

class PreferencesDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPDataAccessor::accessor<ZKPPreferencesDA>();
        ASSERT_TRUE(da);
        // The context is a shared instance that outlives a single test, so a flag left set by an
        // earlier test would show up in this one.
        ZKPAppContext::sharedInstance()->setDidHomeCurrencyChange(false);
    }
    // A new accessor instance, as a new process would make.
    void freshProcess() {
        // `da` has to be fetched again after the clean-up; the old pointer would keep the previous
        // accessor and its remembered values in use.
        ZKPDataAccessor::cleanUpAccessors();
        da = ZKPDataAccessor::accessor<ZKPPreferencesDA>();
    }
    static bool homeCurrencyChanged() { return ZKPAppContext::sharedInstance()->didHomeCurrencyChange(); }
    std::shared_ptr<ZKPPreferencesDA> da;
};

}  // namespace

TEST_F(PreferencesDATest, TheRecordIsStoredWholeAsPrettyJSONAndReadBackWithItsReferencesResolved) {
    EXPECT_EQ(da->getUpdateSQL(),
              "INSERT OR REPLACE INTO preferences_table_v3 (id,createTime,lastUpdateTime,syncToken,jsonData) "
              "VALUES (?,?,?,?,?)");
    // Items 7 and 8 and terms 3 are stored first, so that references to them can be resolved. Tax
    // code 99 and account 55 are referred to below but have no row.
    auto items = ZKPDataAccessor::accessor<ZKPItemDA>();
    ASSERT_TRUE(items->updateOneEntity(json(R"({"Id":"7","Name":"Labour"})")));
    ASSERT_TRUE(items->updateOneEntity(json(R"({"Id":"8","Name":"Parts"})")));
    ASSERT_TRUE(
        ZKPDataAccessor::accessor<ZKPTermsDA>()->updateOneEntity(json(R"({"Id":"3","Name":"Net 30"})")));
    const auto offered = preferencesRecord("USD", false, R"("SalesFormsPrefs":{"DefaultTerms":{"value":"3"}},
        "TaxPrefs":{"TaxGroupCodeRef":{"value":"99"}},
        "OtherPrefs":{"NameValue":[{"Name":"UncategorizedIncomeAccountId","Value":"55"}]})");
    ASSERT_TRUE(da->updateOneEntity(offered));

    const auto stored = rows("SELECT id, syncToken, jsonData FROM preferences_table_v3");
    ASSERT_EQ(stored.size(), 1u);
    // Columns are joined with "|", so the prefix "1|4|" is four characters long and substr(4)
    // starts at the opening brace. The line break after the brace shows the pretty-printed form;
    // comparing parsed values then ignores the layout.
    EXPECT_TRUE(stored[0].starts_with("1|4|{\n")) << stored[0];
    EXPECT_EQ(json(stored[0].substr(4)), offered);

    auto prefs = da->companyPreferences();
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->internalId(), "1");
    EXPECT_EQ(prefs->syncToken(), "4");
    EXPECT_EQ(prefs->createTime(), parseRFC3339DateTime(kCreated));
    EXPECT_EQ(prefs->lastUpdateTime(), parseRFC3339DateTime(kUpdated));
    EXPECT_EQ(prefs->stringValue(ZKP_V3_PREFS_HOME_CURRENCY), "USD");
    ASSERT_TRUE(prefs->defaultSalesTerms());
    EXPECT_EQ(prefs->defaultSalesTerms()->name(), "Net 30");  // the stored entity, not the hollow one
    EXPECT_FALSE(prefs->defaultSalesTaxCode());               // no stored row
    EXPECT_FALSE(prefs->uncategorizedIncomeAccount());
    EXPECT_FALSE(prefs->defaultItem());          // no id
    // Comparing shared pointers compares addresses, so the second read must return the very same
    // object.
    EXPECT_EQ(da->companyPreferences(), prefs);  // found again through the fixed key

    // Both names of the default item: the later entry gives it.
    struct Case {
        const char* first;
        const char* second;
        const char* item;
    } cases[] = {{"DefaultItem", "SalesFormsPrefs.DefaultItem", "Parts"},
                 {"SalesFormsPrefs.DefaultItem", "DefaultItem", "Parts"}};
    // Value 7 is Labour and 8 is Parts. Swapping the two names while keeping the values in place
    // shows that position decides, not the name. The write must also displace the preferences
    // object cached by the reads above, which had no default item.
    for (const auto& c : cases) {
        ASSERT_TRUE(da->updateOneEntity(preferencesRecord(
            "USD", false,
            base::format(
                R"("OtherPrefs":{"NameValue":[{"Name":"%@","Value":"7"},{"Name":"%@","Value":"8"}]})",
                std::string(c.first), std::string(c.second)))));
        auto withItem = da->companyPreferences();
        ASSERT_TRUE(withItem && withItem->defaultItem()) << c.first;
        EXPECT_EQ(withItem->defaultItem()->name(), c.item) << c.first;
    }
}

TEST_F(PreferencesDATest, AnEmptyTableGivesNoPreferencesAndCachesNothingUnderTheFixedKey) {
    // A miss must not leave an entry in the cache, or the read after the first write could still
    // find nothing.
    EXPECT_FALSE(da->companyPreferences());
    EXPECT_FALSE(da->memCache().getObject(std::string(kZKPPreferencesInternalIdKey)));
    EXPECT_FALSE(da->homeCurrency());
    EXPECT_FALSE(da->isMultiCurrencyEnabled());
    EXPECT_FALSE(da->hasMultiCurrencyStatusBeenRead());  // no row: nothing was read

    ASSERT_TRUE(da->updateOneEntity(preferencesRecord("USD", false)));
    EXPECT_TRUE(da->companyPreferences());
    EXPECT_TRUE(da->memCache().getObject(std::string(kZKPPreferencesInternalIdKey)));
    // The reset removes only the cached object; the stored row is still there for the UPDATE
    // below.
    da->resetCompanyPreferenceInCache();
    EXPECT_FALSE(da->memCache().getObject(std::string(kZKPPreferencesInternalIdKey)));

    // Text that does not parse: an empty object, and no home currency.
    ASSERT_TRUE(manager->executeSQLUpdate("UPDATE preferences_table_v3 SET jsonData='{not json'"));
    // The UPDATE goes around the accessor, so a new one is needed to read the changed text instead
    // of a remembered object.
    freshProcess();
    auto broken = da->companyPreferences();
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->json().empty());
    EXPECT_FALSE(da->homeCurrency());
}

TEST_F(PreferencesDATest, TheHomeCurrencyFlagIsSetOnlyWhenALaterRecordChangesTheCurrency) {
    // The cases run in order against the same row. The first USD has nothing to differ from, EUR
    // replaces USD and sets the flag, and the second EUR matches what is stored.
    struct Case {
        const char* home;
        bool changed;
    } cases[] = {{"USD", false}, {"EUR", true}, {"EUR", false}};
    for (const auto& c : cases) {
        // Cleared before each write; otherwise the true from the second case would carry over into
        // the third.
        ZKPAppContext::sharedInstance()->setDidHomeCurrencyChange(false);
        ASSERT_TRUE(da->updateOneEntity(preferencesRecord(c.home, false))) << c.home;
        EXPECT_EQ(homeCurrencyChanged(), c.changed) << c.home;
        EXPECT_EQ(da->homeCurrency(), c.home);
    }
}

TEST_F(PreferencesDATest, TheMultiCurrencySwitchIsNoInAFreshProcessUntilRead) {
    ASSERT_TRUE(da->updateOneEntity(preferencesRecord("USD", true)));
    EXPECT_TRUE(da->multiCurrencyEnabled());  // written in this process
    freshProcess();
    // The row still says true, but multiCurrencyEnabled reports only what this accessor has
    // learned so far. isMultiCurrencyEnabled reads the row, and after it both getters agree, so
    // the order of these checks matters.
    EXPECT_FALSE(da->multiCurrencyEnabled());
    EXPECT_FALSE(da->hasMultiCurrencyStatusBeenRead());
    EXPECT_TRUE(da->isMultiCurrencyEnabled());
    EXPECT_TRUE(da->multiCurrencyEnabled());
    EXPECT_TRUE(da->hasMultiCurrencyStatusBeenRead());
}

TEST_F(PreferencesDATest, AFailedWriteLeavesTheDerivedValuesAsTheTableHasThem) {
    ASSERT_TRUE(da->updateOneEntity(preferencesRecord("USD", false)));
    EXPECT_EQ(da->homeCurrency(), "USD");
    // The trigger makes each insert into this table fail, and ABORT undoes the statement, so the
    // USD row survives.
    ASSERT_TRUE(
        manager->executeSQLUpdate("CREATE TRIGGER refuse BEFORE INSERT ON preferences_table_v3 BEGIN SELECT "
                                  "RAISE(ABORT, 'refused'); END"));
    // The capture must exist before the write whose message it is to hold.
    zktest::LogCapture log;
    EXPECT_FALSE(da->updateOneEntity(preferencesRecord("EUR", true)));
    EXPECT_NE(log.text().find("Unable to update DB with: {Id=1:"), std::string::npos) << log.text();
    // The refused record offered EUR with multi-currency on. Values derived before the write
    // succeeded would show here as EUR, true and a set flag.
    EXPECT_EQ(da->homeCurrency(), "USD");
    EXPECT_FALSE(da->multiCurrencyEnabled());
    EXPECT_FALSE(homeCurrencyChanged());
    EXPECT_NE(rows("SELECT jsonData FROM preferences_table_v3")[0].find("USD"), std::string::npos);
}

TEST_F(PreferencesDATest, TheSameVersionIsWrittenAgainOnlyWhenTheSalesTaxOrCopyMemoSettingDiffers) {
    // Marker takes no part in the decision to write; it only tells which of the two texts ended up
    // in the table.
    const std::string stored = R"("TaxPrefs":{"UsingSalesTax":true},
        "OtherPrefs":{"NameValue":[{"Name":"DTXCopyMemo","Value":"false"}]},"Marker":"old")";
    struct Case {
        const char* name;
        const char* offered;
        bool written;
    } cases[] = {
        {"same", R"("TaxPrefs":{"UsingSalesTax":true},
            "OtherPrefs":{"NameValue":[{"Name":"DTXCopyMemo","Value":"false"}]},"Marker":"new")",
         false},
        {"sales tax", R"("TaxPrefs":{"UsingSalesTax":false},
            "OtherPrefs":{"NameValue":[{"Name":"DTXCopyMemo","Value":"false"}]},"Marker":"new")",
         true},
        {"copy memo", R"("TaxPrefs":{"UsingSalesTax":true},
            "OtherPrefs":{"NameValue":[{"Name":"DTXCopyMemo","Value":"true"}]},"Marker":"new")",
         true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(manager->executeSQLUpdate("DELETE FROM preferences_table_v3"));
        // The row and the accessor are both dropped, so each case starts from the baseline record
        // alone.
        freshProcess();
        ASSERT_TRUE(da->updateOneEntity(preferencesRecord("USD", false, stored)));
        std::optional<base::Date> mark;
        std::shared_ptr<ZKPError> error;
        // Stored and offered records share SyncToken and update time, so a difference in version
        // cannot cause the write; only the settings can.
        const auto count = ZKPDataAccessor::updateCacheWithV3Entities(
            {preferencesRecord("USD", false, c.offered)}, std::string("Preferences"),
            *parseRFC3339DateTime(kCreated), &mark, nullptr, &error);
        EXPECT_FALSE(error) << c.name;
        EXPECT_EQ(count, c.written ? 1u : 0u) << c.name;
        const auto json = rows("SELECT jsonData FROM preferences_table_v3");
        ASSERT_EQ(json.size(), 1u);
        EXPECT_NE(json[0].find(c.written ? "\"new\"" : "\"old\""), std::string::npos) << c.name;
    }
}
