/*
 * Turns the JSON result of one bank transaction into an object and prints it. entityFromResponse
 * reads the members independently, so one of the wrong kind does not stop the others from being
 * read. An error code in the reply also leads to a ZKWV4Error, and the presence of that error
 * decides which of two forms describe prints.
 */
#include "data_transfer/ZKPDTXTransactionActionResponse.h"

#include "base/Format.h"
#include "data_transfer/ZKPDTXService.h"
#include "data_transfer/ZKPDTXServiceConstants.h"
#include "data_transfer/ZKWV4Error.h"
#include "model/accounting/ZKPAccountRef.h"
#include "model/accounting/dtx/ZKPDTXJSONValues.h"
#include "model/accounting/dtx/ZKPDTXLinkedTransactionRef.h"

namespace {

// A text as it is; a number as its text.
using ZKPDTXJSONValues::idOf;

// None means that the reply had no array under the key. An array that is present gives a list even
// if it is empty, so "not sent" and "sent with nothing in it" stay apart.
std::optional<ZKPDTXTransactionActionResponse::Refs> refsOf(const base::Dictionary& map, std::string_view key) {
    const base::Value* value = map.find(key);
    if (!value || !value->isArray()) return std::nullopt;
    return ZKPDTXService::getEntitiesOfClass<ZKPDTXLinkedTransactionRef>(*value->asArray());
}

// Prints an absent list and a null item both as "(null)", and an empty list as "()". T must offer
// description() and debugDescription(), and the flag picks between them for each item.
template <class T>
std::string listText(const std::optional<std::vector<std::shared_ptr<T>>>& list, bool debug) {
    if (!list) return "(null)";
    std::string text = "(";
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (i) text += ", ";
        const auto& item = (*list)[i];
        text += item ? (debug ? item->debugDescription() : item->description()) : std::string("(null)");
    }
    return text + ")";
}

}  // namespace

std::shared_ptr<ZKPDTXTransactionActionResponse>
ZKPDTXTransactionActionResponse::entityFromResponse(const base::Dictionary& response) {
    auto made = std::make_shared<ZKPDTXTransactionActionResponse>();
    made->vavTxnId_ = idOf(response, ZKP_NG_DTX_VAV_TXN_ID);
    made->addedZkTxns_ = refsOf(response, ZKP_NG_DTX_ADDED_ZKW_TXNS);
    made->matchedZkTxns_ = refsOf(response, ZKP_NG_DTX_MATCHED_ZKW_TXNS);
    made->deletedZkTxns_ = refsOf(response, ZKP_NG_DTX_DELETED_ZKW_TXNS);
    made->unmatchedZkTxns_ = refsOf(response, ZKP_NG_DTX_UNMATCHED_ZKW_TXNS);
    // zkAccount_ stays null unless the member is an object, so callers must test it before use.
    if (const base::Value* account = response.find(ZKP_NG_DTX_ZKW_ACCOUNT); account && account->isDictionary()) {
        made->zkAccount_ = std::make_shared<ZKPAccountRef>();
        made->zkAccount_->entityFromNextGenMap(*account->asDictionary());
    }
    if (const base::Value* others = response.find(ZKP_NG_DTX_OTHER_ZKW_ACCOUNT); others && others->isArray())
        made->otherZkAccounts_ = ZKPDTXService::getEntitiesOfClass<ZKPAccountRef>(*others->asArray());
    made->errorCode_ = idOf(response, ZKP_NG_ERROR_CODE);
    made->errorMsg_ = idOf(response, ZKP_NG_ERROR_MSG);
    // The error hangs on the code alone. A message without a code is kept in errorMsg_ but leaves
    // error_ null, and the object then prints in the long form.
    if (made->errorCode_) made->error_ = ZKWV4Error::errorWithErrorCode(*made->errorCode_, made->errorMsg_);
    return made;
}

// Shared by both public descriptions; the flag is handed down to the account and to the list
// items, so nested objects print at the same level of detail.
std::string ZKPDTXTransactionActionResponse::describe(bool debug) const {
    const std::string account =
        zkAccount_ ? (debug ? zkAccount_->debugDescription() : zkAccount_->description()) : std::string("(null)");
    // With an error the transaction lists and the other accounts are left out of the text, even if
    // the reply filled them.
    if (error_)
        return base::format(
            "#ZKPDTXTransactionActionResponse: [vavTxnId=%@; zkAccount=%@; error=%@; errorCode=%@; errorMsg=%@]",
            vavTxnId_, account, error_->description(), errorCode_, errorMsg_);
    return base::format("#ZKPDTXTransactionActionResponse: [vavTxnId=%@; addedZkTxns=%@; matchedZkTxns=%@; "
                        "deletedZkTxns=%@; unmatchedZkTxns=%@; zkAccount=%@; otherZkAccounts=%@]",
                        vavTxnId_, listText(addedZkTxns_, debug), listText(matchedZkTxns_, debug),
                        listText(deletedZkTxns_, debug), listText(unmatchedZkTxns_, debug), account,
                        listText(otherZkAccounts_, debug));
}

std::string ZKPDTXTransactionActionResponse::description() const { return describe(false); }
std::string ZKPDTXTransactionActionResponse::debugDescription() const { return describe(true); }
