#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data_provider/data_accessor/ZKPContactInfoDA.h"

// The owners' e-mail addresses, table emailaddress_table_v3, from "PrimaryEmailAddr" and "Email" (both
// "Business").
class ZKPEmailAddressDA : public ZKPContactInfoDA {
public:
    std::string className() const override { return "ZKPEmailAddressDA"; }
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    std::shared_ptr<ZKPContactInfo> contactFromResult(const sql::ResultSet& resultSet) override;
    std::string contactPropertyName() const override { return "emailAddresses"; }

    // One row of the address object under the stored type; a missing or null object writes nothing (YES).
    bool updateOneEmailAddress(const base::Value& address, std::string_view type, const base::Value& entityId,
                               std::string_view entityType);
protected:
    std::span<const DetailKey> detailKeys() const override;
    bool updateOneDetail(const base::Value& detail, const std::optional<std::string_view>& storedType,
                         const base::Value& ownerId, std::string_view ownerType) override;
};
