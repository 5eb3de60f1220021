/*
 * Models an account of the chart of accounts: type tables, shown names, place below parent
 * accounts, validation, service body and archive. Classification, type and detail type are indexes
 * into fixed text tables; the service body carries their texts, the archive their numbers. Parents
 * are found on demand: parent() reads by id through the account accessor and may hold the result,
 * while level(), fullPathName() and the top ancestor walk repeat it under a guard that ends at a
 * cycle. Display and search names pass through localizedAccountName(), which falls back to the
 * stored name.
 */
#include "model/accounting/ZKPAccount.h"

#include <array>

#include "base/Ascii.h"
#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "framework_extensions/DecimalNumber+ZKPExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPAccountValidator.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPParentChainGuard.h"
#include "model/accounting/ZKPV3Constants.h"

// The parent appears here by its id alone; the parent object held in parent_ is no registered
// property, since parent() can find it again from the id.
const base::Class& ZKPAccount::runtimeClass = base::ClassBuilder<ZKPAccount, ZKPListEntity>::lazy(
    "ZKPAccount", [](base::ClassBuilder<ZKPAccount, ZKPListEntity>& c) {
        c.property("subAccount", &ZKPAccount::subAccount_)
            .property("parentId", &ZKPAccount::parentId_)
            .property("accountDescription", &ZKPAccount::accountDescription_)
            .property("classification", &ZKPAccount::classification_)
            .property("accountType", &ZKPAccount::accountType_)
            .property("accountSubType", &ZKPAccount::accountSubType_)
            .property("accountNumber", &ZKPAccount::accountNumber_)
            .property("currentBalance", &ZKPAccount::currentBalance_)
            .property("currentBalanceWithSubAccts", &ZKPAccount::currentBalanceWithSubAccts_)
            .property("currencyCode", &ZKPAccount::currencyCode_)
            .property("openingBalanceDate", &ZKPAccount::openingBalanceDate_)
            .property("openingBalance", &ZKPAccount::openingBalance_)
            .protocol("Copying")
            .protocol("Coding");
    });

namespace {

using Enum = ZKPAccount::Enum;

// A row's position in kTypes is the account type's index. The two numbers are positions in the
// classification and detail type tables: Bank is row 0, with classification 0 (Asset) and detail
// type 14 (CashOnHand). Reordering rows or either table changes what stored indexes mean, and the
// ranges in isBalanceSheetType() and isLiabilityOrEquityType() depend on the row order too.
struct TypeRow {
    std::string_view text;
    Enum classification;
    Enum defaultSubType;
};

// The account types with their classification and default detail type.
constexpr std::array<TypeRow, 15> kTypes = {{
    {"Bank", 0, 14},
    {"Accounts Receivable", 0, 1},
    {"Other Current Asset", 0, 68},
    {"Fixed Asset", 0, 70},
    {"Other Asset", 0, 68},
    {"Accounts Payable", 3, 0},
    {"Credit Card", 3, 20},
    {"Other Current Liability", 3, 69},
    {"Long Term Liability", 3, 73},
    {"Equity", 1, 78},
    {"Income", 4, 75},
    {"Cost of Goods Sold", 2, 107},
    {"Expense", 2, 74},
    {"Other Income", 4, 75},
    {"Other Expense", 2, 74},
}};

// Accepts 0 up to count - 1, so with the 15 account types 14 is the last valid index. The sign is
// tested before the cast because a negative index would turn into a huge unsigned number.
bool inTable(Enum index, std::size_t count) { return index >= 0 && static_cast<std::size_t>(index) < count; }

// An index outside the table gives no text instead of failing, so a value this table doesn't know
// can still pass through the body and the descriptions.
ZKPEntityBase::OptionalString textAt(const std::vector<std::string>& table, Enum index) {
    if (!inTable(index, table.size())) return std::nullopt;
    return table[static_cast<std::size_t>(index)];
}

// The reverse of textAt(). The comparison is exact and case-sensitive: "Bank" gives type 0, while
// "bank" or "Bank " gives kNone, as do missing and empty texts.
Enum indexOf(const std::vector<std::string>& table, const ZKPEntityBase::OptionalString& text) {
    if (!text || text->empty()) return ZKPAccount::kNone;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == *text) return static_cast<Enum>(i);
    return ZKPAccount::kNone;
}

