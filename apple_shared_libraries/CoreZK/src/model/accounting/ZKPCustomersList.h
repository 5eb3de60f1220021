#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Object.h"
#include "base/ObserverToken.h"

class ZKPCustomer;
class ZKPFinancialDataProvider;

// Every customer and job of the open company, loaded once through the financial data provider (sorted by
// name) with an id lookup, until the data layer posts ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE. Not locked
// beyond its creation: one thread uses it at a time, and the notice runs on the posting thread.
class ZKPCustomersList : public base::Object, public std::enable_shared_from_this<ZKPCustomersList> {
public:
    using Customers = std::vector<std::shared_ptr<ZKPCustomer>>;

    // The one instance, made on first use with the shared financial data provider of that moment.
    static std::shared_ptr<ZKPCustomersList> sharedInstance();
    // Stops observing and drops the shared instance; the next sharedInstance() makes a new one.
    static void cleanup();

    std::string className() const override { return "ZKPCustomersList"; }

    // The list, loaded first when none is held; none when the provider has none.
    const std::optional<Customers>& customers();
    // The customer of the id; none for an absent id (nothing is loaded then).
    std::shared_ptr<ZKPCustomer> getCustomerFromId(const std::optional<std::string>& id);
    // Asks the provider for every customer sorted by "name"; then populateCustomersDict. Answers YES.
    bool loadAllCustomers(const base::Object* unused = nullptr);
    // A new id lookup of the held list (a later customer of an id replaces an earlier one; none without id).
    void populateCustomersDict();
    // Drops the list and the lookup; the next access loads again.
    void memoryCacheMayBeStale();

    const std::shared_ptr<ZKPFinancialDataProvider>& dataProvider() const { return dataProvider_; }
    void setDataProvider(std::shared_ptr<ZKPFinancialDataProvider> p) { dataProvider_ = std::move(p); }
    const std::optional<std::unordered_map<std::string, std::shared_ptr<ZKPCustomer>>>& customersByIdDict() const {
        return customersByIdDict_;
    }

private:
    std::shared_ptr<ZKPFinancialDataProvider> dataProvider_;
    std::optional<Customers> customers_;
    std::optional<std::unordered_map<std::string, std::shared_ptr<ZKPCustomer>>> customersByIdDict_;
    base::ObserverToken staleObserver_;
};
