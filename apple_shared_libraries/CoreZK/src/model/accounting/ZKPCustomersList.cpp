/*
 * Keeps one shared list of customers and an id lookup built from it, both filled on first access
 * and dropped together when the stale notice arrives. Loading replaces the list and then rebuilds
 * the lookup, so the two describe the same load.
 */
#include "model/accounting/ZKPCustomersList.h"

#include <mutex>

#include "base/NotificationCenter.h"
#include "base/SharedSlot.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "model/accounting/ZKPCustomer.h"

namespace {

base::SharedSlot<ZKPCustomersList>& slot() {
    // Allocated once and not deleted, so the slot stays usable while other statics are being
    // destroyed at exit.
    static auto* shared = new base::SharedSlot<ZKPCustomersList>();
    return *shared;
}

std::mutex& creationLock() {
    static auto* lock = new std::mutex();
    return *lock;
}

}  // namespace

std::shared_ptr<ZKPCustomersList> ZKPCustomersList::sharedInstance() {
    std::lock_guard lock(creationLock());
    if (auto held = slot().get()) return held;
    auto made = std::make_shared<ZKPCustomersList>();
    made->dataProvider_ = ZKPFinancialDataProvider::sharedInstance();
    // The observer is held by the list itself; a strong capture would form a cycle that keeps the
    // list alive.
    std::weak_ptr<ZKPCustomersList> weak = made;
    made->staleObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, nullptr, [weak](const base::Notification&) {
            if (auto list = weak.lock()) list->memoryCacheMayBeStale();
        });
    slot().set(made);
    return made;
}

void ZKPCustomersList::cleanup() {
    std::lock_guard lock(creationLock());
    // A caller may still hold the old list, so its observer is ended here and not left to the
    // destructor.
    if (auto held = slot().get()) held->staleObserver_.reset();
    slot().reset();
}

const std::optional<ZKPCustomersList::Customers>& ZKPCustomersList::customers() {
    // An empty list counts as loaded, but when the provider answers none, each call asks it again.
    if (!customers_) (void)loadAllCustomers();  // answers YES
    return customers_;
}

std::shared_ptr<ZKPCustomer> ZKPCustomersList::getCustomerFromId(const std::optional<std::string>& id) {
    if (!id) return nullptr;
    if (!customersByIdDict_) (void)loadAllCustomers();  // answers YES
    if (!customersByIdDict_) return nullptr;
    const auto found = customersByIdDict_->find(*id);
    return found == customersByIdDict_->end() ? nullptr : found->second;
}

bool ZKPCustomersList::loadAllCustomers(const base::Object*) {
    customers_ = dataProvider_ ? dataProvider_->getAllCustomersWithProperties({}, {{"name", true}}) : std::nullopt;
    populateCustomersDict();
    return true;
}

void ZKPCustomersList::populateCustomersDict() {
    if (!customers_) {
        customersByIdDict_.reset();
        return;
    }
    customersByIdDict_.emplace();
    customersByIdDict_->reserve(customers_->size());
    for (const auto& customer : *customers_)
        if (customer && customer->internalId()) (*customersByIdDict_)[*customer->internalId()] = customer;
}

void ZKPCustomersList::memoryCacheMayBeStale() {
    // References returned earlier by customers() stay valid, but now refer to an empty optional.
    customers_.reset();
    customersByIdDict_.reset();
}