// The default text is used twice: it is handed to the lookup and also returned when the lookup
// answers nothing, so the caller gets a usable text either way.
std::string localizedText(std::string_view key, std::string_view value) {
    return ZKPAppConfig::sharedInstance()
        ->localizedStringForKey(std::string(key), std::string(value), std::nullopt)
        .value_or(std::string(value));
}

bool hasText(const ZKPEntityBase::OptionalString& text) { return text && !text->empty(); }

// Lengths count UTF-16 units, not bytes, so a text with accents isn't judged longer than it is:
// "Café" is 4 here though it takes 5 bytes in UTF-8 with a composed é. A missing text counts as 0.
std::size_t lengthOf(const ZKPEntityBase::OptionalString& text) {
    return text ? base::utf16Length(*text) : 0;
}

// The top ancestor reached through parent() while the account is a sub-account; the account itself when
// it is none. A cycle ends the walk at the last account before the repeat.
std::shared_ptr<const ZKPAccount> topAncestor(const ZKPAccount& account, std::string_view operation) {
    // The operation name is handed to the guard to identify the walk. The start is registered
    // before the loop, so a chain that leads back to it ends there.
    ZKPParentChainGuard guard(operation);
    (void)guard.firstMeeting(&account);  // the start is met for the first time
    // Stays null when the account is no sub-account or its first parent can't be found; callers
    // test for that. It also owns the account that node points to, because parent() may return an
    // object that nothing else holds.
    std::shared_ptr<const ZKPAccount> current;
    const ZKPAccount* node = &account;
    // The sub-account flag is tested at each node, so an ancestor not marked as a sub-account ends
    // the walk even if it has a parent id. For A below B below C, with A and B marked, the result
    // is C.
    while (node->isSubAccount()) {
        auto next = node->parent();
        if (!next || !guard.firstMeeting(next.get())) break;
        current = next;
        node = next.get();
    }
    return current;
}

// A balance is shown for balance sheet accounts, except for the retained earnings detail type.
// Liability and equity balances change sign: a stored -250 is shown as 250, while the same value
// on an asset account stays -250.
std::optional<base::Decimal> shownBalance(const ZKPAccount& account,
                                          const std::optional<base::Decimal>& balance) {
    if (!balance || !account.isBalanceSheetAccount() ||
        account.accountSubType() == ZKPAccount::kRetainedEarnings)
        return std::nullopt;
    return account.isLiabilityOrEquityAccount() ? balance->negated() : *balance;
}

}  // namespace

// ---- Tables

const std::vector<std::string>& ZKPAccount::ZKPAccountClassificationStrings() {
    // The order is fixed by the numbers in kTypes: 0 Asset, 1 Equity, 2 Expense, 3 Liability, 4
    // Revenue. The table is built on the first call and lives until the program ends, so the
    // returned reference stays valid.
    static const std::vector<std::string> table = {"Asset", "Equity", "Expense", "Liability", "Revenue"};
    return table;
}

const std::vector<std::string>& ZKPAccount::ZKPAccountTypeStrings() {
    // Built from kTypes, so the type texts and the rows holding their classification and default
    // detail type can't drift apart.
    static const std::vector<std::string> table = [] {
        std::vector<std::string> texts;
        for (const TypeRow& row : kTypes) texts.emplace_back(row.text);
        return texts;
    }();
    return table;
}

