/*
 * Turns the filter's date range, contact and payment type into SQL conditions and the values bound
 * to them. The text and the values are built together on first use and kept, so that the question
 * marks and arguments stay in step. Fields are read and written under one mutex. Equality,
 * description and copying add this class's three fields to what the base class handles.
 */
#include "AdvancedReports/ZKPPurchasesReportFilter.h"

#include <mutex>

#include "base/Format.h"

namespace {
constexpr const char* kCashType = "Cash";
constexpr const char* kCheckType = "Check";
constexpr const char* kCardType = "CreditCard";
}  // namespace

std::optional<std::string> ZKPPurchasesReportFilter::contactEntityType() const {
    std::lock_guard lock(fieldsMutex_);
    // Returned by value, so the caller's copy is unaffected when another thread sets the field.
    return contactEntityType_;
}

void ZKPPurchasesReportFilter::setContactEntityType(std::optional<std::string> type) {
    std::lock_guard lock(fieldsMutex_);
    contactEntityType_ = std::move(type);
}

std::optional<std::string> ZKPPurchasesReportFilter::contactId() const {
    std::lock_guard lock(fieldsMutex_);
    return contactId_;
}

void ZKPPurchasesReportFilter::setContactId(std::optional<std::string> id) {
    std::lock_guard lock(fieldsMutex_);
    contactId_ = std::move(id);
}

std::optional<std::int64_t> ZKPPurchasesReportFilter::paidBy() const {
    std::lock_guard lock(fieldsMutex_);
    return paidBy_;
}

void ZKPPurchasesReportFilter::setPaidBy(std::optional<std::int64_t> paidBy) {
    std::lock_guard lock(fieldsMutex_);
    paidBy_ = paidBy;
}

const ZKPPurchasesReportFilter::Conditions& ZKPPurchasesReportFilter::conditions() const {
    // Read before fieldsMutex_ is taken, so these two getters run without it held.
    const auto start = startDateInclusive();
    const auto end = endDateInclusive();
    std::lock_guard lock(fieldsMutex_);
    // Later calls return the stored result without building it again.
    if (conditions_) return *conditions_;
    Conditions made;
    // Needs both dates; one alone adds no condition. BETWEEN includes both ends, so 1000 to 2000.5
    // seconds becomes BETWEEN 1000.000000 AND 2000.500000. Each fragment starts with AND and ends
    // with a space, so it can follow another condition and be followed by the next.
    if (start && end)
        made.text += base::format("AND purchase_table_v3.txnDate BETWEEN %.6f AND %.6f ", start->timeIntervalSince1970(),
                                  end->timeIntervalSince1970());
    // An id is applied only together with its entity type. The arguments are added in the order of
    // the question marks.
    if (contactEntityType_ && contactId_) {
        made.text += "AND purchase_table_v3.entityType = ? AND purchase_table_v3.entityRef = ? ";
        made.arguments.emplace_back(*contactEntityType_);
        made.arguments.emplace_back(*contactId_);
    }
    // No paidBy means no condition, whereas a number outside 0 to 2 selects the purchases without
    // a payment type: 1 gives 'Check', 3 gives IS NULL.
    if (paidBy_) {
        switch (*paidBy_) {
            case 0: made.text += base::format("AND purchase_table_v3.paymentType = '%@' ", std::string(kCashType)); break;
            case 1: made.text += base::format("AND purchase_table_v3.paymentType = '%@' ", std::string(kCheckType)); break;
            case 2: made.text += base::format("AND purchase_table_v3.paymentType = '%@' ", std::string(kCardType)); break;
            default: made.text += "AND purchase_table_v3.paymentType IS NULL "; break;
        }
    }
    conditions_ = std::move(made);
    return *conditions_;
}

std::string ZKPPurchasesReportFilter::filterSQL() const { return conditions().text; }

std::vector<base::Value> ZKPPurchasesReportFilter::filterArguments() const { return conditions().arguments; }

bool ZKPPurchasesReportFilter::isEqual(const base::Object& object) const {
    if (this == &object) return true;
    const auto* other = dynamic_cast<const ZKPPurchasesReportFilter*>(&object);
    if (!other) return false;
    // The getters lock one filter at a time, so two threads comparing the same pair in opposite
    // order can't block each other here.
    if (contactEntityType() != other->contactEntityType() || contactId() != other->contactId() ||
        paidBy() != other->paidBy())
        return false;
    return ZKPMutableAdvancedReportFilter::isEqual(object);
}

std::string ZKPPurchasesReportFilter::description() const {
    std::string text = ZKPMutableAdvancedReportFilter::description() + " ";
    const auto type = contactEntityType();
    const auto id = contactId();
    if (type && id) text += base::format("contact: %@ %@", *type, *id);
    // The space is added only after a contact, since the base text already ends in one: "contact:
    // Vendor 7 paidBy: 1", or just "paidBy: 1".
    if (const auto paid = paidBy()) text += base::format("%@paidBy: %lld", type && id ? " " : "", static_cast<long long>(*paid));
    return text;
}

std::shared_ptr<ZKPAdvancedReportFilter> ZKPPurchasesReportFilter::newInstance() const {
    // Creates this class, so a copy made into it passes the cast in internalCopyWithZone and
    // receives the purchase fields.
    return std::make_shared<ZKPPurchasesReportFilter>();
}

std::shared_ptr<ZKPAdvancedReportFilter> ZKPPurchasesReportFilter::internalCopyWithZone(
    std::shared_ptr<ZKPAdvancedReportFilter> instance) const {
    auto copy = ZKPMutableAdvancedReportFilter::internalCopyWithZone(std::move(instance));
    // An instance of another class keeps just what the base copied. The built conditions are not
    // copied here.
    if (auto filter = std::dynamic_pointer_cast<ZKPPurchasesReportFilter>(copy)) {
        filter->setContactEntityType(contactEntityType());
        filter->setContactId(contactId());
        filter->setPaidBy(paidBy());
    }
    return copy;
}
