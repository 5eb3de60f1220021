/*
 * Reads a whole accept, exclude or undo reply into lists of succeeded and failed results, plus the
 * updated transactions if sent, and prints them. The results are built one by one by
 * ZKPDTXTransactionActionResponse. Whether an object is returned depends on the result arrays
 * alone; trouble with the updated transactions is logged and does not fail the read.
 */
#include "data_transfer/ZKPDTXTransactionActionResponseList.h"

#include "base/Format.h"
#include "data_transfer/ZKPDTXService.h"
#include "data_transfer/ZKPDTXServiceConstants.h"
#include "data_transfer/ZKPDTXTransactionActionResponse.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

using Responses = ZKPDTXTransactionActionResponseList::Responses;

// Elements that are not objects are skipped, so the result can be shorter than the array. The
// entries are never null, since entityFromResponse makes an object for each map.
Responses responsesOf(const base::Array& list) {
    Responses responses;
    responses.reserve(list.size());
    for (const base::Value& element : list)
        if (const base::Dictionary* map = element.asDictionary())
            responses.push_back(ZKPDTXTransactionActionResponse::entityFromResponse(*map));
    return responses;
}

// An absent list prints as "(null)" and an empty one as "()", which keeps the two apart in a log.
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

std::shared_ptr<ZKPDTXTransactionActionResponseList>
ZKPDTXTransactionActionResponseList::entityFromResponse(const base::Dictionary& response) {
    const base::Value* success = response.find(ZKP_NG_DTX_SUCCESS);
    const base::Value* failure = response.find(ZKP_NG_DTX_FAILURE);
    std::shared_ptr<ZKPDTXTransactionActionResponseList> list;
    // One array is enough, and an empty one counts. With "success": [] and no "failure",
    // successes_ is an empty list and failures_ stays none.
    if ((success && success->isArray()) || (failure && failure->isArray())) {
        list = std::make_shared<ZKPDTXTransactionActionResponseList>();
        if (success && success->isArray()) list->successes_ = responsesOf(*success->asArray());
        if (failure && failure->isArray()) list->failures_ = responsesOf(*failure->asArray());
    }
    // The reply is quoted by its shape only: it carries bank data.
    if (const base::Value* transactions = response.find(ZKP_NG_DTX_VAV_TXNS)) {
        if (const base::Array* array = transactions->asArray()) {
            auto read = ZKPDTXService::getEntitiesOfClass<ZKPDTXTransaction>(*array);
            // An empty array is a valid answer and is not logged. Three elements of which none
            // could be read are logged, while three of which one could be read are not.
            if (read.empty() && !array->empty())
                ZKP_LOG_ERROR(base::format("Unable to deserialize updated transactions from response:\n%@",
                                           ZKPUtilities::shapeDescription(base::Value(response))));
            // An empty list is stored too, so none here means that no array of transactions was
            // sent.
            if (list) list->updatedUnacceptedTransactions_ = std::move(read);
        } else {
            ZKP_LOG_ERROR(base::format("Unable to deserialize updated transactions array from response:\n%@",
                                       ZKPUtilities::shapeDescription(base::Value(response))));
        }
    }
    return list;
}

std::string ZKPDTXTransactionActionResponseList::describe(bool debug) const {
    return base::format(
        "#ZKPDTXTransactionActionResponseList: [successes=%@; failures=%@; updatedUnacceptedTransactions=%@]",
        listText(successes_, debug), listText(failures_, debug), listText(updatedUnacceptedTransactions_, debug));
}

std::string ZKPDTXTransactionActionResponseList::description() const { return describe(false); }
std::string ZKPDTXTransactionActionResponseList::debugDescription() const { return describe(true); }