const std::vector<std::string>& ZKPAccount::ZKPAccountSubTypeStrings() {
    // Positions matter, since kTypes refers to them by number and archives store them. The texts
    // are in alphabetical order, but putting a new one in its alphabetical place would shift those
    // after it: an entry inserted before CashOnHand would make Bank's default, 14, point at
    // Buildings. The spellings matter as well, because they go into the service body and
    // stringToAccountSubType() compares them exactly.
    static const std::vector<std::string> table = {"AccountsPayable",
                                                   "AccountsReceivable",
                                                   "AccumulatedAdjustment",
                                                   "AccumulatedAmortization",
                                                   "AccumulatedAmortizationOfOtherAssets",
                                                   "AccumulatedDepletion",
                                                   "AccumulatedDepreciation",
                                                   "AdvertisingPromotional",
                                                   "AllowanceForBadDebts",
                                                   "Amortization",
                                                   "Auto",
                                                   "BadDebts",
                                                   "BankCharges",
                                                   "Buildings",
                                                   "CashOnHand",
                                                   "CharitableContributions",
                                                   "Checking",
                                                   "CommonStock",
                                                   "CostOfLabor",
                                                   "CostOfLaborCos",
                                                   "CreditCard",
                                                   "DepletableAssets",
                                                   "Depreciation",
                                                   "DevelopmentCosts",
                                                   "DirectDepositPayable",
                                                   "DiscountsRefundsGiven",
                                                   "DividendIncome",
                                                   "DuesSubscriptions",
                                                   "EmployeeCashAdvances",
                                                   "Entertainment",
                                                   "EntertainmentMeals",
                                                   "EquipmentRental",
                                                   "EquipmentRentalCos",
                                                   "ExchangeGainOrLoss",
                                                   "FederalIncomeTaxPayable",
                                                   "FurnitureAndFixtures",
                                                   "GlobalTaxExpense",
                                                   "GlobalTaxPayable",
                                                   "GlobalTaxSuspense",
                                                   "Goodwill",
                                                   "Insurance",
                                                   "InsurancePayable",
                                                   "IntangibleAssets",
                                                   "InterestEarned",
                                                   "InterestPaid",
                                                   "Inventory",
                                                   "Investment_MortgageRealEstateLoans",
                                                   "Investment_Other",
                                                   "Investment_TaxExemptSecurities",
                                                   "Investment_USGovernmentObligations",
                                                   "Land",
                                                   "LeaseBuyout",
                                                   "LeaseholdImprovements",
                                                   "LegalProfessionalFees",
                                                   "Licenses",
                                                   "LineOfCredit",
                                                   "LoanPayable",
                                                   "LoansToOfficers",
                                                   "LoansToOthers",
                                                   "LoansToStockholders",
                                                   "MachineryAndEquipment",
                                                   "MoneyMarket",
                                                   "NonProfitIncome",
                                                   "NotesPayable",
                                                   "OfficeGeneralAdministrativeExpenses",
                                                   "OpeningBalanceEquity",
                                                   "OrganizationalCosts",
                                                   "OtherCostsOfServiceCos",
                                                   "OtherCurrentAssets",
                                                   "OtherCurrentLiabilities",
                                                   "OtherFixedAssets",
                                                   "OtherInvestmentIncome",
                                                   "OtherLongTermAssets",
                                                   "OtherLongTermLiabilities",
                                                   "OtherMiscellaneousExpense",
                                                   "OtherMiscellaneousIncome",
                                                   "OtherMiscellaneousServiceCost",
                                                   "OtherPrimaryIncome",
                                                   "OwnersEquity",
                                                   "PaidInCapitalOrSurplus",
                                                   "PartnerContributions",
                                                   "PartnerDistributions",
                                                   "PartnersEquity",
                                                   "PayrollClearing",
                                                   "PayrollExpenses",
                                                   "PayrollTaxPayable",
                                                   "PenaltiesSettlements",
                                                   "PreferredStock",
                                                   "PrepaidExpenses",
                                                   "PrepaidExpensesPayable",
                                                   "PromotionalMeals",
                                                   "RentOrLeaseOfBuildings",
                                                   "RentsHeldInTrust",
                                                   "RentsInTrustLiability",
                                                   "RepairMaintenance",
                                                   "Retainage",
                                                   "RetainedEarnings",
                                                   "SalesOfProductIncome",
                                                   "SalesTaxPayable",
                                                   "Savings",
                                                   "SecurityDeposits",
                                                   "ServiceFeeIncome",
                                                   "ShareholderNotesPayable",
                                                   "ShippingFreightDelivery",
                                                   "ShippingFreightDeliveryCos",
                                                   "StateLocalIncomeTaxPayable",
                                                   "SuppliesMaterials",
                                                   "SuppliesMaterialsCogs",
                                                   "TaxesPaid",
                                                   "TaxExemptInterest",
                                                   "Travel",
                                                   "TravelMeals",
                                                   "TreasuryStock",
                                                   "TrustAccounts",
                                                   "TrustAccountsLiabilities",
                                                   "UndepositedFunds",
                                                   "Utilities",
                                                   "Vehicles"};
    return table;
}

