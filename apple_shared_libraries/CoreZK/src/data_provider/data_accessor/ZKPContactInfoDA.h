#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data_provider/data_accessor/ZKPDataAccessor.h"

class ZKPContactInfo;

// The common base of the contact-detail tables (e-mail, phone, postal and web addresses): rows name their
// owner by `entityId` and `entityType` and carry the detail's `type`. Owners of different types with one id
// stay apart by their entity type. A subclass fixes the table and columns in fillQueryMetaData (which also
// sets contactInfoSQL), makes rows into details in contactFromResult and names the V3 keys it writes.
class ZKPContactInfoDA : public ZKPDataAccessor {
public:
    using ContactList = std::vector<std::shared_ptr<ZKPContactInfo>>;
    using OwnerList = std::vector<std::shared_ptr<ZKPEntityBase>>;

    std::string className() const override { return "ZKPContactInfoDA"; }

    // The owner's rows, none when it has none.
    std::optional<ContactList> contactInfoForEntity(const ZKPEntityBase& owner);
    // Fills the list property of every owner (of one class) that has rows, in groups of kIdBatchSize owners;
    // owners without rows keep their list. YES.
    bool readContactInfoForEntities(const OwnerList& owners);
    // Owner id to its rows, for a non-empty group of owners of one class.
    std::unordered_map<std::string, ContactList> prepareContactInfoMapForEntities(const OwnerList& owners);
    // Deletes the rows of the V3 owners of the type, in groups of kVersionBatchSize; NO at the first failure.
    bool deleteContactInfoForEntities(const ZKPV3Batch& entities, std::string_view type);
    // Replaces the rows of the batch's owners: the delete, then one row per present detail in batch order
    // and key order. NO at the first failure (the caller's transaction then abandons the batch).
    bool updateWithEntities(const ZKPV3Batch& entities, std::string_view type);

    // The owner property the accessor fills; "nil" in the base, which is not used on its own.
    virtual std::string contactPropertyName() const { return "nil"; }
    // One detail per row, or null to skip it.
    virtual std::shared_ptr<ZKPContactInfo> contactFromResult(const sql::ResultSet& resultSet);

    const std::string& contactInfoSQL() const { return contactInfoSQL_; }
    void setContactInfoSQL(std::string sql) { contactInfoSQL_ = std::move(sql); }

protected:
    // An owner key of the V3 entity and the type its row is stored under (none: the detail decides).
    struct DetailKey {
        std::string_view entityKey;
        std::optional<std::string_view> storedType;
    };
    virtual std::span<const DetailKey> detailKeys() const { return {}; }
    // Writes one row of a present detail; the base warns and answers NO.
    virtual bool updateOneDetail(const base::Value& detail, const std::optional<std::string_view>& storedType,
                                 const base::Value& ownerId, std::string_view ownerType);
    // "SELECT <columns joined by ","> FROM <table> WHERE entityId=? AND entityType=?", from the metadata.
    static std::string contactInfoSQLFor(const ZKPQueryMetaData& metaData);
    // The value of a key of a detail object as a statement binds it: null when missing.
    static base::Value detailValue(const base::Value& detail, std::string_view key);
    // The accessor's insert-or-replace statement with the values; logs the failure when `logFailure`.
    bool writeRow(std::vector<base::Value> values, const base::Value& detail, bool logFailure);

private:
    std::string contactInfoSQL_;
};
