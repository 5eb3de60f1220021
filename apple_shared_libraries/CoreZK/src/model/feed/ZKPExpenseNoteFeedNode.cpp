/*
 * Presents a purchase as a note in the feed: state and times are read through from the purchase on
 * each call, while customers and subtotals are a snapshot. update() takes that snapshot from the
 * purchase's lines, and subTotalForCustomer() only reads it, so update() has to run again after
 * the lines or the purchase change. Searching tries the inherited note match first, then the
 * purchase's own fields, then the delegate.
 */
#include "model/feed/ZKPExpenseNoteFeedNode.h"

#include "base/ClassBuilder.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPContact.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPPurchase.h"
#include "model/accounting/ZKPPurchaseLineItem.h"

const base::Class& ZKPExpenseNoteFeedNode::runtimeClass =
    base::ClassBuilder<ZKPExpenseNoteFeedNode, ZKPNoteFeedNode>::lazy(
        "ZKPExpenseNoteFeedNode", [](base::ClassBuilder<ZKPExpenseNoteFeedNode, ZKPNoteFeedNode>& c) {
            c.property("purchase", &ZKPExpenseNoteFeedNode::purchase_);
        });

namespace {

// The billed customer's internal id of an expense line; none for another line or a customer without one.
std::optional<std::string> billedCustomerId(const std::shared_ptr<ZKPTransactionLineItemBase>& line) {
    // The cast yields null both for a null line and for a line of another type, so either one
    // simply counts as billed to nobody.
    const auto* expense = dynamic_cast<const ZKPPurchaseLineItem*>(line.get());
    if (!expense || !expense->billedCustomer()) return std::nullopt;
    return expense->billedCustomer()->internalId();
}

}  // namespace

// Replaces the inherited flag instead of combining with it: a value given to setIsDeleted() has no
// effect here, and a node without a purchase is not deleted.
bool ZKPExpenseNoteFeedNode::isDeleted() const { return purchase_ && purchase_->isDeleted(); }

ZKPFeedNode::OptionalDate ZKPExpenseNoteFeedNode::dateModified() const {
    return purchase_ ? purchase_->lastUpdateTime() : std::nullopt;
}

ZKPFeedNode::OptionalDate ZKPExpenseNoteFeedNode::dateCreated() const {
    return purchase_ ? purchase_->createTime() : std::nullopt;
}

ZKPExpenseNoteFeedNode::CustomerIds ZKPExpenseNoteFeedNode::allCustomers() const {
    CustomerIds ids;
    if (!purchase_) return ids;
    for (const auto& line : purchase_->lineItems()) {
        if (auto id = billedCustomerId(line)) ids.insert(std::move(*id));
    }
    return ids;
}

base::Decimal ZKPExpenseNoteFeedNode::computeSubTotalForCustomer(const std::string& customerId) const {
    if (!purchase_) return base::Decimal();
    // A purchase without lines answers its total for whatever id is asked, yet allCustomers() is
    // empty then, so update() never stores that total.
    if (purchase_->lineItems().empty()) return purchase_->totalAmount();
    base::Decimal sum;
    for (const auto& line : purchase_->lineItems()) {
        // An absent id never equals a string, so lines without a billed customer drop out, and the
        // line is known to be non-null before its amount is read. An absent amount adds zero.
        if (billedCustomerId(line) == customerId) sum = sum + line->amount().value_or(base::Decimal());
    }
    return sum;
}

// With lines of 10 and 5 for customer A and 7 and -7 for B, customersInNode_ becomes {A, B} but
// the lookup holds only A = 15; B is then read back as zero.
void ZKPExpenseNoteFeedNode::update() {
    customersInNode_ = allCustomers();
    Subtotals subtotals;
    for (const std::string& id : customersInNode_) {
        base::Decimal subtotal = computeSubTotalForCustomer(id);
        if (!subtotal.isZero()) subtotals.emplace(id, std::move(subtotal));
    }
    subtotalsLookup_ = std::move(subtotals);
}

base::Decimal ZKPExpenseNoteFeedNode::subTotalForCustomer(const std::string& customerId) const {
    const auto found = subtotalsLookup_.find(customerId);
    return found == subtotalsLookup_.end() ? base::Decimal() : found->second;
}

bool ZKPExpenseNoteFeedNode::matchesFilterOrDate(std::string_view filter, OptionalDate date) const {
    if (noteMatches(filter, date)) return true;
    if (purchase_) {
        // The last update time is a change time (its time of day was tried by the note match); the
        // transaction date is a held day.
        if (date &&
            (momentOnDay(purchase_->lastUpdateTime(), *date) || heldDayOnDay(purchase_->txnDate(), *date))) {
            return true;
        }
        if (amountContains(purchase_->totalAmount(), filter)) return true;
        if (purchase_->accountRef() && textContains(purchase_->accountRef()->localizedName(), filter))
            return true;
        if (purchase_->purchasedFrom() && textContains(purchase_->purchasedFrom()->name(), filter))
            return true;
    }
    // Reached without a purchase too, so the delegate can still match such a node.
    return delegateMatches(filter);
}
