#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data_provider/data_accessor/ZKPContactInfoDA.h"

// The owners' web addresses, table webaddress_table_v3, from "WebAddr" under its "Tag" ("Business" without).
class ZKPWebAddressDA : public ZKPContactInfoDA {
public:
    std::string className() const override { return "ZKPWebAddressDA"; }
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    std::shared_ptr<ZKPContactInfo> contactFromResult(const sql::ResultSet& resultSet) override;
    std::string contactPropertyName() const override { return "webAddresses"; }

    // One row of the address object under its tag; a missing or null object writes nothing (YES).
    bool updateOneWebAddress(const base::Value& address, const base::Value& entityId, std::string_view entityType);
protected:
    std::span<const DetailKey> detailKeys() const override;
    bool updateOneDetail(const base::Value& detail, const std::optional<std::string_view>& storedType,
                         const base::Value& ownerId, std::string_view ownerType) override;
};
