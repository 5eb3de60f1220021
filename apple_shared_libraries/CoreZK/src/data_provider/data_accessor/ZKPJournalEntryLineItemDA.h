#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data_provider/data_accessor/ZKPTransactionLineItemDA.h"

class ZKPAccountDA;
class ZKPClassDA;
class ZKPDepartmentDA;
class ZKPTaxCodeDA;

// The lines of journal entries (journal_entry_lineitemtable_v3), read by column name; only lines of detail
// type "JournalEntryLineDetail" are stored, numbered by their place in the entry's "Line" array. Every read
// builds new lines with hollow references, which the dependents step resolves.
class ZKPJournalEntryLineItemDA : public ZKPTransactionLineItemDA {
public:
    std::string className() const override { return "ZKPJournalEntryLineItemDA"; }
    static std::shared_ptr<ZKPJournalEntryLineItemDA> accessor();

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;

    // The entry's "JournalEntryLineDetail" lines, line number = place in "Line" from 1 (other lines count
    // for the numbering); NO at the first line not written.
    bool addLineItemsForTransaction(const base::Dictionary& entity) override;
    // The fifteen values of the line; YES without writing for a missing line.
    bool updateLineItem(const base::Value& line, std::int32_t lineNumber, const base::Dictionary& transaction);

    LinePtr lineItemFromResult(const sql::ResultSet& resultSet) override;
    // Account, class, location and tax code as summaries; a reference not found becomes null.
    void readDependentsForLineItem(const LinePtr& line) override;

    const std::shared_ptr<ZKPAccountDA>& accountDA();
    void setAccountDA(std::shared_ptr<ZKPAccountDA> v) { accountDA_ = std::move(v); }
    const std::shared_ptr<ZKPClassDA>& classDA();
    void setClassDA(std::shared_ptr<ZKPClassDA> v) { classDA_ = std::move(v); }
    const std::shared_ptr<ZKPDepartmentDA>& departmentDA();
    void setDepartmentDA(std::shared_ptr<ZKPDepartmentDA> v) { departmentDA_ = std::move(v); }
    const std::shared_ptr<ZKPTaxCodeDA>& taxCodeDA();
    void setTaxCodeDA(std::shared_ptr<ZKPTaxCodeDA> v) { taxCodeDA_ = std::move(v); }

private:
    std::shared_ptr<ZKPAccountDA> accountDA_;
    std::shared_ptr<ZKPClassDA> classDA_;
    std::shared_ptr<ZKPDepartmentDA> departmentDA_;
    std::shared_ptr<ZKPTaxCodeDA> taxCodeDA_;
};
