#pragma once

#include <optional>
#include <string>

#include "base/Decimal.h"
#include "base/Object.h"

// A section of a purchases list (or a row of the top-level categories): which fields an arrangement fills
// depends on it (a vendor or customer, an account, a date group) and its total.
class ZKPPurchaseReportSection : public base::Object {
public:
    std::string className() const override { return "ZKPPurchaseReportSection"; }

    const std::optional<base::Decimal>& total() const { return total_; }
    void setTotal(std::optional<base::Decimal> total) { total_ = std::move(total); }
    const std::optional<std::string>& contactId() const { return contactId_; }
    void setContactId(std::optional<std::string> id) { contactId_ = std::move(id); }
    const std::optional<std::string>& contactName() const { return contactName_; }
    void setContactName(std::optional<std::string> name) { contactName_ = std::move(name); }
    const std::optional<std::string>& accountId() const { return accountId_; }
    void setAccountId(std::optional<std::string> id) { accountId_ = std::move(id); }
    const std::optional<std::string>& accountName() const { return accountName_; }
    void setAccountName(std::optional<std::string> name) { accountName_ = std::move(name); }
    // A purchase date of the group, in seconds since 1970, as text.
    const std::optional<std::string>& txnDateGroup() const { return txnDateGroup_; }
    void setTxnDateGroup(std::optional<std::string> group) { txnDateGroup_ = std::move(group); }

    static const base::Class& runtimeClass;

private:
    std::optional<base::Decimal> total_;
    std::optional<std::string> contactId_;
    std::optional<std::string> contactName_;
    std::optional<std::string> accountId_;
    std::optional<std::string> accountName_;
    std::optional<std::string> txnDateGroup_;
};
