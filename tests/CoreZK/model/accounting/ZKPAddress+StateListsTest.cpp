#include <gtest/gtest.h>

#include "CoreZK/support/AccountingTestConfiguration.h"
#include "base/Bundle.h"
#include "base/Locale.h"
#include "model/accounting/ZKPAddress.h"
#include "model/accounting/ZKPStateListEntry.h"
#include "utilities/TAVRGroupedArray/TAVRSortedMutableGroupedArray.h"

using accountingtest::TestPlatformConfiguration;

namespace {

// Empty string tables, so that the Canadian names are their English defaults; an English locale.
class StateListsTest : public ::testing::Test {
protected:
    StateListsTest() { base::Locale::setCurrentForTesting(base::Locale("en_US")); }
    ~StateListsTest() override { base::Locale::setCurrentForTesting(std::nullopt); }

    TestPlatformConfiguration configuration{base::Dictionary{}};
};

std::shared_ptr<ZKPStateListEntry> entryAt(const base::Array& objects, std::size_t i) {
    return objects.at(i).asObjectOf<ZKPStateListEntry>();
}

}  // namespace

TEST_F(StateListsTest, TablesAreChosenByTheUpperCasedCode) {
    for (const char* code : {"us", "Ca", "GB", "in"}) EXPECT_TRUE(ZKPAddress::hasStateListForCountry(std::string(code))) << code;
    for (const char* code : {"AU", "SG", ""}) EXPECT_FALSE(ZKPAddress::hasStateListForCountry(std::string(code))) << code;
    EXPECT_FALSE(ZKPAddress::hasStateListForCountry(std::nullopt));
    EXPECT_FALSE(ZKPAddress::statesForCountry("AU"));
    EXPECT_EQ(ZKPAddress::states_US().size(), 54u);
    EXPECT_EQ(ZKPAddress::states_CA().size(), 13u);
    EXPECT_EQ(ZKPAddress::states_GB().size(), 116u);
    EXPECT_EQ(ZKPAddress::states_IN().size(), 35u);
    EXPECT_FALSE(ZKPAddress::statesEntryListForCountry("US", nullptr));
    const base::Array none;
    EXPECT_FALSE(ZKPAddress::statesEntryListForCountry("US", &none));
}

TEST_F(StateListsTest, TheUnitedKingdomHasFourSectionsInTableOrder) {
    const auto list = ZKPAddress::statesForCountry("gb");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->allSections(),
              (base::Array{"Counties of England", "Counties of Northern Ireland", "Counties of Scotland",
                           "Counties of Wales"}));
    const base::Array northernIreland = list->objectsInSectionAtIndex(1);
    ASSERT_EQ(northernIreland.size(), 6u);
    EXPECT_EQ(entryAt(northernIreland, 0)->name(), "Antrim");
    EXPECT_EQ(entryAt(northernIreland, 0)->country(), "gb");
    EXPECT_EQ(list->objectsInSectionAtIndex(0).size(), 52u);
    // Within a section the entries are sorted by name: "City of Dundee" before "Clackmannanshire".
    const base::Array scotland = list->objectsInSectionAtIndex(2);
    EXPECT_EQ(entryAt(scotland, 7)->name(), "Caithness");
    EXPECT_EQ(entryAt(scotland, 8)->name(), "City of Dundee");
}

TEST_F(StateListsTest, TheUnitedStatesListIsSortedByName) {
    const auto list = ZKPAddress::statesForCountry("US");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->allSections(), (base::Array{""}));
    const base::Array states = list->objectsInSectionAtIndex(0);
    ASSERT_EQ(states.size(), 54u);
    EXPECT_EQ(entryAt(states, 0)->name(), "Alabama");
    EXPECT_EQ(entryAt(states, 1)->name(), "Alaska");
    EXPECT_EQ(entryAt(states, 2)->name(), "American Samoa");
    EXPECT_EQ(entryAt(states, 2)->abbreviation(), "AS");
    // Québec between Prince Edward Island and Saskatchewan, with its default name.
    const base::Array provinces = ZKPAddress::statesForCountry("ca")->objectsInSectionAtIndex(0);
    EXPECT_EQ(entryAt(provinces, 10)->name(), "Québec");
}

TEST_F(StateListsTest, EqualNamesKeepTableOrder) {
    const base::Array rows{base::Dictionary{{"abbreviation", "B1"}, {"name", "same"}},
                           base::Dictionary{{"abbreviation", "A0"}, {"name", "Alpha"}},
                           base::Dictionary{{"abbreviation", "B2"}, {"name", "Same"}}};
    const base::Array entries = ZKPAddress::statesEntryListForCountry("XX", &rows)->objectsInSectionAtIndex(0);
    EXPECT_EQ(entryAt(entries, 0)->abbreviation(), "A0");
    EXPECT_EQ(entryAt(entries, 1)->abbreviation(), "B1");
    EXPECT_EQ(entryAt(entries, 2)->abbreviation(), "B2");
}

TEST_F(StateListsTest, Containment) {
    struct Case {
        std::optional<std::string> country, abbreviation;
        bool contained;
    };
    const Case cases[] = {
        {"CA", "qc", true},   {"IN", "Goa", true},  {"IN", "GA", false},       {"US", "GA", true},
        {"us", "ny", true},   {"US", "NYC", false}, {"GB", "-1", false},       {"GB", "ty", true},
        {"SG", "SG", false},  {"US", std::nullopt, false}, {std::nullopt, "NY", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZKPAddress::stateListContainsState(ZKPStateListEntry(c.country, c.abbreviation, std::nullopt)),
                  c.contained)
            << c.country.value_or("(none)") << "/" << c.abbreviation.value_or("(none)");
    }
}

TEST_F(StateListsTest, EntriesAreEqualIgnoringCase) {
    const ZKPStateListEntry a("US", "ny", "New York");
    const ZKPStateListEntry b("us", "NY", "Other");
    EXPECT_TRUE(a.isEqual(b));
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_FALSE(a.isEqual(ZKPStateListEntry("US", "NJ", "New York")));
    const ZKPStateListEntry noCountry(std::nullopt, "NY", "New York");
    EXPECT_FALSE(noCountry.isEqual(ZKPStateListEntry(std::nullopt, "NY", "New York")));
    EXPECT_TRUE(noCountry.isEqual(noCountry));
    EXPECT_NE(a.description().find(":[name=New York, abbreviation=ny, country=US]"), std::string::npos);
}

TEST(StateListsResourcesTest, TheShippedTableHoldsTheCanadianNames) {
    const auto table = base::Bundle::main()->stringsTable("en.lproj/Localizable.strings");
    ASSERT_TRUE(table);
    for (const base::Value& row : ZKPAddress::states_CA()) {
        const base::Dictionary& entry = *row.asDictionary();
        const std::string key = "STATE.NAME.CA." + *entry.get("abbreviation").asString();
        ASSERT_TRUE(table->get(key).asString()) << key;
        EXPECT_EQ(table->get(key), entry.get("name")) << key;
    }
}