// ---- Class operations

std::vector<Enum> ZKPAccount::accountTypes() {
    std::vector<Enum> types;
    // The types are the row positions of kTypes, 0 to 14, in table order.
    for (std::size_t i = 0; i < kTypes.size(); ++i) types.push_back(static_cast<Enum>(i));
    return types;
}

std::optional<std::vector<Enum>> ZKPAccount::subTypesForType(Enum type) {
    if (type == kNone) return std::vector<Enum>{kNone};
    return std::nullopt;
}

// An index outside the table gives kNone. For type 6, Credit Card, the answer is 20, which is
// CreditCard in the detail type table.
Enum ZKPAccount::defaultSubTypeForType(Enum type) {
    return inTable(type, kTypes.size()) ? kTypes[static_cast<std::size_t>(type)].defaultSubType : kNone;
}

// Follows the type's row: type 11, Cost of Goods Sold, gives 2, which is Expense. An index outside
// the table gives kNone.
Enum ZKPAccount::accountClassificationForAccountType(Enum type) {
    return inTable(type, kTypes.size()) ? kTypes[static_cast<std::size_t>(type)].classification : kNone;
}

// Types 0 to 9 are the rows from Bank to Equity; income and expense types start at 10. The bounds
// are written out here, so a row added or moved in kTypes needs them changed as well.
bool ZKPAccount::isBalanceSheetType(Enum type) { return type >= 0 && type <= 9; }

// Types 5 to 9 are the rows from Accounts Payable to Equity, a subrange of the balance sheet
// types. Like the bounds above, these follow the row order of kTypes.
bool ZKPAccount::isLiabilityOrEquityType(Enum type) { return type >= 5 && type <= 9; }

ZKPEntityBase::OptionalString ZKPAccount::accountClassificationToString(Enum index) {
    return textAt(ZKPAccountClassificationStrings(), index);
}

ZKPEntityBase::OptionalString ZKPAccount::accountTypeToString(Enum index) {
    return textAt(ZKPAccountTypeStrings(), index);
}

ZKPEntityBase::OptionalString ZKPAccount::accountSubTypeToString(Enum index) {
    return textAt(ZKPAccountSubTypeStrings(), index);
}

Enum ZKPAccount::stringToAccountClassification(const OptionalString& text) {
    return indexOf(ZKPAccountClassificationStrings(), text);
}

Enum ZKPAccount::stringToAccountType(const OptionalString& text) {
    return indexOf(ZKPAccountTypeStrings(), text);
}

Enum ZKPAccount::stringToAccountSubType(const OptionalString& text) {
    return indexOf(ZKPAccountSubTypeStrings(), text);
}

// Type texts are translated through the same table as account names, so "Fixed Asset" is looked up
// as "COA.FIXED_ASSET". An index without a text stays without one.
ZKPEntityBase::OptionalString ZKPAccount::accountTypeToLocalizedString(Enum index) {
    return localizedAccountName(accountTypeToString(index));
}

// Builds the lookup key of a name in the chart of accounts table: " Cost of Goods Sold " becomes
// "COA.COST_OF_GOODS_SOLD". A missing or blank name gives an empty key without the prefix.
std::string ZKPAccount::keyForAccountName(const OptionalString& name) {
    if (!name) return "";
    const std::string_view trimmed = base::trimWhiteSpaceAndNewlines(*name);
    if (trimmed.empty()) return "";
    std::string key;
    for (char c : base::asciiUppercased(trimmed)) {
        // Hyphens and spaces become underscores before the filter runs, so "Sales-Tax" and "Sales
        // Tax" share the key "COA.SALES_TAX". Other characters outside A to Z, 0 to 9 and the
        // underscore are dropped, including the bytes of non-ASCII letters.
        if (c == '-' || c == ' ') c = '_';
        if (c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) key.push_back(c);
    }
    // Dropped characters can leave underscores side by side: "Meals & Entertainment" is
    // "MEALS__ENTERTAINMENT" at this point and ends as "MEALS_ENTERTAINMENT". One underscore goes
    // per pass until no pair is left, so longer runs shrink to one too.
    for (std::size_t at; (at = key.find("__")) != std::string::npos;) key.erase(at, 1);
    return base::format("COA.%@", key);
}

