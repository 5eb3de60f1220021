#include "data_provider/data_accessor/ZKPUserAlertDA.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPUserAlert.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

base::Value momentOf(const base::Dictionary& alert, std::string_view key) {
    const auto* value = alert.find(key);
    const auto* text = value ? value->asString() : nullptr;
    auto date = text ? parseRFC3339DateTime(*text, key) : std::nullopt;
    return date ? base::Value(*date) : base::Value();
}

const base::Value* presentValue(const base::Dictionary& alert, std::string_view key) {
    const auto* value = alert.find(key);
    return value && !value->isNull() ? value : nullptr;
}

}  // namespace

void ZKPUserAlertDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPUserAlert::runtimeClass;
    metaData.tableName = "user_alert_table_v3";
    metaData.fieldNames = {"id", "activeDate", "expiredDate", "hasBeenShown", "otherFilters", "alertText"};
}

ZKPEntityPtr ZKPUserAlertDA::entityFromResult(const sql::ResultSet& rs) {
    auto alert = std::make_shared<ZKPUserAlert>();
    alert->setAlertId(rs.stringForColumn("id"));
    alert->setActiveDate(timeStampForColumn(rs, "activeDate"));
    alert->setExpiredDate(timeStampForColumn(rs, "expiredDate"));
    alert->setHasBeenShown(rs.boolForColumn("hasBeenShown"));
    alert->setOtherFilters(rs.stringForColumn("otherFilters"));
    alert->setAlertText(rs.stringForColumn("alertText"));
    alert->applyAlertText(alert->alertText());
    alert->applyAlertOtherFilters(alert->otherFilters());
    return alert;
}

bool ZKPUserAlertDA::startingBulkUpdateForEntities(const ZKPV3Batch& entities) {
    std::string sql = base::format("DELETE FROM %@ ", queryMetaData_.tableName);
    std::string conditions;
    std::vector<base::Value> args;
    for (const auto& entity : entities) {
        const auto* alert = entity.asDictionary();
        const auto* id = alert ? presentValue(*alert, "Id") : nullptr;
        if (!id) continue;
        conditions += conditions.empty() ? "id != ? " : "AND id != ? ";
        args.push_back(*id);
    }
    if (!conditions.empty()) sql += base::format("WHERE %@", conditions);
    return ZKPDBManager::sharedInstance()->executeSQLUpdateWithArgs(sql, std::move(args));
}

bool ZKPUserAlertDA::updateOneEntity(const base::Value& entity) {
    const auto* alert = entity.asDictionary();
    if (!alert || !presentValue(*alert, "Filter")) return true;
    auto manager = ZKPDBManager::sharedInstance();
    const base::Value id = bindValue(*alert, "Id");
    bool shown = false;
    if (auto rs = manager->executeSQLQuery(base::format("SELECT hasBeenShown FROM %@ WHERE id=?", queryMetaData_.tableName),
                                           {id})) {
        while (rs->next()) shown = rs->boolForColumnIndex(0);
        rs->close();
    }
    const bool written = manager->executeSQLUpdateWithArgs(
        getUpdateSQL(), {id, momentOf(*alert, "ReminderDate"), momentOf(*alert, "ExpireDate"), base::Value(shown),
                         bindValue(*alert, "Filter"), bindValue(*alert, "Notes")});
    if (!written) ZKP_LOG_ERROR(base::format("Unabled to update DB with: %@", ZKPUtilities::shapeDescription(entity)));
    return written;
}

bool ZKPUserAlertDA::markEntityAsDeleted(const base::Value& entity) {
    const auto* alert = entity.asDictionary();
    if (!alert) return true;
    if (ZKPDBManager::sharedInstance()->executeSQLUpdateWithArgs(
            base::format("DELETE FROM %@ WHERE id=?", queryMetaData_.tableName), {bindValue(*alert, "Id")})) {
        return true;
    }
    ZKP_LOG_ERROR(base::format("Unable to delete alert %@", bindValue(*alert, "Id")));
    return false;
}

bool ZKPUserAlertDA::markAlertAsViewed(const ZKPUserAlert& alert) {
    if (!alert.hasBeenShown() || !alert.alertId()) return true;
    if (!ZKPDBManager::sharedInstance()->executeSQLUpdateWithArgs(
            base::format("UPDATE %@ SET hasBeenShown=1 WHERE id=?", queryMetaData_.tableName),
            {base::Value(*alert.alertId())})) {
        ZKP_LOG_ERROR(base::format("Unable to mark alert with ID %@ as viewed!", *alert.alertId()));
    }
    return true;
}

namespace {
const auto registration = [] {
    base::ClassBuilder<ZKPUserAlertDA, ZKPDataAccessor>::lazy("ZKPUserAlertDA", [](auto&) {});
    return true;
}();
}  // namespace
