/*
 * Loads the migrations list, sorts it by version and runs the entries above the file's version in
 * one transaction, storing the version after each. One failure rolls the whole run back. After the
 * commit a raised version is announced first, and then a needed refresh is reported through the
 * error slot.
 */
#include "data_provider/data_migration/ZKPDataMigrationManager.h"

#include <algorithm>

#include "base/Files.h"
#include "base/Format.h"
#include "data_provider/data_migration/ZKPDataMigrationManagerUpgradeNotification.h"
#include "error_handling/ZKPError.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPNotificationHelper.h"
#include "utilities/ZKPUtilities.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

void writeError(ZKPErrorSlot error, std::int64_t code) {
    if (error) *error = ZKPError::errorWithCode(code);
}

// An entry without a version counts as a default Decimal, both in sorting and in the comparison
// with the file's version.
base::Decimal versionOf(const std::shared_ptr<ZKPDataMigration>& migration) {
    return migration && migration->version() ? *migration->version() : base::Decimal();
}

}  // namespace

std::shared_ptr<ZKPDataMigrationHistory> ZKPDataMigrationManager::getAvailableMigrations(ZKPErrorSlot error) {
    const auto path = ZKPUtilities::getResourceFullPath(kDataMigrationsResource);
    auto data = path ? base::Files::readFile(*path) : std::unexpected(base::Error("ZKPDataMigrationManager", 0));
    if (!data) {
        ZKP_LOG_ERROR("Unable to get a list of available migrations.");
        writeError(error, 13);
        return nullptr;
    }
    auto history = std::dynamic_pointer_cast<ZKPDataMigrationHistory>(
        parseXMLData(ZKPDataMigrationHistory::runtimeClass, data->view()));
    // A list that cannot be parsed writes no code here, unlike one that cannot be read.
    if (!history) return nullptr;
    auto migrations = history->dataMigrations();
    // Needed before the run, whose loop dereferences each entry unchecked.
    std::erase(migrations, nullptr);
    // Entries of one version keep the list's order.
    std::stable_sort(migrations.begin(), migrations.end(),
                     [](const auto& a, const auto& b) { return versionOf(a) < versionOf(b); });
    history->setDataMigrations(std::move(migrations));
    return history;
}

bool ZKPDataMigrationManager::migrateLocalCache(ZKPErrorSlot error) {
    const auto history = getAvailableMigrations(error);
    if (!history) return true;  // nothing to run; the company check decides
    auto manager = ZKPDBManager::sharedInstance();
    const base::Decimal starting = manager->dataVersion();
    if (!manager->beginTransaction()) {
        writeError(error, 13);
        return false;
    }
    base::Decimal current = starting;
    bool refresh = false;
    bool ok = true;
    for (const auto& migration : history->dataMigrations()) {
        const base::Decimal version = versionOf(migration);
        // Compared with the starting version, not the current one, so that entries sharing a
        // version all run: from 100, the entries 100, 101, 101, 102 run as 101, 101, 102.
        if (!(version > starting)) continue;
        if (migration->requiresRefresh()) refresh = true;
        if (!migration->migrate(error)) {
            ZKP_LOG_ERROR(base::format("Error encountered when migrating to %@", migration->name()));
            // Sets the slot to code 13 whatever the failed migration left in it.
            writeError(error, 13);
            ok = false;
            break;
        }
        (void)manager->setDataVersion(version);  // logged on failure
        current = version;
    }
    if (!ok) {
        // The whole run goes: the file keeps its version and its data.
        if (manager->inTransaction()) (void)manager->rollback();
        return false;
    }
    if (!manager->commit()) {
        writeError(error, 13);
        return false;
    }
    // Skipped when nothing ran or when a migration succeeded but left an error in the slot. The
    // check has to precede the refresh code below, which would otherwise suppress the
    // notification.
    if (current > starting && (!error || !*error)) {
        auto upgrade = std::make_shared<ZKPDataMigrationManagerUpgradeNotification>();
        upgrade->setStartingVersion(starting);
        upgrade->setEndingVersion(current);
        ZKPNotificationHelper::post(ZKPN_DATA_VERSION_UPGRADED, upgrade);
    }
    // A file starting at version zero gets no refresh code. Since the answer is still YES, a
    // caller must look at the slot to learn of the refresh.
    if (!starting.isZero() && error && refresh) writeError(error, 28);
    return true;
}
