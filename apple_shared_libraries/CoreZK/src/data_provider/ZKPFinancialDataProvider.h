#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Object.h"

class ZKPCompanyInfo;
class ZKPPaymentMethod;
class ZKPTemplate;

// The financial data layer of the open company, as the entities ask it. The data layer installs its
// implementation (the cache's accessor facade in V3 mode, the v2 tables otherwise) with setSharedInstance;
// until one is installed sharedInstance() answers null and the entities find nothing.
class ZKPFinancialDataProvider : public base::Object {
public:
    static std::shared_ptr<ZKPFinancialDataProvider> sharedInstance();
    static void setSharedInstance(std::shared_ptr<ZKPFinancialDataProvider> provider);
    static void cleanup();

    // Every active, not deleted payment method, ordered by payment type; empty when there are none.
    virtual std::vector<std::shared_ptr<ZKPPaymentMethod>> getAllPaymentMethods() const = 0;
    // The cached company information; none in the v2 form.
    virtual std::shared_ptr<ZKPCompanyInfo> getCompanyInfo() const { return nullptr; }
    // The form template to use for a transaction type ("Invoice", ...); none when there is none to use.
    virtual std::shared_ptr<ZKPTemplate> getLastUsedTemplateForTransactionType(std::string_view) const {
        return nullptr;
    }
    // When the last refresh completed; none before the first. The V3 form reads the cache's own property
    // (storedLastSyncCompletionTimestamp).
    virtual std::optional<base::Date> getLastSyncCompletionTimestamp() const { return storedLastSyncCompletionTimestamp(); }
    // The completion time kept in the open cache file; none before the first completed refresh.
    static std::optional<base::Date> storedLastSyncCompletionTimestamp();
};
