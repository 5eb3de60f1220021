/*
 * Keeps a list of unpaid invoices that a provider query or setInvoices replaces as a whole, and
 * computes totals, averages and due-day buckets from it on demand. Nothing is cached, so each
 * figure reflects the invoices held at the time of the call. The sort methods work on two things
 * together: they reorder the invoices in memory and store the descriptors that the next query will
 * pass to the provider. No locking is done here, so callers must not change a list while another
 * thread uses it.
 */
#include "data_provider/ZKPOpenInvoicesList.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPInvoice.h"

namespace {

// The natural order of two values of one kind; values of different kinds, and nulls, rank as equal
// among themselves, a null before any value.
int compareValues(const base::Value& a, const base::Value& b) {
    // The caller flips the sign for a descending key, so a null balance, which ranks lowest here,
    // ends up after every real balance there.
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (a.isDate() && b.isDate()) {
        const auto x = *a.asDate();
        const auto y = *b.asDate();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.isDecimal() && b.isDecimal()) {
        const auto order = a.asDecimal()->compare(*b.asDecimal());
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    if (a.isString() && b.isString()) {
        // Text compares character by character, so "10" comes before "9".
        const int order = a.asString()->compare(*b.asString());
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    if (a.isNumber() && b.isNumber()) {
        const double x = a.asDouble().value_or(0);
        const double y = b.asDouble().value_or(0);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // Mixed kinds count as a tie, which leaves the decision to the next descriptor.
    return 0;
}

const auto registration = [] {
    base::ClassBuilder<ZKPOpenInvoicesList, base::Object>::lazy("ZKPOpenInvoicesList", [](auto&) {});
    return true;
}();

}  // namespace

ZKPOpenInvoicesList::ZKPOpenInvoicesList() : querySortDescriptors_(getDataQuerySortDescriptors()) {}

ZKPOpenInvoicesList::SortDescriptors ZKPOpenInvoicesList::getDataQuerySortDescriptors() {
    return {getDueDateDescriptor(), getBalanceDescriptor(), getCustomerNameDescriptor(),
            getInvoiceNumberDescriptor()};
}

// Null entries are skipped and an invoice without a balance adds zero.
base::Decimal ZKPOpenInvoicesList::totalOpenAmount() const {
    base::Decimal total;
    for (const auto& invoice : invoices_)
        if (invoice) total = total.adding(invoice->balance().value_or(base::Decimal()));
    return total;
}

base::Decimal ZKPOpenInvoicesList::averageOpenAmount() const {
    if (invoices_.empty()) return base::Decimal();
    // An invoice without a balance still counts in the divisor: 100, 50 and a missing balance give
    // 150 / 3 = 50. The check above keeps the divisor from being zero.
    return totalOpenAmount().dividing(base::Decimal::fromInt64(static_cast<std::int64_t>(invoices_.size())));
}

double ZKPOpenInvoicesList::averageDaysDue() const {
    if (invoices_.empty()) return 0;
    // Days keep their sign, so they can cancel out: 10 and -4 average to 3.
    double sum = 0;
    for (const auto& invoice : invoices_)
        if (invoice) sum += invoice->numDaysDue();
    return sum / static_cast<double>(invoices_.size());
}

std::int64_t ZKPOpenInvoicesList::numUniqueCustomers() const {
    std::unordered_set<std::string> ids;
    for (const auto& invoice : invoices_) {
        // The conditional yields a temporary pointer, and binding it to a const reference keeps it
        // alive for the rest of the iteration.
        const auto& customer = invoice ? invoice->customer() : nullptr;
        if (customer && customer->internalId()) ids.insert(*customer->internalId());
    }
    return static_cast<std::int64_t>(ids.size());
}

bool ZKPOpenInvoicesList::queryForOpenInvoices() {
    // An answer without a value becomes an empty list, so the previous invoices are dropped in
    // that case too.
    invoices_ = ZKPFinancialDataProvider::sharedInstance()
                    ->getAllOpenInvoices(querySortDescriptors_)
                    .value_or(InvoiceList{});
    return true;
}

bool ZKPOpenInvoicesList::queryForOverdueInvoices() {
    invoices_ = ZKPFinancialDataProvider::sharedInstance()
                    ->getAllOverdueInvoices(querySortDescriptors_)
                    .value_or(InvoiceList{});
    return true;
}

void ZKPOpenInvoicesList::sortInMemory(const SortDescriptors& order) {
    // The first descriptor that tells two invoices apart decides. With equal due dates and
    // balances of 50 and 80, the date gives 0 and the descending balance puts 80 first. Full ties
    // return false, as a strict ordering requires, and the stable sort then keeps their former
    // order.
    std::stable_sort(invoices_.begin(), invoices_.end(), [&](const auto& a, const auto& b) {
        for (const auto& descriptor : order) {
            // A null invoice offers a null value for every key, so it sorts first under an
            // ascending leading key and last under a descending one.
            const int c = compareValues(a ? a->valueForKeyPath(descriptor.key) : base::Value(),
                                        b ? b->valueForKeyPath(descriptor.key) : base::Value());
            if (c != 0) return descriptor.ascending ? c < 0 : c > 0;
        }
        return false;
    });
}

void ZKPOpenInvoicesList::sortByDueDate() {
    sortInMemory({getDueDateDescriptor(), getBalanceDescriptor(), getNameKVCPathDescriptor(),
                  getInvoiceNumberDescriptor()});
    // Must list the same keys in the same order as the in-memory sort above, or the next query
    // would bring the invoices back in another order. Only the customer name differs: the query
    // knows it as a column, the objects by a key path.
    querySortDescriptors_ = {getDueDateDescriptor(), getBalanceDescriptor(), getCustomerNameDescriptor(),
                             getInvoiceNumberDescriptor()};
}

void ZKPOpenInvoicesList::sortByBalance() {
    sortInMemory({getBalanceDescriptor(), getDueDateDescriptor(), getNameKVCPathDescriptor(),
                  getInvoiceNumberDescriptor()});
    querySortDescriptors_ = {getBalanceDescriptor(), getDueDateDescriptor(), getCustomerNameDescriptor(),
                             getInvoiceNumberDescriptor()};
}

void ZKPOpenInvoicesList::sortByName() {
    sortInMemory({getNameKVCPathDescriptor(), getDueDateDescriptor(), getBalanceDescriptor(),
                  getInvoiceNumberDescriptor()});
    querySortDescriptors_ = {getCustomerNameDescriptor(), getDueDateDescriptor(), getBalanceDescriptor(),
                             getInvoiceNumberDescriptor()};
}

std::vector<std::shared_ptr<ZKPOpenInvoicesList>> ZKPOpenInvoicesList::getPartitionBuckets(
    const std::vector<std::int64_t>& bounds) const {
    std::vector<std::shared_ptr<ZKPOpenInvoicesList>> buckets;
    buckets.reserve(bounds.size());
    // Only the number of bounds matters here; bucket i belongs to bounds[i] by position.
    for (std::size_t i = 0; i < bounds.size(); ++i)
        buckets.push_back(std::make_shared<ZKPOpenInvoicesList>());
    return buckets;
}

std::optional<std::vector<std::shared_ptr<ZKPOpenInvoicesList>>> ZKPOpenInvoicesList::partitionByDueDate(
    const std::vector<std::int64_t>& bounds) const {
    // An empty list gives no value, whereas a filled list whose invoices all lie beyond the last
    // bound gives a full set of empty buckets.
    if (invoices_.empty()) return std::nullopt;
    auto buckets = getPartitionBuckets(bounds);
    std::vector<InvoiceList> parts(bounds.size());
    for (const auto& invoice : invoices_) {
        if (!invoice) continue;
        // The sign is dropped, so 12 days either side of the due date share a bucket. With bounds
        // 30, 60, 90, a value of -45 becomes 45 and goes into the second bucket, 90 into the
        // third, and 91 into none.
        const std::int64_t days = std::llabs(static_cast<long long>(invoice->numDaysDue()));
        for (std::size_t i = 0; i < bounds.size(); ++i) {
            if (bounds[i] >= days) {
                parts[i].push_back(invoice);
                // Without this stop, an invoice at 10 days would land in all three of those
                // buckets.
                break;
            }
        }
    }
    // buckets and parts both hold one slot per bound, so one index serves both.
    for (std::size_t i = 0; i < buckets.size(); ++i) buckets[i]->setInvoices(std::move(parts[i]));
    return buckets;
}

std::string ZKPOpenInvoicesList::description() const {
    std::string listed = "(\n";
    for (std::size_t i = 0; i < invoices_.size(); ++i) {
        listed += "    " + (invoices_[i] ? invoices_[i]->description() : std::string("(null)"));
        listed += i + 1 < invoices_.size() ? ",\n" : "\n";
    }
    listed += ")";
    return base::format(
        "<#ZKPOpenInvoicesList name=%@; totalOpenBalance=%@; averageOpenAmount=%@; averageDaysDue=%g; "
        "numInvoices=%ld; "
        "invoices=\n%@>",
        collectionName_, totalOpenAmount().toString(), averageOpenAmount().toString(), averageDaysDue(),
        static_cast<long>(invoices_.size()), listed);
}
