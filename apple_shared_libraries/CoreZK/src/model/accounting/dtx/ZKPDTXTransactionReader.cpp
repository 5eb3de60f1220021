/*
 * Fills a transaction from one JSON record of the service and converts category sources to text
 * and back. The order in entityFromNextGenMap matters: amounts come first, then the suggested
 * posting with its lines, payee and memo, and after them the steps that read these back, such as
 * the transfer account. Matches and the accept action follow, where the accepted list overrides
 * the earlier suggestion, and recalculate closes the pass. Absent or unknown values mostly fall to
 * defaults instead of stopping the read.
 */
#include "base/Format.h"
#include "base/Strings.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPPreferencesDA.h"
#include "data_transfer/ZKPDTXServiceConstants.h"
#include "data_transfer/ZKPNextGenService.h"
#include "framework_extensions/DecimalNumber+ZKPExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/dtx/ZKPDTXJSONValues.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"
#include "utilities/ZKPLogger.h"

namespace {

using ZKPDTXJSONValues::amountOf;
using ZKPDTXJSONValues::idOf;
using ZKPDTXJSONValues::textOf;

// An identifier: a text as it is, a number as its text (the service sends some ids as numbers).

// A number, or the leading digits of a text; 0 when absent.
std::int64_t integerOf(const base::Dictionary& map, std::string_view key) {
    const base::Value* value = map.find(key);
    return value ? value->integerValue() : 0;
}

// The pointer is borrowed from the map and must not outlive it. Null stands for an absent key as
// well as for a value of another kind, so callers treat both alike.
const base::Dictionary* dictionaryOf(const base::Dictionary& map, std::string_view key) {
    const base::Value* value = map.find(key);
    return value ? value->asDictionary() : nullptr;
}

const base::Array* arrayOf(const base::Dictionary& map, std::string_view key) {
    const base::Value* value = map.find(key);
    return value ? value->asArray() : nullptr;
}

std::shared_ptr<ZKPCompanyPreferences> companyPreferences() {
    const auto accessor = ZKPDataAccessor::accessor<ZKPPreferencesDA>();
    return accessor ? accessor->companyPreferences() : nullptr;
}

ZKPDTXTransaction::Refs referencesOf(const base::Array& list) {
    ZKPDTXTransaction::Refs refs;
    for (auto& ref : ZKPNextGenService::getEntitiesOfClass<ZKPDTXLinkedTransactionRef>(list))
        refs.push_back(std::move(ref));
    return refs;
}

}  // namespace

