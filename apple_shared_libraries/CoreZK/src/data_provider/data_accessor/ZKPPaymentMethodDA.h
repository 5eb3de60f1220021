/*
 * Declares the accessor that describes the payment method columns and builds objects from rows,
 * with list handling inherited from its base class.
 */
#pragma once

#include <string>

#include "data_provider/data_accessor/ZKPDataAccessor.h"

// The cached payment methods ("PaymentMethod"), table payment_method_table_v3.
class ZKPPaymentMethodDA : public ZKPListEntitiesDA {
public:
    std::string className() const override { return "ZKPPaymentMethodDA"; }
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
};
