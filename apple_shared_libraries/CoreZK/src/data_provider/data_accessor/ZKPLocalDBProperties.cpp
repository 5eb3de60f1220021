/*
 * Keeps named values as rows of one table: each typed setter goes through setObjectProperty and
 * each typed getter through getStringProperty, so a number or a date is read back by parsing its
 * stored text. compareAndSwapProperty builds on these to run a piece of database work and record
 * it under a key in the same transaction.
 */
#include "data_provider/data_accessor/ZKPLocalDBProperties.h"

#include "base/Strings.h"
#include "data_provider/ZKPDBManager.h"
#include "error_handling/ZKPError.h"

namespace {

std::string text(std::string_view key) { return std::string(key); }

}  // namespace

std::shared_ptr<ZKPLocalDBProperties> ZKPLocalDBProperties::sharedInstance() {
    static const auto instance = std::make_shared<ZKPLocalDBProperties>();
    return instance;
}

bool ZKPLocalDBProperties::setObjectProperty(std::string_view key, const base::Value& value) {
    // REPLACE acts on a uniqueness conflict, so having one row per key relies on the table's
    // constraint on qualifiedPropertyName.
    return ZKPDBManager::sharedInstance()->executeSQLUpdate(
        "INSERT OR REPLACE INTO zkmobile_database_properties_table_v3 (qualifiedPropertyName, value) VALUES (?, ?)",
        {base::Value(text(key)), value});
}

bool ZKPLocalDBProperties::setStringProperty(std::string_view key, const std::string& value) {
    return setObjectProperty(key, base::Value(value));
}

bool ZKPLocalDBProperties::setIntProperty(std::string_view key, std::int32_t value) {
    return setObjectProperty(key, base::Value(static_cast<std::int64_t>(value)));
}

bool ZKPLocalDBProperties::setDateProperty(std::string_view key, base::Date value) {
    return setObjectProperty(key, base::Value(value.timeIntervalSince1970()));
}

std::optional<std::string> ZKPLocalDBProperties::getStringProperty(std::string_view key) {
    return ZKPDBManager::sharedInstance()->stringForSQLQuery(
        "SELECT value FROM zkmobile_database_properties_table_v3 WHERE qualifiedPropertyName=?", {base::Value(text(key))});
}

std::int32_t ZKPLocalDBProperties::getIntProperty(std::string_view key) {
    const auto stored = getStringProperty(key);
    // An absent property and a stored 0 read the same, which lets compareAndSwapProperty take 0 as
    // the state before the first run.
    return stored ? static_cast<std::int32_t>(base::Value(*stored).integerValue()) : 0;
}

std::optional<base::Date> ZKPLocalDBProperties::getDateProperty(std::string_view key) {
    const auto stored = getStringProperty(key);
    if (!stored) return std::nullopt;
    return base::Date(base::Value(*stored).doubleValue());
}

bool ZKPLocalDBProperties::unsetDBProperty(std::string_view key) {
    return ZKPDBManager::sharedInstance()->executeSQLUpdateWithArgs(
        "DELETE FROM zkmobile_database_properties_table_v3 WHERE qualifiedPropertyName=?", {base::Value(text(key))});
}

bool ZKPLocalDBProperties::compareAndSwapProperty(std::string_view key, std::int32_t expected, std::int32_t newValue,
                                                  const DBBlock& block) {
    std::shared_ptr<ZKPError> error;
    (void)ZKPDBManager::sharedInstance()->runBlockWithinTransaction(
        [&](ZKPDBManager& manager, ZKPErrorSlot slot) {
            // With expected 0 and newValue 1, the first call runs the block and stores 1; the next
            // one reads 1, ends the transaction here without an error and answers YES too. YES
            // therefore does not tell whether the block ran.
            if (getIntProperty(key) != expected) return true;
            // The new value is written only after the block has succeeded, and an empty block
            // counts as a failure.
            const bool done = block && block(manager) && setIntProperty(key, newValue);
            if (!done && slot) *slot = ZKPError::errorWithCode(13);
            return done;
        },
        &error);
    return !error;
}
