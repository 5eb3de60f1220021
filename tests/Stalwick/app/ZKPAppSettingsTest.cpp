/*
 * Checks how settings are built from a service list, saved and loaded again. Factories given a
 * list turn its records into a map and save it with its version in the user defaults; those
 * without one read back what is stored, under general keys or under keys that end in the realm id.
 * Tests of saving call relaunch() between the two steps, so that unflushed values cannot satisfy
 * the load.
 */
#include <gtest/gtest.h>

#include "app/ZKPAppSettings.h"
#include "base/UserDefaults.h"
#include "oauth/OAuthAppSettings.h"

namespace {

// Keys and values are optional so that a test can describe incomplete records. The records keep
// the order of the pairs, which matters when a key occurs twice.
std::shared_ptr<OAuthAppSettings> serviceList(
    std::int64_t version,
    std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> pairs) {
    auto list = std::make_shared<OAuthAppSettings>();
    list->setVersion(version);
    OAuthAppSettings::Settings settings;
    for (auto& [key, value] : pairs) {
        auto setting = std::make_shared<OAuthAppSetting>();
        setting->setKey(key);
        setting->setValue(value);
        settings.push_back(setting);
    }
    list->setSettings(std::move(settings));
    return list;
}

// What the next launch reads: only what was flushed to disk.
void relaunch() { base::UserDefaults::resetStandardForTesting(); }

TEST(ZKPAppSettingsTest, ServiceListBecomesAMapAndIsSaved) {
    auto list = serviceList(4, {{"tax.edit.disabled", "true"},
                                {"feature", "old"},
                                {std::nullopt, "no key"},
                                {"no value", std::nullopt},
                                {"feature", "new"}});
    // Five records become two settings: the one without a key and the one without a value are
    // dropped, and new replaces old under feature.
    auto settings = ZKPAppSettings::makeWithOAuthAppSettings(list);
    EXPECT_EQ(settings->version(), 4);
    EXPECT_EQ(settings->realmId(), std::nullopt);
    EXPECT_EQ(settings->valueForSetting("feature"), "new");  // a later duplicate wins
    EXPECT_TRUE(settings->hasSetting("tax.edit.disabled"));
    EXPECT_FALSE(settings->hasSetting("no value"));
    EXPECT_EQ(settings->allSettings(), (std::vector<std::string>{"tax.edit.disabled", "feature"}));
    ASSERT_TRUE(settings->appSettings());
    EXPECT_NE(settings->appSettings(), list);  // a copy, with copies of the records
    list->settings()->front()->setValue("changed");
    EXPECT_EQ(settings->appSettings()->settings()->front()->value(), "true");

    relaunch();
    EXPECT_EQ(base::UserDefaults::standard().integerForKey("ZKP_KEY_APP_SETTINGS_VERSION"), 4);
    auto loaded = ZKPAppSettings::make();
    EXPECT_EQ(loaded->version(), 4);
    EXPECT_EQ(loaded->valueForSetting("feature"), "new");
    // The map and version are saved but not the service list, so a loaded object has none. It
    // still equals the original, which means that isEqual() leaves the list out.
    EXPECT_EQ(loaded->appSettings(), nullptr);
    EXPECT_TRUE(loaded->isEqual(*settings));
}

// Version 0 stays in memory only: the next launch starts from the last saved version.
TEST(ZKPAppSettingsTest, VersionZeroIsNeverSaved) {
    (void)ZKPAppSettings::makeWithOAuthAppSettings(serviceList(2, {{"a", "saved"}}));
    auto unsaved = ZKPAppSettings::makeWithOAuthAppSettings(serviceList(0, {{"a", "memory only"}}));
    EXPECT_EQ(unsaved->valueForSetting("a"), "memory only");

    relaunch();
    auto loaded = ZKPAppSettings::make();
    // The save of version 2 is intact: the later call with version 0 neither replaced nor removed
    // it.
    EXPECT_EQ(loaded->version(), 2);
    EXPECT_EQ(loaded->valueForSetting("a"), "saved");
}

// Keys end in the realm id, so version 3 for 111 and version 5 for 222 exist side by side. Saving
// for a company leaves the general key untouched.
TEST(ZKPAppSettingsTest, EachCompanyHasItsOwnSettings) {
    auto first = ZKPAppSettings::makeWithRealmIdOAuthAppSettings("111", serviceList(3, {{"a", "one"}}));
    (void)ZKPAppSettings::makeWithRealmIdOAuthAppSettings("222", serviceList(5, {{"a", "two"}}));
    EXPECT_EQ(first->realmId(), "111");

    relaunch();
    auto& defaults = base::UserDefaults::standard();
    EXPECT_EQ(defaults.integerForKey("ZKP_KEY_REALM_APP_SETTINGS_VERSION_FOR_111"), 3);
    EXPECT_EQ(defaults.integerForKey("ZKP_KEY_REALM_APP_SETTINGS_VERSION_FOR_222"), 5);
    EXPECT_TRUE(defaults.dictionaryForKey("ZKP_KEY_REALM_APP_SETTINGS_FOR_111"));
    EXPECT_TRUE(defaults.objectForKey("ZKP_KEY_APP_SETTINGS").isNull());

    auto one = ZKPAppSettings::makeWithRealmId("111");
    auto two = ZKPAppSettings::makeWithRealmId("222");
    EXPECT_EQ(one->valueForSetting("a"), "one");
    EXPECT_EQ(two->valueForSetting("a"), "two");
    EXPECT_EQ(two->version(), 5);
    EXPECT_TRUE(one->isEqual(*first));

    // A company that never received settings has none.
    auto none = ZKPAppSettings::makeWithRealmId("333");
    EXPECT_EQ(none->version(), 0);
    EXPECT_FALSE(none->hasSetting("a"));
    EXPECT_TRUE(none->allSettings().empty());
    EXPECT_TRUE(none->settingsAsDictionary().empty());
}

// A missing argument turns a save into a load. Without a realm id the list with version 9 is
// ignored and the general settings, version 7, come back. Without a list, the settings stored for
// realm 111 come back.
TEST(ZKPAppSettingsTest, MissingRealmOrList) {
    (void)ZKPAppSettings::makeWithOAuthAppSettings(serviceList(7, {{"all", "yes"}}));
    (void)ZKPAppSettings::makeWithRealmIdOAuthAppSettings("111", serviceList(3, {{"a", "one"}}));

    auto noRealm =
        ZKPAppSettings::makeWithRealmIdOAuthAppSettings(std::nullopt, serviceList(9, {{"x", "y"}}));
    EXPECT_EQ(noRealm->version(), 7);  // the stored settings for all companies, nothing saved
    EXPECT_EQ(noRealm->valueForSetting("all"), "yes");
    EXPECT_EQ(ZKPAppSettings::make()->version(), 7);

    auto noList = ZKPAppSettings::makeWithRealmIdOAuthAppSettings("111", nullptr);
    EXPECT_EQ(noList->valueForSetting("a"), "one");
    EXPECT_EQ(ZKPAppSettings::makeWithOAuthAppSettings(nullptr)->version(), 7);

    // The plain load behaves differently: with no realm id it does not fall back to version 7 but
    // returns an object with version 0 and no map at all.
    auto empty = ZKPAppSettings::makeWithRealmId(std::nullopt);
    EXPECT_EQ(empty->version(), 0);
    EXPECT_EQ(empty->settingsDict(), std::nullopt);
}

// Version and map are accepted together or not at all. A text in place of the dictionary makes the
// stored version 6 load as 0, and a stored version of 0 causes a proper dictionary to be ignored.
TEST(ZKPAppSettingsTest, StoredValuesOfTheWrongKindAreIgnored) {
    auto& defaults = base::UserDefaults::standard();
    defaults.setInteger(6, "ZKP_KEY_APP_SETTINGS_VERSION");
    defaults.setObject(base::Value("not a dictionary"), "ZKP_KEY_APP_SETTINGS");
    EXPECT_EQ(ZKPAppSettings::make()->version(), 0);

    defaults.setInteger(0, "ZKP_KEY_APP_SETTINGS_VERSION");
    defaults.setObject(base::Value(base::Dictionary{{"a", "b"}}), "ZKP_KEY_APP_SETTINGS");
    auto loaded = ZKPAppSettings::make();
    EXPECT_EQ(loaded->version(), 0);
    EXPECT_FALSE(loaded->hasSetting("a"));
}

// Equality asks whether a realm id is present, not which one: 111 equals 222, but differs from
// settings without a realm. So isEqual() cannot tell whether two objects belong to the same
// company. A different version or value is enough to make them unequal.
TEST(ZKPAppSettingsTest, EqualityComparesRealmPresenceVersionAndMap) {
    auto a = ZKPAppSettings::makeWithRealmIdOAuthAppSettings("111", serviceList(0, {{"k", "v"}}));
    auto b = ZKPAppSettings::makeWithRealmIdOAuthAppSettings("222", serviceList(0, {{"k", "v"}}));
    auto all = ZKPAppSettings::makeWithOAuthAppSettings(serviceList(0, {{"k", "v"}}));
    auto otherVersion = ZKPAppSettings::makeWithRealmIdOAuthAppSettings("111", serviceList(1, {{"k", "v"}}));
    auto otherValue = ZKPAppSettings::makeWithRealmIdOAuthAppSettings("111", serviceList(0, {{"k", "w"}}));
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_FALSE(a->isEqual(*all));
    EXPECT_FALSE(a->isEqual(*otherVersion));
    EXPECT_FALSE(a->isEqual(*otherValue));
}

// A null list and a list whose settings were not set both give an empty dictionary. copy() keeps
// the unset state as nullopt and does not turn it into an empty vector.
TEST(ZKPAppSettingsTest, DictionaryOfNoListIsEmpty) {
    EXPECT_TRUE(ZKPAppSettings::dictionaryWithOAuthAppSettings(nullptr).empty());
    auto list = std::make_shared<OAuthAppSettings>();
    EXPECT_TRUE(ZKPAppSettings::dictionaryWithOAuthAppSettings(list).empty());
    EXPECT_EQ(list->copy()->settings(), std::nullopt);
}

}  // namespace
