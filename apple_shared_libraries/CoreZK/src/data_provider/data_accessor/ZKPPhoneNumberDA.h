#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data_provider/data_accessor/ZKPContactInfoDA.h"

// The owners' phone numbers, table phonenumber_table_v3: "PrimaryPhone" ("Business"), "Mobile", "Fax" and
// "AlternatePhone" ("Other").
class ZKPPhoneNumberDA : public ZKPContactInfoDA {
public:
    std::string className() const override { return "ZKPPhoneNumberDA"; }
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    std::shared_ptr<ZKPContactInfo> contactFromResult(const sql::ResultSet& resultSet) override;
    std::string contactPropertyName() const override { return "phoneNumbers"; }

    // One row of the number object under the stored type; a missing or null object writes nothing (YES).
    bool updateOnePhoneNumber(const base::Value& number, std::string_view type, const base::Value& entityId,
                              std::string_view entityType);
protected:
    std::span<const DetailKey> detailKeys() const override;
    bool updateOneDetail(const base::Value& detail, const std::optional<std::string_view>& storedType,
                         const base::Value& ownerId, std::string_view ownerType) override;
};
