#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Decimal.h"
#include "base/Object.h"
#include "data_provider/data_accessor/ZKPQueryDescriptor.h"

class ZKPInvoice;

// A named list of unpaid invoices: loads the open or the overdue invoices through the financial data
// protocol, keeps them in a chosen order, answers totals and averages, and splits itself into due-day
// buckets. A sort descriptor is a key or key path and a direction; values compare in their natural order
// (dates by time, decimals by value, text case-sensitive).
class ZKPOpenInvoicesList : public base::Object {
public:
    using InvoiceList = std::vector<std::shared_ptr<ZKPInvoice>>;
    using SortDescriptors = std::vector<ZKPSortDescriptor>;

    // The query order of getDataQuerySortDescriptors.
    ZKPOpenInvoicesList();

    std::string className() const override { return "ZKPOpenInvoicesList"; }

    static ZKPSortDescriptor getDueDateDescriptor() { return {"dueDate", true}; }
    static ZKPSortDescriptor getBalanceDescriptor() { return {"balance", false}; }
    // The invoice query's customer-name column.
    static ZKPSortDescriptor getCustomerNameDescriptor() { return {"customerName", true}; }
    // The invoice object's customer's name.
    static ZKPSortDescriptor getNameKVCPathDescriptor() { return {"customer.name", true}; }
    static ZKPSortDescriptor getInvoiceNumberDescriptor() { return {"invoiceNumber", true}; }
    // Due date, balance, customer name, invoice number.
    static SortDescriptors getDataQuerySortDescriptors();

    const std::optional<std::string>& collectionName() const { return collectionName_; }
    void setCollectionName(std::optional<std::string> name) { collectionName_ = std::move(name); }
    const InvoiceList& invoices() const { return invoices_; }
    void setInvoices(InvoiceList invoices) { invoices_ = std::move(invoices); }
    const SortDescriptors& querySortDescriptors() const { return querySortDescriptors_; }
    void setQuerySortDescriptors(SortDescriptors descriptors) {
        querySortDescriptors_ = std::move(descriptors);
    }

    // The balances summed exactly; 0 for an empty list.
    base::Decimal totalOpenAmount() const;
    // The total divided by the count (plain rounding at full precision); 0 for an empty list.
    base::Decimal averageOpenAmount() const;
    // The mean signed days due; 0 for an empty list.
    double averageDaysDue() const;
    // Distinct internal ids of the invoices' customers; a customer without one is not counted.
    std::int64_t numUniqueCustomers() const;

    // The provider's open (overdue) invoices in the query order become the list's invoices.
    bool queryForOpenInvoices();
    bool queryForOverdueInvoices();

    // Reorder the invoices in memory and set the matching query order.
    void sortByDueDate();
    void sortByBalance();
    void sortByName();

    // One new list per bound (whole days, expected ascending): an invoice goes into the first bucket whose
    // bound is at least the absolute value of its days due, beyond the last into none. None for an empty
    // list.
    std::optional<std::vector<std::shared_ptr<ZKPOpenInvoicesList>>> partitionByDueDate(
        const std::vector<std::int64_t>& bounds) const;
    // One new empty list per bound.
    std::vector<std::shared_ptr<ZKPOpenInvoicesList>> getPartitionBuckets(
        const std::vector<std::int64_t>& bounds) const;

    std::string description() const override;

private:
    void sortInMemory(const SortDescriptors& order);

    std::optional<std::string> collectionName_;
    InvoiceList invoices_;
    SortDescriptors querySortDescriptors_;
};
