/*
 * Reads one split line from the service's JSON, checks it before it is booked, and copies and
 * describes it. Reading resolves ids into shared entities through the local accessors, so a line
 * can come out without an entity whose id was given. The checks therefore look at the resolved
 * entity and its internal id, not at what the JSON said. Validation returns an error value instead
 * of throwing, and the category check runs first because the later checks rely on its result.
 */
#include "model/accounting/dtx/ZKPDTXTransactionLineItem.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPClassDA.h"
#include "data_provider/data_accessor/ZKPDepartmentDA.h"
#include "data_provider/data_accessor/ZKPPreferencesDA.h"
#include "framework_extensions/DecimalNumber+ZKPExtensions.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPContact.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPDepartment.h"
#include "model/accounting/dtx/ZKPDTXJSONValues.h"

using Line = ZKPDTXTransactionLineItem;

const base::Class& ZKPDTXTransactionLineItem::runtimeClass =
    base::ClassBuilder<Line>::lazy("ZKPDTXTransactionLineItem", [](auto& c) {
        c.property("entityId", &Line::entityId_)
            .property("amount", &Line::amount_)
            .property("txnDate", &Line::txnDate_)
            .protocol("Copying")
            .protocol("ZKPEntityBaseProtocol");
    });

namespace {

// The account type of accounts receivable.
constexpr ZKPAccount::Enum kAccountsReceivableAccountType = 1;
// A line without a category; a receivable line without a customer payee.
constexpr std::int64_t kNoCategoryError = 1185;
constexpr std::int64_t kReceivableWithoutCustomerError = 10000;

using ZKPDTXJSONValues::textOf;

// The cached entity of an accessor by id; none for an unknown id or a failed read.
template <class T, class DA>
std::shared_ptr<T> cached(const std::shared_ptr<DA>& accessor, const std::string& id) {
    // Three cases end in none: no accessor, a failed read, and an entity of another type than T,
    // for which the cast yields null.
    if (!accessor) return nullptr;
    auto found = accessor->getDetailById(id);
    return found ? std::dynamic_pointer_cast<T>(*found) : nullptr;
}

}  // namespace

std::shared_ptr<ZKPDTXTransactionLineItem> ZKPDTXTransactionLineItem::emptyLineItem() {
    auto line = std::make_shared<Line>();
    line->amount_ = base::Decimal();
    return line;
}

// An absent id key leaves the field as it was, whereas a present but unknown id sets it to none.
// Reading into a line already in use can thus keep older entities.
void ZKPDTXTransactionLineItem::entityFromNextGenMap(const base::Dictionary& map) {
    if (const auto id = textOf(map, "categoryId")) category_ = cached<ZKPAccount>(ZKPAccountDA::accessor(), *id);
    const base::Value* amount = map.find("amount");
    // Unlike the entities, the amount is overwritten even when its key is absent, and then becomes
    // none rather than zero.
    amount_ = amount ? decimalNumberFromZKWAmountOrQty(*amount) : std::nullopt;
    if (const auto id = textOf(map, "klassId")) lineitemClass_ = cached<ZKPClass>(ZKPClassDA::accessor(), *id);
    if (const auto id = textOf(map, "departmentId"))
        location_ = cached<ZKPDepartment>(ZKPDepartmentDA::accessor(), *id);
    if (const auto id = textOf(map, "nameId")) {
        const auto provider = ZKPFinancialDataProvider::sharedInstance();
        payee_ = provider ? provider->getContactDetailById(id, textOf(map, "nameTypeFdmName")) : nullptr;
    }
}

// A category that was picked but has no internal id yet fails in the same way as a missing one.
ZKPValidationResult ZKPDTXTransactionLineItem::validateCategory() const {
    if (!category_ || !category_->internalId()) return std::unexpected(ZKPError(kNoCategoryError));
    return {};
}

ZKPValidationResult ZKPDTXTransactionLineItem::validate() const {
    // This check has to come first: it proves category_ non-null for the accountType call below.
    // With category type 1 and a plain contact as payee the result is error 10000; with another
    // type the payee is not looked at.
    if (auto checked = validateCategory(); !checked) return checked;
    if (category_->accountType() != kAccountsReceivableAccountType) return {};
    if (!payee_ || !payee_->internalId() || !std::dynamic_pointer_cast<ZKPCustomer>(payee_))
        return std::unexpected(ZKPError(kReceivableWithoutCustomerError));
    return {};
}

// Answers no when the accessor or the preferences are missing.
bool ZKPDTXTransactionLineItem::isPurchaseTrackingByCustomerEnabled() const {
    const auto accessor = ZKPDataAccessor::accessor<ZKPPreferencesDA>();
    const auto preferences = accessor ? accessor->companyPreferences() : nullptr;
    return preferences && preferences->purchaseTrackingByCustomerEnabled();
}

std::shared_ptr<base::Object> ZKPDTXTransactionLineItem::copy() const {
    // Built through emptyLineItem, so the copy of a subclass object is a plain line too.
    auto made = emptyLineItem();
    made->amount_ = amount_;
    made->category_ = category_;
    made->payee_ = payee_;
    made->lineitemClass_ = lineitemClass_;
    made->location_ = location_;
    made->txnDate_ = txnDate_;
    return made;
}

std::string ZKPDTXTransactionLineItem::description() const {
    const std::optional<std::string> none;
    return base::format(
        "#ZKPDTXTransactionLineItem: [amount=%@; category=%@; payee=%@; lineitemClass=%@; location=%@; txnDate=%@]",
        amount_ ? base::Value(*amount_) : base::Value(), category_ ? category_->name() : none,
        payee_ ? payee_->name() : none, lineitemClass_ ? lineitemClass_->name() : none,
        location_ ? location_->name() : none, txnDate_ ? base::Value(*txnDate_) : base::Value());
}
