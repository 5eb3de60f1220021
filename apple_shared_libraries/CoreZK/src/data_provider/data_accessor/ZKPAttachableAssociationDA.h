#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data_provider/data_accessor/ZKPDataAccessor.h"

class ZKPAttachable;
class ZKPAttachableAssociation;

// The links of attachments to entities ("AttachableRef"), table attachable_association_table_v3: no key and
// no deleted flag. The rows of an attachment are written only with its whole record, replacing its links.
class ZKPAttachableAssociationDA : public ZKPDataAccessor {
public:
    using AssociationPtr = std::shared_ptr<ZKPAttachableAssociation>;
    using AssociationList = std::vector<AssociationPtr>;
    using AttachableList = std::vector<std::shared_ptr<ZKPAttachable>>;

    std::string className() const override { return "ZKPAttachableAssociationDA"; }
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;

    // None when there is no link.
    std::optional<AssociationList> associationsForAttachable(const ZKPAttachable& attachable);
    // The links to the entity (its id and the V3 type of its class).
    std::optional<AssociationList> associationsForEntity(const ZKPEntityBase& entity);
    // Adds every link row of the attachments to their `associations`, in groups of 100 ids.
    void readAssociationsForAttachables(const AttachableList& attachables);

    // The links of the batch's whole records (those with a "SyncToken"): their old links are deleted, then
    // each "AttachableRef" entry is written; YES only when every write succeeded.
    bool updateWithEntities(const ZKPV3Batch& entities);
    // One "AttachableRef" entry of the attachment; YES for none.
    bool updateOneAttachableAssociation(const base::Value& entry, const base::Value& attachableId);
    // Every link of the attachments whose "Id" the dictionaries carry, in groups of 100; the first failed
    // group's answer.
    bool deleteAssociationsForAttachables(const std::vector<base::Value>& attachables);

    static constexpr std::size_t kGroupSize = 100;
};
