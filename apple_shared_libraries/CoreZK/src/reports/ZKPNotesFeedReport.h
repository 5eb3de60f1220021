#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "model/feed/ZKPNotesFeed.h"
#include "reports/ZKPReport.h"

class ZKPAttachable;
class ZKPCustomer;
class ZKPTransaction;

// Answers whether an attachment belongs to the transaction the caller is editing, unsaved links included.
class ZKPNotesFeedReportDelegate {
public:
    virtual ~ZKPNotesFeedReportDelegate() = default;
    virtual bool isAttachedToTransactionAttachable(const std::shared_ptr<ZKPAttachable>& attachable) = 0;
};

// The notes (feed attachments) of the company as notes feeds: all notes, those linked to nothing, those of
// one customer (its own links only) and those of one transaction. A note linked to both the customer and
// the transaction being edited stands under the transaction only. Regenerates on changes of customers or
// attachments.
class ZKPNotesFeedReport : public ZKPReport {
public:
    using ListPtr = ZKPNotesFeed::ListPtr;
    using DelegatePtr = std::shared_ptr<ZKPNotesFeedReportDelegate>;

    ZKPNotesFeedReport() : ZKPReport(true) {}

    std::string className() const override { return "ZKPNotesFeedReport"; }
    static const base::Class& runtimeClass;

    static ListPtr notesForCustomer(const std::shared_ptr<ZKPCustomer>& customer);
    static ListPtr notesForTransaction(const std::shared_ptr<ZKPTransaction>& transaction);
    static ListPtr attachmentsForTransaction(const std::shared_ptr<ZKPTransaction>& transaction);

    void generate() override { generateWithDelegate(nullptr); }
    void generateWithDelegate(const DelegatePtr& delegate);
    void generateForCustomer(const std::shared_ptr<ZKPCustomer>& customer, const DelegatePtr& delegate);
    void generateForTransaction(const std::shared_ptr<ZKPTransaction>& transaction,
                                const DelegatePtr& delegate);

    // Each answers none when its feed is none, the whole list for an empty text.
    ListPtr allNotesFilteredBy(std::string_view filter) { return filtered(allNotes_, filter, false); }
    ListPtr customerNotesFilteredBy(std::string_view filter) {
        return filtered(customerNotes_, filter, false);
    }
    ListPtr photosNotesFilteredBy(std::string_view filter) { return filtered(allNotes_, filter, true); }
    ListPtr transactionNotesFilteredBy(std::string_view filter) {
        return filtered(transactionNotes_, filter, false);
    }
    ListPtr transactionNotesWithAttachmentsFilteredBy(std::string_view filter) {
        return filtered(transactionNotes_, filter, true);
    }
    ListPtr unattachedNotesFilteredBy(std::string_view filter) {
        return filtered(unattachedNotes_, filter, false);
    }

    // Nothing for a list that names neither customers nor attachables; else generate and tell the delegate.
    void entitiesCacheUpdated(const std::shared_ptr<ZKPUpdatedEntitiesList>& list) override;

    const std::shared_ptr<ZKPCustomer>& customer() const { return customer_; }
    void setCustomer(std::shared_ptr<ZKPCustomer> v) { customer_ = std::move(v); }
    const std::shared_ptr<ZKPTransaction>& transaction() const { return transaction_; }
    void setTransaction(std::shared_ptr<ZKPTransaction> v) { transaction_ = std::move(v); }
    const std::shared_ptr<ZKPNotesFeed>& allNotes() const { return allNotes_; }
    void setAllNotes(std::shared_ptr<ZKPNotesFeed> v) { allNotes_ = std::move(v); }
    const std::shared_ptr<ZKPNotesFeed>& customerNotes() const { return customerNotes_; }
    void setCustomerNotes(std::shared_ptr<ZKPNotesFeed> v) { customerNotes_ = std::move(v); }
    const std::shared_ptr<ZKPNotesFeed>& transactionNotes() const { return transactionNotes_; }
    void setTransactionNotes(std::shared_ptr<ZKPNotesFeed> v) { transactionNotes_ = std::move(v); }
    const std::shared_ptr<ZKPNotesFeed>& unattachedNotes() const { return unattachedNotes_; }
    void setUnattachedNotes(std::shared_ptr<ZKPNotesFeed> v) { unattachedNotes_ = std::move(v); }

private:
    static ListPtr filtered(const std::shared_ptr<ZKPNotesFeed>& feed, std::string_view filter, bool photos);

    std::shared_ptr<ZKPCustomer> customer_;
    std::shared_ptr<ZKPTransaction> transaction_;
    std::shared_ptr<ZKPNotesFeed> allNotes_;
    std::shared_ptr<ZKPNotesFeed> customerNotes_;
    std::shared_ptr<ZKPNotesFeed> transactionNotes_;
    std::shared_ptr<ZKPNotesFeed> unattachedNotes_;
};
