/*
 * Extends the cache fixture with an opened database and a configuration in V2 mode, from which
 * tests reach the provider through its shared instance. TearDown undoes the mode and the provider
 * first, while the manager and context below them are still there.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "CoreZK/data_provider/CacheTestSupport.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "data_provider/ZKPFinancialDataProvider.h"

namespace v2test {

// An open company cache with the shipped v2 tables, the application in v2 mode, and its v2 provider.
class V2ProviderTest : public cachetest::DBManagerTest {
protected:
    void SetUp() override {
        cachetest::DBManagerTest::SetUp();
        std::shared_ptr<ZKPError> error;
        ASSERT_TRUE(manager->openOrCreateDB(&error));
        auto config = ZKPAppConfig::sharedInstance();
        config->setDefaultCDMVersion(std::string("V2"));
        config->setConfigurationPath(nullptr);
    }
    void TearDown() override {
        ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(std::nullopt);
        ZKPFinancialDataProvider::resetSharedInstance();
        cachetest::DBManagerTest::TearDown();
    }
    std::shared_ptr<ZKPFinancialDataProvider> provider() const {
        return ZKPFinancialDataProvider::_sharedInstance();
    }
    void exec(const std::string& statements) const {
        // Needs an open connection. A failed batch ends this helper but not the calling test, and
        // the message shows the statements.
        ASSERT_TRUE(manager->dbConnection()->executeBatchStatements(statements)) << statements;
    }
    int count(const std::string& sql) const { return manager->intForSQLQuery(sql); }
};

}  // namespace v2test
