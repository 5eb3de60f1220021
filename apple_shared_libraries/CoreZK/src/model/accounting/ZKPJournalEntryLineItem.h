#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPContact.h"
#include "model/accounting/ZKPDepartment.h"
#include "model/accounting/ZKPTransactionLineItem.h"

// One line of a journal entry: an amount debited or credited (postingType "Debit" or "Credit") to an
// account, optionally naming a customer, vendor or employee (entityRef and entityType), with the line's
// location and the side its tax applies to.
class ZKPJournalEntryLineItem : public ZKPTransactionLineItem {
public:
    static constexpr std::string_view kPostingTypeCredit = "Credit";
    static constexpr std::string_view kPostingTypeDebit = "Debit";
    static constexpr std::string_view kDetailType = "JournalEntryLineDetail";

    // An empty line, not editing, with no defaults (the readers fill it).
    ZKPJournalEntryLineItem() : ZKPTransactionLineItem(Internal{}) {}
    ~ZKPJournalEntryLineItem() override = default;

    const std::shared_ptr<ZKPAccount>& account() const { return account_; }
    void setAccount(std::shared_ptr<ZKPAccount> v) { account_ = std::move(v); }
    const OptionalString& postingType() const { return postingType_; }
    void setPostingType(OptionalString v) { postingType_ = std::move(v); }
    const OptionalString& entityRef() const { return entityRef_; }
    void setEntityRef(OptionalString v) { entityRef_ = std::move(v); }
    const OptionalString& detailType() const { return detailType_; }
    void setDetailType(OptionalString v) { detailType_ = std::move(v); }
    const OptionalString& entityType() const { return entityType_; }
    void setEntityType(OptionalString v) { entityType_ = std::move(v); }
    const std::shared_ptr<ZKPDepartment>& department() const { return department_; }
    void setDepartment(std::shared_ptr<ZKPDepartment> v) { department_ = std::move(v); }
    const OptionalString& taxApplicableOn() const { return taxApplicableOn_; }
    void setTaxApplicableOn(OptionalString v) { taxApplicableOn_ = std::move(v); }

    // The posting type is exactly "Credit" (an absent one is not).
    bool isCredit() const;
    // A comment line, else a line with an account.
    bool canViewTransactionInRegister() const override;
    // With a non-empty entityRef and entityType: the cached customer for "Customer", the cached vendor for
    // "Vendor", none for any other type (no read); none otherwise.
    std::shared_ptr<ZKPContact> entityForLine() const;

    // "Id", "Description", "Amount", "DetailType" "JournalEntryLineDetail" and the detail's "PostingType",
    // "AccountRef.value", "Entity" ("EntityRef.value", "Type"), "ClassRef.value", "DepartmentRef.value",
    // "TaxCodeRef.value", "TaxApplicableOn" and "TaxAmount"; a member without a value is left out.
    void toV3Map(base::Dictionary& body) const override;
    // A journal line with the same values.
    std::shared_ptr<base::Object> copy() const override;

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPAccount> account_;
    OptionalString postingType_;
    OptionalString entityRef_;
    OptionalString detailType_;
    OptionalString entityType_;
    std::shared_ptr<ZKPDepartment> department_;
    OptionalString taxApplicableOn_;
};