// Translates names the chart of accounts table knows and hands back others as they were given,
// untrimmed. That is what lets names typed by users go through the same path as standard ones.
ZKPEntityBase::OptionalString ZKPAccount::localizedAccountName(const OptionalString& name) {
    if (!hasText(name)) return name;
    const std::string key = keyForAccountName(name);
    const auto found =
        ZKPAppConfig::sharedInstance()->localizedStringForKey(key, std::nullopt, "ChartOfAccounts");
    // A result equal to the key is treated like no result; otherwise the user would see a text
    // such as "COA.MY_ACCOUNT" in place of "My Account".
    if (!found || *found == key) return name;
    return found;
}

// The name put in front is that of the top ancestor, not of the direct parent: for A below B below
// C it is C. Without a parent wanted, or without a named ancestor, the account's own localized
// name is returned.
ZKPEntityBase::OptionalString ZKPAccount::displayNameWithParent(const ZKPAccount& account, bool withParent) {
    const OptionalString own = localizedAccountName(account.name());
    if (!withParent || !account.isSubAccount()) return own;
    const auto top = topAncestor(account, "displayName:withParent:");
    if (!top || !hasText(top->name())) return own;
    // The stored names are passed on, not the localized one in own, because
    // displayNameForAccountName() builds its lookup keys from them.
    return displayNameForAccountName(account.name(), top->name());
}

// Joins two names into one short label. Both are localized before they are measured, so the limits
// apply to the text the user sees.
ZKPEntityBase::OptionalString ZKPAccount::displayNameForAccountName(const OptionalString& accountName,
                                                                    const OptionalString& parentAccountName) {
    const OptionalString own = localizedAccountName(accountName);
    if (!hasText(parentAccountName)) return own;
    std::string parent = localizedAccountName(parentAccountName).value_or("");
    const std::size_t parentLength = base::utf16Length(parent);
    // The parent is shortened to 9 units when both names together exceed 20 and it has at least 10
    // itself. "Professional Fees" (17) with "Legal" (5) makes 22, giving "Professio... Legal" in
    // the default format. With a parent of 9 or fewer nothing is cut, however long the account's
    // own name is, and that name is never shortened here.
    if (parentLength + lengthOf(own) > 20 && parentLength >= 10)
        parent = std::string(base::substringUtf16(parent, 0, 9));
    return base::format(localizedText("ACCOUNT.SUBACCOUNT.FORMAT", "%@... %@"), parent, own);
}

// An empty text means that no ancestor was found or that the ancestor has no name.
std::string ZKPAccount::parentDisplayNameFor(const ZKPAccount& account) {
    const auto top = topAncestor(account, "parentDisplayNameFor:");
    if (!top) return "";
    return localizedAccountName(top->name()).value_or("");
}

// ---- Derived

std::shared_ptr<ZKPAccount> ZKPAccount::parent() const {
    // The id is tested before the held object, so an account whose parent id is missing or blank
    // has no parent even while parent_ still points to one.
    if (!parentId_ || isBlank(*parentId_)) return nullptr;
    // A held parent is returned without another read, so it is the object found or decoded
    // earlier, not necessarily the latest stored state.
    if (parent_) return parent_;
    const auto accessor = ZKPAccountDA::accessor();
    auto read = accessor ? accessor->getAccountById(parentId_) : nullptr;
    // The check follows the held parent_ pointers instead of calling parent(), so it starts no
    // further reads. A parent that would close a ring isn't held, since shared pointers in a ring
    // keep one another alive forever.
    if (!zkpWouldCloseParentCycle(*this, read, [](const ZKPAccount& node) { return node.parent_; }))
        parent_ = read;
    // The read account is returned even when it wasn't held, so a cyclic chain is still visible to
    // callers. Code that walks parent() in a loop therefore needs a ZKPParentChainGuard. A read
    // that finds nothing isn't remembered, and the next call tries again.
    return read;
}

