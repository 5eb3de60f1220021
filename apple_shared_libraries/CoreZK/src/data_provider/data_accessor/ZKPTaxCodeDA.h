#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "base/Object.h"

class ZKPSalesTaxCode;

// The cached tax codes, as the tax model asks them. The data layer installs its implementation with
// setAccessor; until one is installed accessor() answers null and no name counts as taken.
class ZKPTaxCodeDA : public base::Object {
public:
    static std::shared_ptr<ZKPTaxCodeDA> accessor();
    static void setAccessor(std::shared_ptr<ZKPTaxCodeDA> accessor);

    // The cached, not deleted codes whose name is exactly `name`, in storage order.
    virtual std::vector<std::shared_ptr<ZKPSalesTaxCode>> taxCodesNamed(std::string_view name) const = 0;

    // YES when a code of that name is cached and `code` has no internal id, or when the first one found has
    // an internal id other than the code's.
    bool isDuplicateTaxCodeName(const ZKPSalesTaxCode& code) const;
};
