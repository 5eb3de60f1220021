/*
 * Collects feed attachments into separate note feeds: all notes, unattached ones, those of a
 * customer and those of a transaction. Each attachment is wrapped in a node, and the filter
 * methods then search the feed that was generated. The customer feed also depends on the held
 * transaction, because notes linked to that transaction are left out of it. The static helpers run
 * the same steps on a temporary report and return its unfiltered list.
 */
#include "reports/ZKPNotesFeedReport.h"

#include "base/ClassBuilder.h"
#include "data_provider/data_accessor/ZKPAttachableDA.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPTransaction.h"
#include "model/attachables/ZKPAttachable.h"

const base::Class& ZKPNotesFeedReport::runtimeClass =
    base::ClassBuilder<ZKPNotesFeedReport, ZKPReport>::lazy("ZKPNotesFeedReport", [](auto&) {});

namespace {

// A missing accessor or a missing list both become an empty list, so callers end up with an empty
// feed and not with none.
ZKPAttachableDA::AttachableList feedAttachablesOf(const ZKPEntityPtr& entity) {
    auto attachables = ZKPDataAccessor::accessor<ZKPAttachableDA>();
    if (!attachables) return {};
    return attachables->feedAttachablesForEntity(entity).value_or(ZKPAttachableDA::AttachableList{});
}

std::shared_ptr<ZKPNoteFeedNode> nodeFor(const std::shared_ptr<ZKPAttachable>& attachable) {
    auto node = std::make_shared<ZKPNoteFeedNode>();
    node->setAttachable(attachable);
    return node;
}

}  // namespace

ZKPNotesFeedReport::ListPtr ZKPNotesFeedReport::notesForCustomer(
    const std::shared_ptr<ZKPCustomer>& customer) {
    // A fresh report holds no transaction, so nothing is left out of the customer's notes.
    ZKPNotesFeedReport report;
    report.generateForCustomer(customer, nullptr);
    return report.customerNotesFilteredBy("");
}

ZKPNotesFeedReport::ListPtr ZKPNotesFeedReport::notesForTransaction(
    const std::shared_ptr<ZKPTransaction>& transaction) {
    ZKPNotesFeedReport report;
    report.generateForTransaction(transaction, nullptr);
    return report.transactionNotesFilteredBy("");
}

ZKPNotesFeedReport::ListPtr ZKPNotesFeedReport::attachmentsForTransaction(
    const std::shared_ptr<ZKPTransaction>& transaction) {
    ZKPNotesFeedReport report;
    report.generateForTransaction(transaction, nullptr);
    // Differs from notesForTransaction only in taking the feed's photo filter.
    return report.transactionNotesWithAttachmentsFilteredBy("");
}

void ZKPNotesFeedReport::generateWithDelegate(const DelegatePtr& delegate) {
    allNotes_ = std::make_shared<ZKPNotesFeed>();
    unattachedNotes_ = std::make_shared<ZKPNotesFeed>();
    auto attachables = ZKPDataAccessor::accessor<ZKPAttachableDA>();
    const auto all = attachables ? attachables->allFeedAttachables() : std::nullopt;
    if (all) {
        for (const auto& attachable : *all) {
            auto node = nodeFor(attachable);
            // Both feeds share the same node object when the attachment has no associations.
            allNotes_->addNoteNode(node);
            if (!attachable->associations() || attachable->associations()->empty())
                unattachedNotes_->addNoteNode(node);
        }
    }
    // The held customer and transaction are passed back in, so a full generation keeps the
    // selection. Where either is null, its feed is cleared.
    generateForCustomer(customer_, delegate);
    generateForTransaction(transaction_, delegate);
}

void ZKPNotesFeedReport::generateForCustomer(const std::shared_ptr<ZKPCustomer>& customer,
                                             const DelegatePtr& delegate) {
    customer_ = customer;
    if (!customer) {
        customerNotes_.reset();
        return;
    }
    customerNotes_ = std::make_shared<ZKPNotesFeed>();
    for (const auto& attachable : feedAttachablesOf(customer)) {
        if (transaction_) {
            // The delegate's answer replaces the stored association, since it also knows links
            // that are not saved yet. Without a delegate only the association on the attachment
            // counts.
            const bool ofTransaction = delegate ? delegate->isAttachedToTransactionAttachable(attachable)
                                                : attachable->getAssociationForEntity(transaction_) != nullptr;
            if (ofTransaction) continue;
        }
        customerNotes_->addNoteNode(nodeFor(attachable));
    }
}

// Rebuilds the transaction feed only. The customer feed keeps the exclusions of the transaction
// that was held when it was generated, so set the transaction first when both change.
void ZKPNotesFeedReport::generateForTransaction(const std::shared_ptr<ZKPTransaction>& transaction,
                                                const DelegatePtr&) {
    transaction_ = transaction;
    if (!transaction) {
        transactionNotes_.reset();
        return;
    }
    transactionNotes_ = std::make_shared<ZKPNotesFeed>();
    for (const auto& attachable : feedAttachablesOf(transaction))
        transactionNotes_->addNoteNode(nodeFor(attachable));
}

void ZKPNotesFeedReport::entitiesCacheUpdated(const std::shared_ptr<ZKPUpdatedEntitiesList>& list) {
    const std::string customers = ZKPEntityBase::entityType(ZKPCustomer::runtimeClass);
    const std::string attachables = ZKPEntityBase::entityType(ZKPAttachable::runtimeClass);
    if (!touchesTypes(list, {customers, attachables})) return;
    ZKPReport::entitiesCacheUpdated(list);
}

ZKPNotesFeedReport::ListPtr ZKPNotesFeedReport::filtered(const std::shared_ptr<ZKPNotesFeed>& feed,
                                                         std::string_view filter, bool photos) {
    // Tells a feed that was never generated, or was reset for a null entity, from one that has no
    // matches.
    if (!feed) return nullptr;
    return photos ? feed->notesWithPhotosFilteredBy(filter) : feed->notesFilteredBy(filter);
}
