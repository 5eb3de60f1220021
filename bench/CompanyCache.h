#pragma once

// The company cache a benchmark writes and reads: a fresh home under /tmp, a signed-in user of realm "42"
// and its cache file opened (made and migrated, with the company row of that realm).

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/ZKPAppContext.h"
#include "base/OperationQueue.h"
#include "data_provider/ZKPDBManager.h"
#include "error_handling/ZKPError.h"
#include "oauth/OAuthRealmInfo.h"

namespace bench {

class CompanyCacheManager : public ZKPDBManager {
public:
    static void install(std::shared_ptr<CompanyCacheManager> manager) { installSharedInstance(std::move(manager)); }

protected:
    bool migrateLocalCache(ZKPErrorSlot error) override {
        if (!ZKPDBManager::migrateLocalCache(error)) return false;
        return executeSQLUpdate("INSERT INTO cache_metadata_table SELECT 100, 'Bench', '42' "
                                "WHERE NOT EXISTS (SELECT 1 FROM cache_metadata_table)");
    }
};

// Opens the cache as the shared manager; `program` names the bench in the message it exits with on failure.
// The open's clean-up of earlier sessions' tables has finished when this answers.
inline std::shared_ptr<CompanyCacheManager> openCompanyCache(const char* program) {
    std::string home = std::string("/tmp/zk-bench-") + program + "-XXXXXX";
    if (!mkdtemp(home.data())) {
        std::fprintf(stderr, "%s: no home directory\n", program);
        std::exit(1);
    }
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    auto context = ZKPAppContext::sharedInstance();
    context->setCurrentUserName("bench");
    context->setCurrentAuthId("auth-bench");
    auto realm = std::make_shared<OAuthRealmInfo>();
    realm->setId("42");
    realm->setName("Bench");
    context->setCurrentRealm(realm);
    auto manager = std::make_shared<CompanyCacheManager>();
    CompanyCacheManager::install(manager);
    std::shared_ptr<ZKPError> error;
    if (!manager->openOrCreateDB(&error)) {
        std::fprintf(stderr, "%s: open failed with code %lld\n", program,
                     static_cast<long long>(error ? error->code() : 0));
        std::exit(1);
    }
    manager->operationQueue()->waitUntilAllOperationsAreFinished();
    return manager;
}

// Closes the shared cache as a program ends. The manager closes its background connection on its own queue:
// that is waited for, so that none of it runs while the program's statics are destroyed.
inline void closeCompanyCache() {
    auto manager = ZKPDBManager::sharedInstance();  // (the one cleanup closes)
    ZKPDBManager::cleanup();
    manager->operationQueue()->waitUntilAllOperationsAreFinished();
}

}  // namespace bench
