#pragma once

#include <memory>
#include <string>

#include "data_provider/data_accessor/ZKPDataAccessor.h"

class ZKPUserAlert;

// The service's alerts for the user ("UserAlert"), table user_alert_table_v3. A batch replaces the whole
// set: the alerts it does not name are deleted first. The shown mark the client sets survives a rewrite.
class ZKPUserAlertDA : public ZKPDataAccessor {
public:
    std::string className() const override { return "ZKPUserAlertDA"; }
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    // The stored fields, then the alert text and the filters applied.
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    // Deletes every stored alert whose id the batch does not carry.
    bool startingBulkUpdateForEntities(const ZKPV3Batch& entities) override;
    // Alerts carry no sync token or update time: none is stored, so every alert of a batch is written.
    ZKPReferenceMap entitiesAlreadyAvailableConcise(const ZKPV3Batch&) override { return {}; }
    // Nothing is written for an alert without "Filter".
    bool updateOneEntity(const base::Value& entity) override;
    // The table has no deleted flag: an alert the service reports deleted loses its row.
    bool markEntityAsDeleted(const base::Value& entity) override;
    // Sets the stored mark of a shown alert; YES in every case.
    bool markAlertAsViewed(const ZKPUserAlert& alert);
    // No alert is chosen by location here.
    std::shared_ptr<ZKPUserAlert> getUserAlertForLocation(std::int64_t) { return nullptr; }
    bool doesEntityAlreadyExist(const ZKPEntityBase&) { return false; }
};
