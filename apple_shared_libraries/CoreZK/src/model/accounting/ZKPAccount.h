#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Decimal.h"
#include "model/accounting/ZKPListEntity.h"
#include "model/accounting/ZKPValidation.h"

inline constexpr std::string_view ZKP_V3_SUB_ACCOUNT = "SubAccount";
inline constexpr std::string_view ZKP_V3_CLASSIFICATION = "Classification";
inline constexpr std::string_view ZKP_V3_ACCOUNT_TYPE = "AccountType";
inline constexpr std::string_view ZKP_V3_ACCOUNT_SUB_TYPE = "AccountSubType";
inline constexpr std::string_view ZKP_V3_CURRENT_BALANCE = "CurrentBalance";
inline constexpr std::string_view ZKP_V3_CURRENT_BALANCE_WITH_SUB_ACCOUNTS = "CurrentBalanceWithSubAccounts";
inline constexpr std::string_view ZKP_V3_OPENING_BALANCE = "OpeningBalance";
inline constexpr std::string_view ZKP_V3_OPENING_BALANCE_DATE = "OpeningBalanceDate";
inline constexpr std::string_view ZKP_V3_CURRENCY_REF_VALUE = "CurrencyRef.value";

// An entry of the chart of accounts: its classification, account type and detail type (indexes into three
// fixed tables of V3 texts, -1 for none), its parent, number, description, balances and currency. The
// parent is read through the account accessor on first use.
class ZKPAccount : public ZKPListEntity {
public:
    using Enum = std::int64_t;
    static constexpr Enum kNone = -1;
    static constexpr Enum kRetainedEarnings = 96;

    ZKPAccount() = default;

    // ---- The tables, each built once.
    static const std::vector<std::string>& ZKPAccountClassificationStrings();
    static const std::vector<std::string>& ZKPAccountTypeStrings();
    static const std::vector<std::string>& ZKPAccountSubTypeStrings();

    // ---- Class operations; an index outside its table gives -1 or none.
    static std::vector<Enum> accountTypes();
    // No list for a type of the table (none is laid down); for -1 the list of -1.
    static std::optional<std::vector<Enum>> subTypesForType(Enum type);
    static Enum defaultSubTypeForType(Enum type);
    static Enum accountClassificationForAccountType(Enum type);
    static bool isBalanceSheetType(Enum type);
    static bool isLiabilityOrEquityType(Enum type);
    static OptionalString accountClassificationToString(Enum index);
    static OptionalString accountTypeToString(Enum index);
    static OptionalString accountSubTypeToString(Enum index);
    // Exact, case-sensitive; -1 for none, empty or any other text.
    static Enum stringToAccountClassification(const OptionalString& text);
    static Enum stringToAccountType(const OptionalString& text);
    static Enum stringToAccountSubType(const OptionalString& text);
    static OptionalString accountClassificationToLocalizedString(Enum index) {
        return accountClassificationToString(index);
    }
    static OptionalString accountSubTypeToLocalizedString(Enum index) {
        return accountSubTypeToString(index);
    }
    static OptionalString accountTypeToLocalizedString(Enum index);
    // "COA." and the name upper-cased with "-" and spaces as "_", other characters dropped, "__" made "_";
    // "" for a blank name.
    static std::string keyForAccountName(const OptionalString& name);
    // The name's text in the strings table "ChartOfAccounts", or the name itself without an entry.
    static OptionalString localizedAccountName(const OptionalString& name);
    static OptionalString displayName(const ZKPAccount& account) {
        return displayNameWithParent(account, false);
    }
    // With the flag, a sub-account's name follows its top ancestor's (shortened when both are long).
    static OptionalString displayNameWithParent(const ZKPAccount& account, bool withParent);
    static OptionalString displayNameForAccountName(const OptionalString& accountName,
                                                    const OptionalString& parentAccountName);
    // The localized name of the top ancestor; "" for a top-level account.
    static std::string parentDisplayNameFor(const ZKPAccount& account);

