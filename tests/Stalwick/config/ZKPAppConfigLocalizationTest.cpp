/*
 * Checks how the configuration picks languages and countries and finds texts and resource files by
 * them. The preferred lists are ordered from weakest to strongest: adding an entry moves it to the
 * end, and lookups walk from the end to the front. The first fixture sets only system languages,
 * locale and company country; the second adds a temporary resources folder with string tables and
 * then builds the default lists. Because the tables are cached inside the configuration, the order
 * of writing files, looking up and calling setupDefaults matters in the later tests.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ConfigTestSupport.h"
#include "base/Class.h"
#include "base/UserDefaults.h"
#include "config/ZKPAppConfig.h"
#include "support/RunLoopPump.h"

namespace {

using configtest::ConfigTest;
using configtest::TemporaryResources;
using OptionalString = std::optional<std::string>;
using Languages = std::vector<std::string>;

class ZKPAppConfigLocalizationTest : public ConfigTest {
protected:
    // Only stores a new path; it does not rebuild the language list. Tests that need the list to
    // follow call resetLanguages themselves.
    static void setCompanyCountry(OptionalString country) {
        config()->setConfigurationPath(
            ZKPPlatformConfigurationPath::pathWithDatasource("ds", std::move(country)));
    }
    static OptionalString text(OptionalString key, OptionalString value = std::nullopt,
                               OptionalString table = std::nullopt) {
        return config()->localizedStringForKey(key, value, table);
    }
};

TEST_F(ZKPAppConfigLocalizationTest, SupportedLanguageMatch) {
    struct Case {
        OptionalString language;
        OptionalString companyCountry;
        std::string expected;
    };
    // The order of choice is: the whole tag if supported, then the language with the company
    // country, then the bare language, then the default language in the same way. So "en-NZ" with
    // AU tries "en-NZ", which is not supported, and settles on "en-AU"; "es-MX" with US finds no
    // "es-US" and ends at "es". Underscores are accepted and come out as hyphens.
    const Case kCases[] = {
        {"de-DE", "GB", "en-GB"},  // unsupported language: the default's country form
        {"fr_CA", std::nullopt, "fr-CA"},
        {"pt-BR", std::nullopt, "en"},
        {"fr-BE", std::nullopt, "fr"},
        {"", std::nullopt, "en"},
        {std::nullopt, std::nullopt, "en"},
        {"en", "CA", "en-CA"},
        {"en-US", "CA", "en-US"},  // a supported whole tag is kept
        {"en-NZ", "AU", "en-AU"},  // the company country wins over the region
        {"en_GB", std::nullopt, "en-GB"},
        {"fr", "CA", "fr-CA"},
        {"es-MX", "US", "es"},
        {"fr", "ca", "fr"},  // countries are matched as written
    };
    for (const auto& c : kCases) {
        setCompanyCountry(c.companyCountry);
        EXPECT_EQ(config()->supportedLanguageForLanguage(c.language), c.expected)
            << c.language.value_or("(none)") << " / " << c.companyCountry.value_or("(none)");
    }

    setCompanyCountry(std::nullopt);
    // The supported entry is spelled "de_AT" and still matches; the result has the hyphen.
    EXPECT_EQ(config()->supportedLanguageForLanguage("de-AT", {"de", "de_AT", "it"}, "it"), "de-AT");
    // The default is returned even though the supported list does not contain it.
    EXPECT_EQ(config()->supportedLanguageForLanguage("pt", {"de"}, "it"), "it");
    config()->setDefaultZKCountryCode("GB");  // the default country comes before the path's
    setCompanyCountry("CA");
    EXPECT_EQ(config()->supportedLanguageForLanguage("en"), "en-GB");
}

TEST_F(ZKPAppConfigLocalizationTest, AddLanguageMovesEachFormToTheEnd) {
    struct Case {
        Languages before;
        OptionalString added;
        Languages after;
    };
    // A tag is added in all its forms from short to long, and each form is first taken out of its
    // old place. Adding "fr-CA" to fr, en moves "fr" behind "en" and puts "fr-CA" last, so the
    // most specific form is the strongest.
    const Case kCases[] = {
        {{"fr", "en"}, "fr-CA", {"en", "fr", "fr-CA"}},       {{}, "fr_CA", {"fr", "fr-CA"}},
        {{"en", "fr-CA", "fr"}, "en", {"fr-CA", "fr", "en"}}, {{"en", "en-US"}, "en-US", {"en", "en-US"}},
        {{"en-US", "en"}, "en-US", {"en", "en-US"}},          {{"fr", "en"}, std::nullopt, {"fr", "en"}},
        {{}, "zh-Hant-TW", {"zh", "zh-Hant", "zh-Hant-TW"}},
    };
    for (const auto& c : kCases) {
        ZKPAppConfig::cleanup();
        // The starting list is built by the same method, so it must be one that additions can
        // reach: en-US gives en, en-US, and then en moves last, giving en-US, en. The assertion
        // below catches a case that cannot be reached.
        for (const auto& language : c.before) config()->addLanguage(language);
        ASSERT_EQ(config()->preferredLanguages(), c.before);
        config()->addLanguage(c.added);
        EXPECT_EQ(config()->preferredLanguages(), c.after) << c.added.value_or("(none)");
    }
}

TEST_F(ZKPAppConfigLocalizationTest, CountriesAndTaxModelsMoveToTheEnd) {
    auto c = config();
    for (auto country : {"US", "CA", "US"}) c->addCountry(country);
    c->addCountry(std::nullopt);
    // The second "US" does not create a duplicate but moves the entry behind "CA"; the missing
    // country is ignored.
    EXPECT_EQ(c->preferredCountries(), (Languages{"CA", "US"}));
    for (auto model : {"UTM", "VAT", "UTM"}) c->addTaxModel(model);
    EXPECT_EQ(c->preferredTaxModels(), (Languages{"VAT", "UTM"}));

    setSystem({"fr-CA"}, "fr_CA");
    // The country is taken again from the locale, and the tax models start empty.
    c->resetAllLocalizationLists();
    EXPECT_EQ(c->preferredCountries(), (Languages{"CA"}));
    EXPECT_TRUE(c->preferredTaxModels().empty());
}

TEST_F(ZKPAppConfigLocalizationTest, ResetLanguagesWalk) {
    struct Case {
        Languages system;
        std::string locale;
        OptionalString companyCountry;
        Languages expected;
    };
    // The first case fits this order: "en" goes in as the default, "fr-CA" adds fr and fr-CA, then
    // the bare locale language moves to the end, leaving en, fr-CA, fr. A company country comes
    // last of all: with CA the list en-US, en gets "en-CA" at its end.
    const Case kCases[] = {
        {{"fr-CA"}, "fr_CA", std::nullopt, {"en", "fr-CA", "fr"}},
        {{"en-US"}, "en_US", "CA", {"en-US", "en", "en-CA"}},
        {{"en-US"}, "en_US", std::nullopt, {"en-US", "en"}},  // the bare locale language moves last
        {{"de-DE"}, "de_DE", "GB", {"en", "en-GB"}},
        {{"fr"}, "fr_BE", std::nullopt, {"en", "fr"}},           // "fr-BE" is no supported form
        {{}, "es_MX", std::nullopt, {"en", "es"}},               // the locale's language when none is set
        {{"pt-BR", "fr"}, "en_US_POSIX", std::nullopt, {"en"}},  // only the first system language counts
    };
    for (const auto& c : kCases) {
        setSystem(c.system, c.locale);
        setCompanyCountry(c.companyCountry);
        config()->resetLanguages();
        EXPECT_EQ(config()->preferredLanguages(), c.expected) << c.locale;
    }
}

TEST_F(ZKPAppConfigLocalizationTest, LanguageAndRegion) {
    auto c = config();
    setSystem({"fr"}, "fr_CA");
    EXPECT_EQ(c->languageAndRegionWithLanguageOverride(std::nullopt, std::nullopt), OptionalString("fr-CA"));
    // An empty region override counts as missing, so the later argument AU is used; it in turn
    // comes before the region CA of the locale.
    EXPECT_EQ(c->languageAndRegionWithLanguageOverride(std::nullopt, "", std::nullopt, "AU"),
              OptionalString("fr-AU"));
    EXPECT_EQ(c->languageAndRegionWithLanguageOverride("", std::nullopt, "es", std::nullopt),
              OptionalString("es-CA"));
    setSystem({"en-GB"}, "fr_CA");
    // The system language brings its own region, so the region of the locale is not used.
    EXPECT_EQ(c->languageAndRegionWithLanguageOverride(std::nullopt, std::nullopt), OptionalString("en-GB"));
    setSystem({"de"}, "de");
    // With no region anywhere the result is the bare language, without a trailing hyphen.
    EXPECT_EQ(c->languageAndRegionWithLanguageOverride(std::nullopt, std::nullopt), OptionalString("de"));
}

TEST_F(ZKPAppConfigLocalizationTest, CountryChangeRebuildsTheLanguages) {
    setSystem({"en-US"}, "en_US");
    auto path = ZKPPlatformConfigurationPath::pathWithDatasource("ds");
    // Unlike setConfigurationPath, this also observes the path, so that later country changes
    // rebuild the languages.
    config()->setConfigurationWithPath(path);
    config()->setupDefaults();
    EXPECT_EQ(config()->preferredLanguages(), (Languages{"en-US", "en"}));
    path->setCountry("CA");
    EXPECT_EQ(config()->preferredLanguages(), (Languages{"en-US", "en", "en-CA"}));

    // From another thread the notification arrives on the main thread.
    std::thread([&] { path->setCountry("GB"); }).join();
    // The join only shows that the country has been set. The rebuild waits in the main thread's
    // run loop, so the loop must be pumped before the list can be checked.
    zktest::pumpUntil([&] { return config()->preferredLanguages().back() == "en-GB"; });
    // "en-CA" is gone: the list is built anew rather than extended by the new country.
    EXPECT_EQ(config()->preferredLanguages(), (Languages{"en-US", "en", "en-GB"}));

    // A new object after cleanup does not inherit the observation.
    ZKPAppConfig::cleanup();
    // The path is set without observing it, so the country change below must leave the new
    // object's empty list alone.
    config()->setConfigurationPath(path);
    path->setCountry("AU");
    EXPECT_TRUE(config()->preferredLanguages().empty());
}

TEST_F(ZKPAppConfigLocalizationTest, DefaultSettersPersistAndResetLanguages) {
    auto c = config();
    setSystem({"en-US"}, "en_US");
    c->setupDefaults();
    c->setDefaultZKCountryCode("AU");
    EXPECT_EQ(base::UserDefaults::standard().stringForKey(KEY_ZKCountryCode), OptionalString("AU"));
    // The default country acts like a company country here, although no path has been set.
    EXPECT_EQ(c->preferredLanguages(), (Languages{"en-US", "en", "en-AU"}));
    c->setDefaultZKCountryCode(std::nullopt);
    // Setting no value removes the stored entry instead of saving an empty one.
    EXPECT_TRUE(base::UserDefaults::standard().objectForKey(KEY_ZKCountryCode).isNull());

    c->setDefaultLanguage("fr");
    c->setDefaultRegion("CA");
    EXPECT_EQ(base::UserDefaults::standard().stringForKey(KEY_DefaultLanguage), OptionalString("fr"));
    EXPECT_EQ(base::UserDefaults::standard().stringForKey(KEY_DefaultRegion), OptionalString("CA"));
    c->setDefaultZKCurrencyCode("CAD");
    EXPECT_EQ(c->defaultZKCurrencyCode(), OptionalString("CAD"));
    EXPECT_TRUE(base::UserDefaults::standard().objectForKey("KEY_ZKCurrencyCode").isNull());
}

TEST_F(ZKPAppConfigLocalizationTest, AdjustTableName) {
    struct Case {
        OptionalString table;
        OptionalString country;
        OptionalString expected;
    };
    // Only the UTM table has a second variant, chosen for GB, CA and AU. Country codes are
    // compared exactly, so "gb" keeps the plain table, and a missing table name stays missing.
    const Case kCases[] = {
        {"UTM", "GB", "UTMVAT"},
        {"UTM", "CA", "UTMVAT"},
        {"UTM", "AU", "UTMVAT"},
        {"UTM", "US", "UTM"},
        {"UTM", std::nullopt, "UTM"},
        {"UTM", "", "UTM"},
        {"UTM", "gb", "UTM"},
        {"ChartOfAccounts", "GB", "ChartOfAccounts"},
        {std::nullopt, "GB", std::nullopt},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ZKPAppConfig::adjustTableName(c.table, c.country), c.expected)
            << c.table.value_or("(none)") << " / " << c.country.value_or("(none)");
}

class ZKPAppConfigLookupTest : public ZKPAppConfigLocalizationTest {
protected:
    void SetUp() override {
        ZKPAppConfigLocalizationTest::SetUp();
        resources = std::make_unique<TemporaryResources>();
        resources->write("en.lproj/Localizable.strings",
                         "\"SAVE\" = \"Save\";\n\"CANCEL\" = \"Cancel\";\n\"ONLY.EN\" = \"English only\";\n");
        // The tables overlap only in part: "fr" lacks ONLY.EN, and "fr-CA" has nothing but CANCEL
        // with a text of its own. The text that comes back therefore tells which folder answered.
        resources->write("fr.lproj/Localizable.strings",
                         "\"SAVE\" = \"Enregistrer\";\n\"CANCEL\" = \"Annuler\";\n");
        resources->write("fr-CA.lproj/Localizable.strings", "\"CANCEL\" = \"Canceller\";\n");
        resources->write("en.lproj/UTM.strings", "\"TAX\" = \"Sales tax\";\n");
        resources->write("en.lproj/UTMVAT.strings", "\"TAX\" = \"VAT\";\n");
        setSystem({"fr-CA"}, "fr_CA");
        // Has to come after the files and the system settings, since the lists are built from
        // those settings.
        config()->setupDefaults();  // languages: en, fr-CA, fr
    }
    void TearDown() override {
        resources.reset();
        ZKPAppConfigLocalizationTest::TearDown();
    }
    // Held by pointer so that the folder is created after the base SetUp and given back before the
    // base TearDown.
    std::unique_ptr<TemporaryResources> resources;
};

TEST_F(ZKPAppConfigLookupTest, WalksFromTheLastLanguage) {
    struct Case {
        std::string key;
        OptionalString value;
        OptionalString expected;
    };
    // With the list en, fr-CA, fr the walk starts at "fr". "Canceller" from "fr-CA" is not
    // returned, because "fr" already has the key. An empty fallback value counts as none, and then
    // the key itself is the result.
    const Case kCases[] = {
        {"SAVE", "x", "Enregistrer"},       // "fr" is tried first
        {"CANCEL", "x", "Annuler"},         // before "fr-CA"
        {"ONLY.EN", "x", "English only"},   // falls back to the English default
        {"MISSING", "Default", "Default"},  // missing everywhere: the value
        {"MISSING", std::nullopt, "MISSING"}, {"MISSING", "", "MISSING"},
    };
    for (const auto& c : kCases) EXPECT_EQ(text(c.key, c.value), c.expected) << c.key;
    // Without a key there is nothing to look up: the value is returned, or nothing if that is
    // missing too.
    EXPECT_EQ(text(std::nullopt, "Default"), OptionalString("Default"));
    EXPECT_EQ(text(std::nullopt, std::nullopt), std::nullopt);
}

TEST_F(ZKPAppConfigLookupTest, UTMTablesFollowTheCompanyCountry) {
    setCompanyCountry("AU");
    // AU turns the table into UTMVAT. The French folders have no such table, so the English one
    // answers.
    EXPECT_EQ(text("TAX", std::nullopt, "UTM"), OptionalString("VAT"));
    setCompanyCountry("US");
    EXPECT_EQ(text("TAX", std::nullopt, "UTM"), OptionalString("Sales tax"));
    EXPECT_EQ(text("TAX", std::nullopt, ""), OptionalString("TAX"));  // an empty table reads "Localizable"
    EXPECT_EQ(text("SAVE", std::nullopt, ""), OptionalString("Enregistrer"));
}

TEST_F(ZKPAppConfigLookupTest, TablesAreReadOnceAndMissingOnesAgain) {
    EXPECT_EQ(text("SAVE"), OptionalString("Enregistrer"));
    resources->write("fr.lproj/Localizable.strings", "\"SAVE\" = \"Sauver\";\n");
    EXPECT_EQ(text("SAVE"), OptionalString("Enregistrer"));  // cached

    // A folder without the table is tried again on the next lookup.
    EXPECT_EQ(text("GREETING", std::nullopt, "Extra"), OptionalString("GREETING"));
    resources->write("fr.lproj/Extra.strings", "\"GREETING\" = \"Bonjour\";\n");
    // A miss is not remembered, so a table that appears later is found without clearing the
    // caches.
    EXPECT_EQ(text("GREETING", std::nullopt, "Extra"), OptionalString("Bonjour"));

    // A language added later is looked up on first use; setupDefaults empties the caches.
    resources->write("en-US.lproj/Localizable.strings", "\"SAVE\" = \"Save it\";\n");
    config()->addLanguage("en-US");
    // Adding "en-US" put it at the end of the list, ahead of "fr" in the walk.
    EXPECT_EQ(text("SAVE"), OptionalString("Save it"));
    config()->setupDefaults();
    // The list is rebuilt with "fr" last, and the file changed at the start of the test is now
    // read for the first time.
    EXPECT_EQ(text("SAVE"), OptionalString("Sauver"));
}

// A table name never leads out of the resources folder.
TEST_F(ZKPAppConfigLookupTest, TableNamesStayInsideTheResources) {
    // Lands beside the resources folder, in the test's home, so a name that did lead out would
    // find a real file and return "Outside".
    resources->write("../Outside.strings", "\"SAVE\" = \"Outside\";\n");
    // Seen from a language folder, "../../Outside" climbs over that folder and the resources
    // folder to the file just written. Getting the key back shows that the table was not read.
    for (const char* table : {"../../Outside", "/Outside", "en.lproj/../../../Outside"})
        EXPECT_EQ(text("SAVE", std::nullopt, table), OptionalString("SAVE")) << table;
}

TEST_F(ZKPAppConfigLookupTest, CachesAreSharedByAllBundles) {
    EXPECT_EQ(text("SAVE"), OptionalString("Enregistrer"));
    // This bundle's folder holds no tables, so the text can only come from the cache. The lookup
    // above must run first to fill it.
    auto other = std::make_shared<base::Bundle>(zktest::testHome() + "/nowhere");
    EXPECT_EQ(config()->localizedStringForKey("SAVE", std::nullopt, std::nullopt, other),
              OptionalString("Enregistrer"));
}

TEST_F(ZKPAppConfigLookupTest, DoubledTextsForLayoutTests) {
    base::ProcessInfo::shared().setArguments(Languages{"Stalwick_tests", "-NSDoubleLocalizedStrings", "YES"});
    // The fixture has already built a configuration with the old arguments; a new object is needed
    // for the option to take effect.
    ZKPAppConfig::cleanup();
    config()->setupDefaults();
    EXPECT_TRUE(config()->doubleLocalizedStrings());
    EXPECT_EQ(text("SAVE"), OptionalString("Enregistrer Enregistrer"));
    EXPECT_EQ(text("MISSING", "Save"), OptionalString("Save Save"));
    EXPECT_EQ(text(std::nullopt, "Save"), OptionalString("Save Save"));
    EXPECT_EQ(text(std::nullopt, std::nullopt), std::nullopt);
    // The server URL stays single. Doubling it would give an address that is no longer recognized
    // as production.
    EXPECT_EQ(config()->getServerUrl(), OptionalString(ZKPEndpointTable::productionBaseURL()));
    // This endpoint value is doubled like a text for display.
    EXPECT_EQ(endpoint(LEARN_MORE_ACCESS_POINT_LOGIN), "iphone_zkl_loginscreen iphone_zkl_loginscreen");
    EXPECT_EQ(config()->getServer(), ZKPServerEnvironmentProduction);
}

// Looks up texts on four threads while a fifth keeps reordering the list, to show that a reader
// always meets a complete list.
TEST_F(ZKPAppConfigLookupTest, LookupsFromManyThreadsWhileTheListChanges) {
    std::atomic<bool> stop = false;
    std::atomic<int> wrong = 0;
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                auto save = text("SAVE");
                // The last language switches between "fr" and "en", so either text is right. The
                // English-only key must be found in both orders, since "en" moves but never leaves
                // the list.
                if (save != OptionalString("Enregistrer") && save != OptionalString("Save")) ++wrong;
                if (text("ONLY.EN") != OptionalString("English only")) ++wrong;
            }
        });
    }
    std::thread writer([&] {
        for (int i = 0; !stop; ++i) {
            if (i % 2)
                config()->addLanguage("en");
            else
                config()->addLanguage("fr");
            config()->addCountry(i % 2 ? "CA" : "US");
        }
    });
    // The readers are joined before the writer is told to stop, so the list keeps changing for as
    // long as anyone reads.
    for (auto& reader : readers) reader.join();
    stop = true;
    writer.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(ZKPAppConfigLookupTest, ResourcePaths) {
    resources->write("fr.lproj/help.html", "fr");
    resources->write("en.lproj/help.html", "en");
    resources->write("en.lproj/other.html", "en");
    resources->write("plain.txt", "plain");
    resources->write("Pages/index.html", "index");
    resources->write("Pages/fr.lproj/local.html", "local");
    const std::string root = resources->path();

    auto c = config();
    // "fr" is the strongest language and has the file, so the English copy is not reached.
    EXPECT_EQ(c->pathForResource("help", "html", nullptr), OptionalString(root + "/fr.lproj/help.html"));
    EXPECT_EQ(c->pathForResource("other", "html", nullptr), OptionalString(root + "/en.lproj/other.html"));
    // A file outside the language folders is found too.
    EXPECT_EQ(c->pathForResource("plain", "txt", nullptr), OptionalString(root + "/plain.txt"));
    EXPECT_EQ(c->pathForResource("index", "html", "Pages", nullptr),
              OptionalString(root + "/Pages/index.html"));
    // With a subfolder given, the language folders inside it are searched as well.
    EXPECT_EQ(c->pathForResource("local", "html", "Pages", nullptr),
              OptionalString(root + "/Pages/fr.lproj/local.html"));
    EXPECT_EQ(c->pathForResource("absent", "html", nullptr), std::nullopt);
    // Names never lead out of the resources, even to a file that exists there.
    resources->write("Pages/secret.txt", "secret");
    // Would resolve to plain.txt, which exists in the resources folder, so the empty result comes
    // from the name and not from a missing file.
    EXPECT_EQ(c->pathForResource("../plain", "txt", "Pages", nullptr), std::nullopt);
    EXPECT_EQ(c->pathForResource("secret", "txt", "Pages/..", nullptr), std::nullopt);
    // This one would lead back to the folder where the file really is. It is refused all the same,
    // because ".." is not resolved but rejected.
    EXPECT_EQ(c->pathForResource("secret", "txt", "Pages/../Pages", nullptr), std::nullopt);
    EXPECT_EQ(c->pathForResource(root + "/plain", "txt", nullptr), std::nullopt);
}

TEST_F(ZKPAppConfigLocalizationTest, TaxModelClasses) {
    auto c = config();
    // "Decimal" alone names no class, and there is no tax model yet to complete it.
    EXPECT_EQ(c->taxModelClassFromName("Decimal"), nullptr);
    EXPECT_EQ(c->taxModelClassFromName("String"), base::Class::named("String"));
    c->addTaxModel("Number");
    c->addTaxModel("Nothing");
    // The tax model is appended to the name: "Decimal" and "Number" make "DecimalNumber".
    // "Nothing" was added later but yields no class, and that does not end the search.
    EXPECT_EQ(c->taxModelClassFromName("Decimal"), base::Class::named("DecimalNumber"));
}

}  // namespace
