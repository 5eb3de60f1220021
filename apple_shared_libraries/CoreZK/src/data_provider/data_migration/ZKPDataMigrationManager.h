#pragma once

#include <memory>
#include <string_view>

#include "base/Object.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_migration/ZKPDataMigrationHistory.h"

// Posted on the opening thread, with a ZKPDataMigrationManagerUpgradeNotification, when a run raised the
// file's version.
inline constexpr std::string_view ZKPN_DATA_VERSION_UPGRADED = "ZKPN_DATA_VERSION_UPGRADED";
// The migrations resource.
inline constexpr std::string_view kDataMigrationsResource = "data_migrations.xml";

// Brings a newly opened cache file up to the version of this build.
class ZKPDataMigrationManager : public base::Object {
public:
    std::string className() const override { return "ZKPDataMigrationManager"; }

    // The list of the resource sorted by version; none when it cannot be read (code 13, logged) or parsed.
    static std::shared_ptr<ZKPDataMigrationHistory> getAvailableMigrations(ZKPErrorSlot error);
    // Runs, inside one transaction of the calling thread's connection, every migration above the file's
    // version. A run that cannot begin its transaction or whose migration fails changes nothing and
    // answers NO with code 13. After a successful run of a file that had a version, code 28 tells that
    // some data must be fetched again (the answer stays YES). A missing resource answers YES with 13.
    static bool migrateLocalCache(ZKPErrorSlot error);
};
