#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Object.h"
#include "base/Value.h"

class ZKPDBManager;

// Property keys kept in the cache file.
inline constexpr std::string_view kZKPFtsDataPopulationStatus = "zkp.fts.dataPopulationStatus";
inline constexpr std::string_view kZKPDelayedIndexAndTriggersCreationStatus =
    "zkp.data.delayedIndexAndTriggersCreationStatus";
inline constexpr std::string_view kZKPLastSyncCompletionTimestamp = "zkp.data.lastSyncCompletionTimestamp";

// Named values kept inside the cache file (table zkmobile_database_properties_table_v3), so that they go
// with it, and a compare-and-swap that runs one-time database work and records it in one transaction.
// Statements run through the shared manager on the calling thread's connection.
class ZKPLocalDBProperties : public base::Object {
public:
    using DBBlock = std::function<bool(ZKPDBManager& manager)>;

    static std::shared_ptr<ZKPLocalDBProperties> sharedInstance();
    std::string className() const override { return "ZKPLocalDBProperties"; }

    bool setObjectProperty(std::string_view key, const base::Value& value);
    bool setStringProperty(std::string_view key, const std::string& value);
    bool setIntProperty(std::string_view key, std::int32_t value);
    // Stored as the date's seconds since 1970.
    bool setDateProperty(std::string_view key, base::Date value);
    // None without a row; "" for a NULL value.
    std::optional<std::string> getStringProperty(std::string_view key);
    // The leading digits of the stored text; 0 without a row.
    std::int32_t getIntProperty(std::string_view key);
    std::optional<base::Date> getDateProperty(std::string_view key);
    bool unsetDBProperty(std::string_view key);

    // Inside one transaction: when the property (0 when absent) equals `expected`, runs the block and then
    // stores `newValue`; a failing block or write rolls the block's work back (code 13 in the
    // transaction). YES when the transaction reported no error.
    bool compareAndSwapProperty(std::string_view key, std::int32_t expected, std::int32_t newValue,
                                const DBBlock& block);
};
