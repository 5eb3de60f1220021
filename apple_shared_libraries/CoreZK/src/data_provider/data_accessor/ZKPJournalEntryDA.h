#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data_provider/data_accessor/ZKPTransactionDA.h"

class ZKPJournalEntry;
class ZKPJournalEntryLineItemDA;

// The company's journal-entry headers (journal_entry_table_v3), read by column name from rows of exactly
// the nine columns of the field list. Lines come through the journal-entry line accessor. A journal entry
// the service reports deleted is soft-deleted like any other transaction, and the list leaves it out. The
// memory cache is not used.
class ZKPJournalEntryDA : public ZKPTransactionDA {
public:
    using JournalEntryPtr = std::shared_ptr<ZKPJournalEntry>;
    using JournalEntryList = std::vector<JournalEntryPtr>;

    // A detail read without an id.
    static constexpr std::int64_t kErrorNoJournalEntryId = 3401;

    std::string className() const override { return "ZKPJournalEntryDA"; }
    static std::shared_ptr<ZKPJournalEntryDA> accessor();

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    std::optional<std::string> getTxnType() const override { return "JournalEntry"; }
    std::optional<std::string> getReferenceNumberFieldName() const override { return "docNumber"; }
    // The write path's own line accessor, made on first use (not the shared one).
    std::shared_ptr<ZKPTransactionLineItemDA> getLineItemAccessor() override;
    const std::shared_ptr<ZKPJournalEntryLineItemDA>& lineItemDA() const { return lineItemDA_; }
    void setLineItemDA(std::shared_ptr<ZKPJournalEntryLineItemDA> v) { lineItemDA_ = std::move(v); }

    // A new entry, filled only from a row of exactly the field list's column count (else left empty).
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    // Every field of the table from the column of its name.
    void readJournalEntry(ZKPJournalEntry& entry, const sql::ResultSet& resultSet);
    ZKPEntityResult getDetailById(const std::optional<std::string>& entityId) override;
    // "Id", the metadata times, "SyncToken", "DocNumber", "TxnDate", "PrivateNote", "Adjustment" and "0".
    bool updateOneEntity(const base::Value& entity) override;

    // The live entries, without lines, in the order of the sort descriptors (keys that name no column of the
    // table are left out); empty when there is none.
    JournalEntryList getAllJournalEntries(const std::vector<ZKPSortDescriptor>& sortDescriptors);
    // Nil id: error 3401. The row by id with its lines; error 500000 when there is none.
    ZKPEntityResult getJournalEntryDetail(const std::optional<std::string>& entityId);

private:
    std::shared_ptr<ZKPJournalEntryLineItemDA> lineItemDA_;
};