void ZKPDTXTransaction::entityFromNextGenMap(const base::Dictionary& map) {
    setEntityId(idOf(map, ZKP_NG_DTX_VAV_TXN_ID));

    // A missing amount counts as zero. The absolute amount comes from the signed one: -12.50 gives
    // 12.50, and 12.50 stays as it is.
    const base::Decimal amount = amountOf(map, ZKP_NG_DTX_AMOUNT).value_or(base::Decimal());
    setAmount(amount);
    setAbsAmount(amount < base::Decimal() ? amount.negated() : amount);
    // Before the lines, so that a single line takes the absolute open balance.
    setOpenBalance(amountOf(map, ZKP_NG_DTX_OPEN_BALANCE).value_or(base::Decimal()));

    const auto txnDateText = textOf(map, ZKP_NG_DTX_VAV_TXN_DATE);
    const auto txnDate = ZKPNextGenService::dateOnlyDateFromDateString(txnDateText);
    // Logs only a text that did not parse; an absent date is no error. Either way the day becomes
    // none.
    if (txnDateText && !txnDate) logInvalidDateInField(ZKP_NG_DTX_VAV_TXN_DATE);
    setTxnDate(txnDate);

    setTxnDescription(textOf(map, ZKP_NG_DTX_DESCRIPTION));
    setOrigDescription(textOf(map, ZKP_NG_DTX_ORIG_DESCRIPTION));
    setTxnDetail(textOf(map, ZKP_NG_DTX_FI_MEMO));
    const auto accountId = idOf(map, ZKP_NG_DTX_ZKW_ACCOUNT_ID);
    setZkwAccountId(accountId);
    const auto accounts = ZKPAccountDA::accessor();
    setZkwAccount(accounts ? accounts->getAccountById(accountId) : nullptr);

    // Without the key the source keeps its former value, while a present but unknown text sets
    // Uncategorized.
    if (map.find(ZKP_NG_DTX_CATEGORY_SOURCE))
        setCategorySource(categorySourceFromString(textOf(map, ZKP_NG_DTX_CATEGORY_SOURCE).value_or(std::string())));

    if (const base::Dictionary* addAs = dictionaryOf(map, ZKP_NG_DTX_ADD_AS_ZKW_TXN)) {
        setSuggestedTransactionType(integerOf(*addAs, ZKP_NG_DTX_TXN_TYPE_ID));
        if (const base::Array* details = arrayOf(*addAs, ZKP_NG_DTX_DETAILS)) {
            Lines lines;
            for (auto& line : ZKPNextGenService::getEntitiesOfClass<ZKPDTXTransactionLineItem>(*details))
                lines.push_back(std::move(line));
            addZkwTxnLineItemsFromArray(lines);
        }
        // A suggested category and class are taken from the line only when there is exactly one.
        // With two or more lines no single one speaks for the whole transaction, so this step sets
        // neither.
        if (addZkwTxnLineItems().size() == 1 && addZkwTxnLineItems().front()) {
            const auto& line = *addZkwTxnLineItems().front();
            if (line.category()) updateSuggestedCategoryWithId(line.category()->internalId());
            if (line.lineitemClass()) updateSuggestedTxnClassWithId(line.lineitemClass()->internalId());
        }
        const auto payeeId = idOf(*addAs, ZKP_NG_DTX_NAME_ID);
        setSuggestedPayeeId(payeeId);
        // The suggestion is resolved first and then also becomes the chosen payee, which the
        // deposit split lines receive as well. Without a payee id the chosen payee is not touched
        // here.
        if (payeeId) {
            const auto nameType = textOf(*addAs, ZKP_NG_DTX_NAME_TYPE_FDM_NAME);
            setSuggestedPayeeFdmName(nameType);
            updateSuggestedPayeeWithId(payeeId, nameType.value_or(std::string()));
            setPayee(suggestedPayee());
            updatePayeeInfoForDepositSplitLinesWithPayee(suggestedPayee());
        }
        if (const auto departmentId = idOf(*addAs, ZKP_NG_DTX_DEPARTMENT_ID)) {
            updateSuggestedDepartmentWithId(departmentId);
            setDepartment(suggestedDepartment());
        }
        setMemo(textOf(*addAs, ZKP_NG_DTX_TXN_MEMO));
    }

    // Fills in only a missing memo, so one sent by the service wins. This has to follow the block
    // above, which sets the memo.
    const auto preferences = companyPreferences();
    if (!memo() && preferences && preferences->shouldCopyDTXTransactionDescriptionToMemo())
        setMemo(getMemoFromTxnDescription(origDescription(), txnDetail()));

    // A suggested transfer with one categorized line uses that category as its other account. In
    // the remaining cases, transfers with several lines included, the company's uncategorized
    // asset account is the default, or none without preferences.
    const auto& lines = addZkwTxnLineItems();
    if (suggestedTransactionType() == kTransferTransactionType && lines.size() == 1 && lines.front() &&
        lines.front()->category())
        setTransferAccount(lines.front()->category());
    else
        setTransferAccount(preferences ? preferences->uncategorizedAssetAccount() : nullptr);

    if (const base::Dictionary* suggested = dictionaryOf(map, ZKP_NG_DTX_SUGGESTED_MATCHES)) {
        setBestSuggestedTransactionMatchId(idOf(*suggested, ZKP_NG_DTX_BEST_MATCH_ID));
        setBestSuggestedTransactionMatchSequence(integerOf(*suggested, ZKP_NG_DTX_BEST_MATCH_SEQUENCE));
        if (const base::Array* candidates = arrayOf(*suggested, ZKP_NG_DTX_MATCHED_TXNS)) {
            setSuggestedTransactionMatches(referencesOf(*candidates));
            // The best candidate becomes the sole matched transaction for now; an accepted list
            // further down replaces it.
            if (auto best = bestSuggestedTransactionMatch()) setMatchedTransactions({std::move(best)});
        }
    }

    // Add is set beforehand, so it also holds for an absent accept type and for an unknown one,
    // which is only logged.
    setAcceptAction(Add);
    if (const base::Value* acceptType = map.find(ZKP_NG_DTX_ACCEPT_TYPE)) {
        const std::string* text = acceptType->asString();
        if (text && *text == ZKP_NG_DTX_ACCEPT_TYPE_MATCH)
            setAcceptAction(Match);
        else if (text && *text == ZKP_NG_DTX_ACCEPT_TYPE_TRANSFER)
            setAcceptAction(Transfer);
        else if (!text || *text != ZKP_NG_DTX_ACCEPT_TYPE_ADD)
            ZKP_LOG_WARNING(base::format("Unknown acceptType %@", *acceptType));
    }

    // The accepted list decides the action anew, whatever the accept type said: one reference
    // matched by hand is enough for Match, otherwise it is Add. Two accepted references of which
    // the second is manual give Match.
    if (const base::Array* accepted = arrayOf(map, ZKP_NG_DTX_MATCHED_ZKW_TXNS)) {
        setMatchedTransactions(referencesOf(*accepted));
        bool manualMatch = false;
        for (const base::Value& element : *accepted)
            if (const base::Dictionary* ref = element.asDictionary())
                manualMatch = manualMatch || textOf(*ref, ZKP_NG_DTX_MATCH_MODE) == ZKP_NG_DTX_MATCH_MODE_MANUAL_MATCH;
        setAcceptAction(manualMatch ? Match : Add);
    }

    // Works like the accept action: the default comes first, and an unknown text leaves it
    // standing with a warning.
    setSuggestionConfidence(NoInfo);
    if (const base::Value* confidence = map.find(ZKP_NG_DTX_SUGGESTION_CONFIDENCE_TYPE)) {
        const std::string* text = confidence->asString();
        if (text && *text == ZKP_NG_DTX_SUGGESTION_CONFIDENCE_TYPE_NEEDS_REVIEW)
            setSuggestionConfidence(NeedsReview);
        else if (text && *text == ZKP_NG_DTX_SUGGESTION_CONFIDENCE_TYPE_READY_TO_GO)
            setSuggestionConfidence(ReadyToGo);
        else if (!text || *text != ZKP_NG_DTX_SUGGESTION_CONFIDENCE_TYPE_NO_INFO)
            ZKP_LOG_WARNING(base::format("Unknown suggestionConfidenceType %@", *confidence));
    }

    // Has to stay last, after the fields set above have their final values.
    recalculate();
}

