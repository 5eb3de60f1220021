#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Date.h"
#include "base/Decimal.h"
#include "dto/zkw/v3/V3NameBaseDTO.h"

class V3ReferenceTypeDTO;
class V3TaxChoiceGroupDTO;

// A customer or job.
class V3CustomerDTO : public V3NameBaseDTO {
public:
    std::optional<std::string> contactName;
    std::optional<std::string> notes;
    bool isJob = false;
    bool shouldBillWithParent = false;
    std::shared_ptr<V3ReferenceTypeDTO> parentCustomerRef;
    std::shared_ptr<V3ReferenceTypeDTO> parentJobRef;
    std::shared_ptr<V3ReferenceTypeDTO> customerTypeRef;
    std::shared_ptr<V3ReferenceTypeDTO> salesTermRef;
    std::shared_ptr<V3ReferenceTypeDTO> salesTaxCodeRef;
    bool isTaxable = false;
    std::optional<base::Decimal> openBalance;
    std::optional<base::Date> openBalanceDate;
    std::optional<base::Decimal> openBalanceWithJobs;
    std::optional<base::Decimal> creditLimit;
    std::optional<std::string> currency;
    std::optional<base::Decimal> overdueBalance;
    std::optional<base::Decimal> totalRevenue;
    std::optional<base::Decimal> totalExpense;
    std::shared_ptr<V3TaxChoiceGroupDTO> taxChoiceGroup;

    std::string description() const override;
    static const base::Class& runtimeClass;
};