// Counts the ancestors: 0 for an account without a parent, 2 for A below B below C. Unlike the top
// ancestor walk it ignores the sub-account flag, so an unmarked account with a parent id can have
// a level of 1.
std::uint64_t ZKPAccount::level() const {
    ZKPParentChainGuard guard("level");
    (void)guard.firstMeeting(this);  // the start is met for the first time
    std::uint64_t count = 0;
    // The guard is asked before counting, so an account met a second time ends the loop and isn't
    // counted again.
    for (auto current = parent(); current && guard.firstMeeting(current.get()); current = current->parent())
        ++count;
    return count;
}

// Puts the number first, as in "1010 Checking"; without a number the result is the plain name,
// with no leading space.
std::string ZKPAccount::accountNumberAndName() const {
    const std::string shownName = name().value_or("");
    if (!hasText(accountNumber_)) return shownName;
    return *accountNumber_ + " " + shownName;
}

std::string ZKPAccount::accountNameAndNumber() const {
    // The space belongs to the name part, giving "Checking (1010)" once the number is appended.
    std::string text = base::format("%@ ", name());
    if (hasText(accountNumber_)) text += base::format("(%@)", accountNumber_);
    return text;
}

std::optional<base::Decimal> ZKPAccount::displayCurrentBalance() const {
    return shownBalance(*this, currentBalance_);
}

// Follows the same rule for sign and visibility as displayCurrentBalance(), applied to the balance
// that includes the sub-accounts.
std::optional<base::Decimal> ZKPAccount::displayCurrentBalanceWithSubAccts() const {
    return shownBalance(*this, currentBalanceWithSubAccts_);
}

std::string ZKPAccount::searchableAccount() const { return localizedAccountName(name()).value_or(""); }

// Lets a search for a top account's name find the accounts below it. An account without an
// ancestor answers its own name.
std::string ZKPAccount::searchableBaseAccountName() const {
    const auto top = topAncestor(*this, "searchableBaseAccountName");
    return localizedAccountName(top ? top->name() : name()).value_or("");
}

std::string ZKPAccount::searchableAccountType() const {
    return accountTypeToLocalizedString(accountType_).value_or("");
}

// The detail type is searched by its table text, such as "CashOnHand", without the localization
// that the account type gets.
std::string ZKPAccount::searchableAccountSubType() const {
    return accountSubTypeToString(accountSubType_).value_or("");
}

std::string ZKPAccount::searchableAccountBalance() const {
    return searchableTwoDecimals(currentBalance_);
}

std::string ZKPAccount::fullPathName() const {
    // A level above 0 is a parent found, so the walk goes on while parent() answers one.
    ZKPParentChainGuard guard("fullPathName");
    (void)guard.firstMeeting(this);  // the start is met for the first time
    std::string path = name().value_or("");
    // Each ancestor is put in front of the path so far, so A below B below C grows from "A" to
    // "B:A" to "C:B:A". The stored names are used, not the localized ones.
    for (auto next = parent(); next && guard.firstMeeting(next.get()); next = next->parent())
        path = base::format("%@%@%@", next->name(), ":", path);
    return path;
}

// ---- Validation

ZKPValidationResult ZKPAccount::validateAccount() const {
    // The first rule broken decides the answer, so the order of the checks sets which error the
    // user sees when several apply. The empty result at the end means the account passed.
    const auto rules = ZKPAccountValidator::sharedInstance();
    if (!name() || isBlank(*name())) return zkpValidationFailure(6000);
    // The limits come from the shared validator and are compared in UTF-16 units. The length is
    // cast to a signed number so that both sides compare as signed values.
    if (static_cast<std::int64_t>(lengthOf(name())) > rules->maxAccountNameLength())
        return zkpValidationFailure(6001);
    // The validator's own result is passed on as it is, so its failure carries the code the
    // validator chose.
    if (auto result = rules->validateAccountName(*name()); !result) return result;
    if (static_cast<std::int64_t>(lengthOf(accountDescription_)) > rules->maxAccountDescriptionLength())
        return zkpValidationFailure(6003);
    if (static_cast<std::int64_t>(lengthOf(accountNumber_)) > rules->maxAccountNumberLength())
        return zkpValidationFailure(6004);
    // Either a type or a detail type is enough to pass; the failure needs both to be kNone.
    if (accountType_ == kNone && accountSubType_ == kNone) return zkpValidationFailure(6005);
    // The duplicate check comes last, so an account that breaks a simpler rule never gets as far
    // as asking the accessor. Without an accessor the check is skipped and the account passes.
    if (const auto accessor = ZKPAccountDA::accessor(); accessor && accessor->isDuplicateAccountName(*this))
        return zkpValidationFailure(6006);
    return {};
}

