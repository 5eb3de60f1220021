/*
 * Sets up a platform configuration for one test: it writes the keys to a temporary resources
 * folder, points the shared app configuration at them and undoes this on destruction. The
 * informant is registered by name, so that a configuration can refer to it.
 */
#include "CoreZK/support/AccountingTestConfiguration.h"

#include <atomic>
#include <cstdlib>

#include "base/ClassBuilder.h"
#include "base/Files.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "config/ZKPPlatformConfigurationPath.h"

namespace accountingtest {

namespace {

// The variable may be unset, and a std::string must not be built from the null pointer that getenv
// then returns.
std::string sourceResources() {
    const char* dir = std::getenv("ZK_RESOURCES_DIR");
    return dir ? dir : "";
}

}  // namespace

TestPlatformConfiguration::TestPlatformConfiguration(const base::Dictionary& keys, bool withEmailPattern) {
    const std::string source = sourceResources();
    resources_ = std::make_unique<configtest::TemporaryResources>();
    // Files are read once per process: every configuration has a data source of its own.
    static std::atomic<int> counter{0};
    // The first configuration is named accountingtest1 and the next accountingtest2, so none gets
    // the file read for an earlier one.
    const std::string datasource = "accountingtest" + std::to_string(++counter);
    resources_->writePlist(datasource + ".PlatformConfiguration.plist", keys);
    if (withEmailPattern) {
        auto pattern = base::Files::readFile(source + "/EmailValidationREGEX.txt");
        EXPECT_TRUE(pattern.has_value()) << "the library's e-mail pattern";
        if (pattern) resources_->write("EmailValidationREGEX.txt", std::string(pattern->view()));
    }
    // The old shared state is dropped first, so the path is set on a fresh instance.
    ZKPAppConfig::cleanup();
    ZKPAppConfig::sharedInstance()->setConfigurationWithPath(
        ZKPPlatformConfigurationPath::pathWithDatasource(datasource));
}

TestPlatformConfiguration::~TestPlatformConfiguration() {
    // The shared configuration goes before the folder its files are in.
    ZKPAppConfig::cleanup();
    resources_.reset();
}

const base::Class& TestEnablingInformant::runtimeClass =
    base::ClassBuilder<TestEnablingInformant, ZKPEnablingInformant>("TestEnablingInformant");

std::shared_ptr<TestEnablingInformant> TestEnablingInformant::sharedInstance() {
    return zkpSharedInstanceOf<TestEnablingInformant>();
}

std::unique_ptr<TestPlatformConfiguration> TestEnablingInformant::install() {
    // The name is registered before the configuration that mentions it is made.
    ZKPPlatformConfiguration::registerSharedInstance("TestEnablingInformant", [] { return sharedInstance(); });
    return std::make_unique<TestPlatformConfiguration>(base::Dictionary{{"enablingInformant", "TestEnablingInformant"}});
}

}  // namespace accountingtest