    // ---- Stored fields
    bool isSubAccount() const { return subAccount_; }
    void setSubAccount(bool v) { subAccount_ = v; }
    const OptionalString& parentId() const { return parentId_; }
    void setParentId(OptionalString v) { parentId_ = std::move(v); }
    // Stores the object only; parentId and subAccount stay.
    void setParent(std::shared_ptr<ZKPAccount> parent) { parent_ = std::move(parent); }
    const OptionalString& accountDescription() const { return accountDescription_; }
    void setAccountDescription(OptionalString v) { accountDescription_ = std::move(v); }
    Enum classification() const { return classification_; }
    void setClassification(Enum v) { classification_ = v; }
    Enum accountType() const { return accountType_; }
    void setAccountType(Enum v) { accountType_ = v; }
    Enum accountSubType() const { return accountSubType_; }
    void setAccountSubType(Enum v) { accountSubType_ = v; }
    const OptionalString& accountNumber() const { return accountNumber_; }
    void setAccountNumber(OptionalString v) { accountNumber_ = std::move(v); }
    const std::optional<base::Decimal>& currentBalance() const { return currentBalance_; }
    void setCurrentBalance(std::optional<base::Decimal> v) { currentBalance_ = std::move(v); }
    const std::optional<base::Decimal>& currentBalanceWithSubAccts() const {
        return currentBalanceWithSubAccts_;
    }
    void setCurrentBalanceWithSubAccts(std::optional<base::Decimal> v) {
        currentBalanceWithSubAccts_ = std::move(v);
    }
    const OptionalString& currencyCode() const { return currencyCode_; }
    void setCurrencyCode(OptionalString v) { currencyCode_ = std::move(v); }
    // A calendar day (noon UTC).
    const std::optional<base::Date>& openingBalanceDate() const { return openingBalanceDate_; }
    void setOpeningBalanceDate(std::optional<base::Date> v) { openingBalanceDate_ = v; }
    const std::optional<base::Decimal>& openingBalance() const { return openingBalance_; }
    void setOpeningBalance(std::optional<base::Decimal> v) { openingBalance_ = std::move(v); }

    // ---- Derived
    // None without a (non-blank) parent id; else the held parent, or the active account of that id read
    // through the account accessor and kept (a failed read is tried again on the next call).
    std::shared_ptr<ZKPAccount> parent() const;
    // The number of ancestors; a cycle in the chain ends the count at the first account met twice.
    std::uint64_t level() const;
    bool isBalanceSheetAccount() const { return isBalanceSheetType(accountType_); }
    bool isLiabilityOrEquityAccount() const { return isLiabilityOrEquityType(accountType_); }
    std::string accountNumberAndName() const;
    std::string accountNameAndNumber() const;
    // Balance-sheet accounts other than retained earnings show their balance, negated for liability and
    // equity; the others none.
    std::optional<base::Decimal> displayCurrentBalance() const;
    std::optional<base::Decimal> displayCurrentBalanceWithSubAccts() const;
    std::string searchableAccount() const;
    std::string searchableBaseAccountName() const;
    std::string searchableAccountType() const;
    std::string searchableAccountSubType() const;
    std::string searchableAccountBalance() const;
    // The names from the top ancestor down, joined by ":".
    std::string fullPathName() const;

    // Name 6000 to 6002, description 6003, number 6004, neither type nor detail type 6005, duplicate 6006.
    [[nodiscard]] ZKPValidationResult validateAccount() const;

    void toV3Map(base::Dictionary& body) const override;
    // The parent object and the opening balance with its day are not copied.
    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    bool subAccount_ = false;
    OptionalString parentId_;
    mutable std::shared_ptr<ZKPAccount> parent_;
    OptionalString accountDescription_;
    Enum classification_ = kNone;
    Enum accountType_ = kNone;
    Enum accountSubType_ = kNone;
    OptionalString accountNumber_;
    std::optional<base::Decimal> currentBalance_;
    std::optional<base::Decimal> currentBalanceWithSubAccts_;
    OptionalString currencyCode_;
    std::optional<base::Date> openingBalanceDate_;
    std::optional<base::Decimal> openingBalance_;
};