// ---- Body, copy, archive, texts

void ZKPAccount::toV3Map(base::Dictionary& body) const {
    // The inherited fields go in first, and this class then adds its own to the same dictionary.
    ZKPListEntity::toV3Map(body);
    // The indexes are sent as table texts, so account type 0 goes out as "Bank" and not as a
    // number. An index outside its table has no text to send.
    const auto tableText = [](const OptionalString& text) { return zkpBodyValue(text); };
    setJSONKeyValuePairs(
        body,
        {{ZKP_V3_NAME, zkpBodyValue(name())},
         {ZKP_V3_SUB_ACCOUNT, base::Value(subAccount_)},
         {ZKP_V3_DESCRIPTION_TEXT, zkpBodyValue(accountDescription_)},
         {ZKP_V3_CLASSIFICATION, tableText(accountClassificationToString(classification_))},
         {ZKP_V3_ACCOUNT_TYPE, tableText(accountTypeToString(accountType_))},
         {ZKP_V3_ACCOUNT_SUB_TYPE, tableText(accountSubTypeToString(accountSubType_))},
         {ZKP_V3_ACCOUNT_NUMBER, zkpBodyValue(accountNumber_)},
         {ZKP_V3_CURRENT_BALANCE, zkpBodyValue(currentBalance_)},
         {ZKP_V3_CURRENT_BALANCE_WITH_SUB_ACCOUNTS, zkpBodyValue(currentBalanceWithSubAccts_)},
         {ZKP_V3_OPENING_BALANCE, zkpBodyValue(openingBalance_)},
         {ZKP_V3_OPENING_BALANCE_DATE,
          openingBalanceDate_ ? std::optional<base::Value>(v3DataServicesDayString(*openingBalanceDate_))
                              : std::nullopt}});
    // The parent is sent as a reference by id, not as a nested account. An empty id leaves the
    // reference out, whereas the currency code below is tested for presence alone.
    if (hasText(parentId_)) setJSONValue(body, base::Value(*parentId_), ZKP_V3_PARENT_REF_VALUE);
    if (currencyCode_) setJSONValue(body, base::Value(*currencyCode_), ZKP_V3_CURRENCY_REF_VALUE);
}

std::shared_ptr<base::Object> ZKPAccount::copy() const {
    // The cast is unchecked, so it relies on the inherited copy() creating an object of this
    // class.
    auto made = std::static_pointer_cast<ZKPAccount>(ZKPListEntity::copy());
    made->subAccount_ = subAccount_;
    // The id is copied but parent_ isn't assigned here; parent() on the copy can find the parent
    // again from the id.
    made->parentId_ = parentId_;
    made->accountDescription_ = accountDescription_;
    made->classification_ = classification_;
    made->accountType_ = accountType_;
    made->accountSubType_ = accountSubType_;
    made->accountNumber_ = accountNumber_;
    made->currentBalance_ = currentBalance_;
    made->currentBalanceWithSubAccts_ = currentBalanceWithSubAccts_;
    made->currencyCode_ = currencyCode_;
    return made;
}

