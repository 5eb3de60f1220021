#include <gtest/gtest.h>

#include "ConfigTestSupport.h"
#include "base/ClassBuilder.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"

namespace {

using configtest::TemporaryResources;

class ConfigTestTaxScheme : public base::Object {
public:
    static const base::Class& runtimeClass;
};

const base::Class& ConfigTestTaxScheme::runtimeClass =
    base::ClassBuilder<ConfigTestTaxScheme>("ConfigTestTaxScheme");

// The file cache lives for the process: every test uses data sources of its own.
class ZKPPlatformConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        resources = std::make_unique<TemporaryResources>();
        const std::string ds = datasource();
        resources->writePlist(ds + ".PlatformConfiguration.plist",
                              base::Dictionary{{"maximumAmount", "99999999.99"},
                                               {"maxItemsPerFetch", 500},
                                               {"salesTaxScheme", "ConfigTestTaxScheme"},
                                               {"customerValidator", "NoSuchValidator"},
                                               {"transactionCalculationMode", "datasource"}});
        resources->writePlist(
            "ca." + ds + ".PlatformConfiguration.plist",
            base::Dictionary{{"transactionCalculationMode", "country"}, {"maximumRatePercent", 100}});
        resources->writePlist("ca.global." + ds + ".PlatformConfiguration.plist",
                              base::Dictionary{{"hasTaxCodesOnItems", true}});
        resources->writePlist("PlatformConfiguration.plist", base::Dictionary{{"useDummyTemplate", true}});
        resources->write("us." + ds + ".PlatformConfiguration.plist", "not a property list");
    }
    void TearDown() override { resources.reset(); }

    static std::string datasource() {
        return std::string("ds-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    static std::shared_ptr<ZKPPlatformConfiguration> reader(std::optional<std::string> country,
                                                            bool split = false) {
        auto path = ZKPPlatformConfigurationPath::pathWithDatasource(datasource(), std::move(country));
        path->setSplitUSAndGlobal(split);
        return ZKPPlatformConfiguration::configurationWithPath(path);
    }

    std::unique_ptr<TemporaryResources> resources;
};

TEST_F(ZKPPlatformConfigurationTest, MostSpecificFileWinsKeyByKey) {
    struct Case {
        std::optional<std::string> country;
        bool split;
        std::string key;
        base::Value expected;
    };
    const Case kCases[] = {
        {"CA", false, "transactionCalculationMode", "country"},
        {"CA", false, "maxItemsPerFetch", 500},  // only in the data-source file
        {"CA", false, "hasTaxCodesOnItems", nullptr},
        {"CA", true, "hasTaxCodesOnItems", true},
        {"CA", true, "transactionCalculationMode", "datasource"},  // ca.<ds> is not on the global path
        {std::nullopt, false, "transactionCalculationMode", "datasource"},
        {"US", false, "transactionCalculationMode", "datasource"},  // a damaged file counts as none
        {"CA", false, "useDummyTemplate", nullptr},                 // the bare file is never read
        {"CA", false, "noSuchKey", nullptr},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(reader(c.country, c.split)->objectForKey(c.key), c.expected)
            << c.country.value_or("(none)") << (c.split ? " global " : " ") << c.key;
    }
    EXPECT_TRUE(
        ZKPPlatformConfiguration::configurationWithPath(nullptr)->objectForKey("maxItemsPerFetch").isNull());
}

TEST_F(ZKPPlatformConfigurationTest, FilesAreReadOncePerProcess) {
    EXPECT_EQ(reader("CA")->objectForKey("transactionCalculationMode"), base::Value("country"));
    EXPECT_TRUE(reader("GB")->objectForKey("maxItemsPerFetch").isInteger());  // gb.<ds> is absent

    resources->remove("ca." + datasource() + ".PlatformConfiguration.plist");
    resources->writePlist("gb." + datasource() + ".PlatformConfiguration.plist",
                          base::Dictionary{{"maxItemsPerFetch", 1}});
    EXPECT_EQ(reader("CA")->objectForKey("transactionCalculationMode"), base::Value("country"));
    EXPECT_EQ(reader("GB")->objectForKey("maxItemsPerFetch"), base::Value(500));
}

TEST_F(ZKPPlatformConfigurationTest, NamesFromOutsideStayInTheResourceFolder) {
    // Files beside the resource folder, which a data source or a country with "../" would reach.
    const std::string outside = datasource() + "-outside";
    for (const std::string& name : {outside, "evil." + datasource()}) {
        ASSERT_TRUE(base::PropertyList::writeFile(zktest::testHome() + "/" + name + ".PlatformConfiguration.plist",
                                                   base::Value(base::Dictionary{{"maximumAmount", "1"}}),
                                                   base::PropertyList::Format::XML));
    }
    auto viaDatasource = ZKPPlatformConfigurationPath::pathWithDatasource("../" + outside);
    EXPECT_TRUE(
        ZKPPlatformConfiguration::configurationWithPath(viaDatasource)->objectForKey("maximumAmount").isNull());
    auto viaCountry = ZKPPlatformConfigurationPath::pathWithDatasource(datasource(), "../EVIL");
    EXPECT_EQ(ZKPPlatformConfiguration::configurationWithPath(viaCountry)->objectForKey("maximumAmount"),
              base::Value("99999999.99"));  // the search goes on to the data-source file
}

TEST_F(ZKPPlatformConfigurationTest, TypedReads) {
    auto r = reader("CA");
    EXPECT_EQ(r->classForKey("salesTaxScheme"), &ConfigTestTaxScheme::runtimeClass);
    EXPECT_EQ(r->classForKey("customerValidator"), nullptr);  // names no class
    EXPECT_EQ(r->classForKey("maxItemsPerFetch"), nullptr);   // not text
    EXPECT_EQ(r->classForKey("noSuchKey"), nullptr);

    auto amount = r->decimalNumberForKey("maximumAmount");
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->toString(), "99999999.99");
    EXPECT_FALSE(r->decimalNumberForKey("maximumRatePercent"));  // a number, not text
    EXPECT_FALSE(r->decimalNumberForKey("noSuchKey"));
}

TEST_F(ZKPPlatformConfigurationTest, SingletonsOfConfiguredClasses) {
    auto r = reader("CA");
    EXPECT_EQ(r->singletonForKey("salesTaxScheme"), nullptr);  // the class offers no shared instance
    auto shared = std::make_shared<ConfigTestTaxScheme>();
    ZKPPlatformConfiguration::registerSharedInstance("ConfigTestTaxScheme", [shared] { return shared; });
    EXPECT_EQ(r->singletonForKey("salesTaxScheme"), shared);
    EXPECT_EQ(r->singletonForKey("customerValidator"), nullptr);
    ZKPPlatformConfiguration::registerSharedInstance("ConfigTestTaxScheme", nullptr);
    EXPECT_EQ(r->singletonForKey("salesTaxScheme"), nullptr);
}

TEST_F(ZKPPlatformConfigurationTest, SharedConfigurationReadsTheCurrentPath) {
    ZKPAppConfig::cleanup();
    auto path = ZKPPlatformConfigurationPath::pathWithDatasource(datasource());
    ZKPAppConfig::sharedInstance()->setConfigurationWithPath(path);
    EXPECT_EQ(ZKPAppConfig::configuration()->objectForKey("transactionCalculationMode"),
              base::Value("datasource"));
    path->setCountry("CA");
    EXPECT_EQ(ZKPAppConfig::configuration()->objectForKey("transactionCalculationMode"),
              base::Value("country"));
    ZKPAppConfig::cleanup();
}

}  // namespace