// Joins the two texts unless one is blank or they differ only in case. "Coffee" with "Card 12"
// gives "Coffee Card 12", "Coffee" with "COFFEE" gives "Coffee", and a blank description gives the
// detail alone. Two blank texts give "", not none.
std::string ZKPDTXTransaction::getMemoFromTxnDescription(const OptionalString& description,
                                                        const OptionalString& detail) {
    const bool hasDetail = detail && !isBlank(*detail);
    if (!description || isBlank(*description)) return hasDetail ? *detail : std::string();
    if (hasDetail && !base::equalsCaseInsensitive(*description, *detail)) return *description + " " + *detail;
    return *description;
}

// The comparison is case-sensitive, and a text outside the four becomes Uncategorized.
// stringFromCategorySource is the reverse, so a new source has to be added to both.
std::int64_t ZKPDTXTransaction::categorySourceFromString(std::string_view text) {
    if (text == ZKP_NG_DTX_RULE) return Rule;
    if (text == ZKP_NG_DTX_AUTORECALL) return Autorecall;
    if (text == ZKP_NG_DTX_PAYEE_MATCH) return PayeeMatch;
    if (text == ZKP_NG_DTX_CATEGORIZATION_ENGINE) return CategorizationEngine;
    return Uncategorized;
}

std::string ZKPDTXTransaction::stringFromCategorySource(std::int64_t source) {
    switch (source) {
        case CategorizationEngine: return std::string(ZKP_NG_DTX_CATEGORIZATION_ENGINE);
        case PayeeMatch: return std::string(ZKP_NG_DTX_PAYEE_MATCH);
        case Autorecall: return std::string(ZKP_NG_DTX_AUTORECALL);
        case Rule: return std::string(ZKP_NG_DTX_RULE);
        default: return std::string(ZKP_NG_DTX_UNCATEGORIZED);
    }
}