void ZKPAccount::encodeWithCoder(base::Coder& coder) const {
    ZKPListEntity::encodeWithCoder(coder);
    coder.encodeBool(subAccount_, "subAccount");
    coder.encodeObject(zkpOptionalValue(parentId_), "parentId");
    // The scope has to exist before parentToEncode() is asked and must last through the
    // encodeObject() call below. Encoding the parent encodes its own parent in turn, and the scope
    // marks this account as part of the chain being written.
    const ZKPParentChainEncodingScope scope(*this);
    // Calling parent() rather than using parent_ means that archiving may read the parent through
    // the accessor first. When there is nothing to encode, an empty value is written under the
    // key.
    const auto held = ZKPParentChainEncodingScope::parentToEncode(parent());
    coder.encodeObject(held ? base::Value(held) : base::Value(), "parent");
    coder.encodeObject(zkpOptionalValue(accountDescription_), "accountDescription");
    // The numbers written are table positions, so archives stay readable only while the tables
    // keep their order.
    coder.encodeInt32(static_cast<std::int32_t>(classification_), "classification");
    coder.encodeInt32(static_cast<std::int32_t>(accountType_), "accountType");
    coder.encodeInt32(static_cast<std::int32_t>(accountSubType_), "accountSubType");
    coder.encodeObject(zkpOptionalValue(accountNumber_), "accountNumber");
    coder.encodeObject(zkpOptionalValue(currentBalance_), "currentBalance");
    coder.encodeObject(zkpOptionalValue(currentBalanceWithSubAccts_), "currentBalanceWithSubAccts");
    coder.encodeObject(zkpOptionalValue(currencyCode_), "currencyCode");
}

// Reads the keys that encodeWithCoder() writes; a key renamed on one side must be renamed on the
// other. A failure in the inherited part stops before any field of this class is touched.
bool ZKPAccount::initWithCoder(base::Coder& coder) {
    if (!ZKPListEntity::initWithCoder(coder)) return false;
    subAccount_ = coder.decodeBoolForKey("subAccount");
    parentId_ = zkpDecodeText(coder, "parentId");
    // The decoded parent becomes the held one, so parent() can answer without the accessor as long
    // as the parent id isn't blank.
    parent_ = coder.decodeObjectOfClass<ZKPAccount>("parent");
    accountDescription_ = zkpDecodeText(coder, "accountDescription");
    classification_ = coder.decodeInt32ForKey("classification");
    accountType_ = coder.decodeInt32ForKey("accountType");
    accountSubType_ = coder.decodeInt32ForKey("accountSubType");
    accountNumber_ = zkpDecodeText(coder, "accountNumber");
    currentBalance_ = zkpDecodeDecimal(coder, "currentBalance");
    currentBalanceWithSubAccts_ = zkpDecodeDecimal(coder, "currentBalanceWithSubAccts");
    currencyCode_ = zkpDecodeText(coder, "currencyCode");
    // Errors are checked once, after the fields have been assigned, so an object for which this
    // returns false may be partly filled and shouldn't be used.
    return !coder.error();
}

namespace {

// Shared by both descriptions, which differ in the inherited text passed as tail. The arguments
// must stay in the order of the placeholders, and level is cast to unsigned long to match %lu.
// Computing the level walks the parents, so describing an account, even for a log line, may read
// through the accessor.
std::string describe(const ZKPAccount& account, const std::string& tail) {
    return base::format(
        "#ZKPAccount: [isSubAccount=%@; parentId=%@; accountDescription=%@; classification=%@; "
        "accountType=%@; "
        "accountSubType=%@; accountNumber=%@; currentBalance=%@; currentBalanceWithSubAccts=%@; "
        "currencyCode=%@; "
        "level=%lu]:%@",
        zkpYesNo(account.isSubAccount()), account.parentId(), account.accountDescription(),
        ZKPAccount::accountClassificationToString(account.classification()),
        ZKPAccount::accountTypeToString(account.accountType()),
        ZKPAccount::accountSubTypeToString(account.accountSubType()), account.accountNumber(),
        zkpOptionalValue(account.currentBalance()), zkpOptionalValue(account.currentBalanceWithSubAccts()),
        account.currencyCode(), static_cast<unsigned long>(account.level()), tail);
}

}  // namespace

std::string ZKPAccount::description() const { return describe(*this, ZKPListEntity::description()); }

std::string ZKPAccount::debugDescription() const {
    return describe(*this, ZKPListEntity::debugDescription());
}
