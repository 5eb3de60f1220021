#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "data_provider/data_accessor/ZKPDataAccessor.h"

class ZKPCompanyPreferences;

// The memory-cache key under which the id of the cached preferences object is kept.
inline constexpr std::string_view kZKPPreferencesInternalIdKey = "__ZKPPreferencesInternalIdKey__";

// The company's preferences ("Preferences"), table preferences_table_v3: the service's record is stored whole
// as pretty-printed JSON text and rebuilt into a ZKPCompanyPreferences on demand, its references resolved
// to the stored entities. Beside the object it answers the home currency and the multi-currency switch,
// read from the stored JSON; the batch write asks them of every entity.
//
// The derived values follow a record only once the table holds it: a write whose statement fails leaves
// them as they were.
class ZKPPreferencesDA : public ZKPDataAccessor {
public:
    std::string className() const override { return "ZKPPreferencesDA"; }
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    void readDependentsForEntity(const ZKPEntityPtr& entity) override;
    bool doWeHaveTheLatestVersionOfThisEntity(const base::Dictionary& entity,
                                              const std::optional<base::Date>& lastUpdateTime,
                                              const ZKPReferenceMap& referenceMap,
                                              bool& someVersionExists) override;
    bool updateOneEntity(const base::Value& entity) override;

    // The cached object, else the first stored row's (its id then kept under kZKPPreferencesInternalIdKey);
    // null when the table is empty.
    std::shared_ptr<ZKPCompanyPreferences> companyPreferences();
    // Forgets which object is the preferences, so that the next companyPreferences reads the table.
    void resetCompanyPreferenceInCache();

    // The home currency code; read from the stored record while none (or the empty text) is held. None
    // without a record.
    std::optional<std::string> homeCurrency();
    void setHomeCurrency(std::optional<std::string> code);
    // The multi-currency switch, read from the stored record until one has been read or written; without
    // a record the switch stays as it is.
    bool isMultiCurrencyEnabled();
    // The switch as last read or written: NO until then.
    bool multiCurrencyEnabled() const;
    // Sets the switch and marks it read.
    void setMultiCurrencyEnabled(bool enabled);
    bool hasMultiCurrencyStatusBeenRead() const;
    void setHasMultiCurrencyStatusBeenRead(bool read);

private:
    // The stored record's JSON (first row); none without a row or when it does not parse.
    std::optional<base::Dictionary> storedRecord(bool& anyRow);

    mutable std::mutex mutex_;
    bool multiCurrencyEnabled_ = false;
    bool hasMultiCurrencyStatusBeenRead_ = false;
    std::optional<std::string> homeCurrency_;
};
