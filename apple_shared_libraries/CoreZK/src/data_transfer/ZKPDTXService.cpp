/*
 * Builds the requests that list bank accounts and transactions, find matches, and accept, exclude
 * or undo transactions, and turns each reply into a result for the caller's block. A request
 * method prepares a decoding block, a URL and where needed a JSON body, then hands them to start,
 * which gives them to a new proxy. The decoder calls the caller's block with either the decoded
 * objects or a generic error. Accept bodies are assembled from the inside out: line details, then
 * the transaction to add or the matches, then one object per bank transaction.
 */
#include "data_transfer/ZKPDTXService.h"

#include "app/ZKPAppContext.h"
#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "data_transfer/ZKPDTXServiceConstants.h"
#include "data_transfer/ZKPDTXServiceFindMatchesTransactionRefResult.h"
#include "data_transfer/ZKPDTXTransactionActionResponseList.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPContact.h"
#include "model/accounting/ZKPDepartment.h"
#include "model/accounting/dtx/ZKPDTXAccount.h"
#include "model/accounting/dtx/ZKPDTXLinkedTransactionRef.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"
#include "model/accounting/dtx/ZKPDTXTransactionLineItem.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPPerformanceTimer.h"
#include "utilities/ZKPUtilities.h"

namespace {

using OptionalString = std::optional<std::string>;
using OptionalValue = std::optional<base::Value>;

// The one error code this code gives out, both for replies that cannot be decoded and from
// clientErrorFromResponse.
constexpr std::int64_t kGenericFailure = 8;

const base::Dictionary& jsonHeaders() {
    static const base::Dictionary headers{{"Content-Type", base::Value("application/json")}};
    return headers;
}

// A reply in a log line: its shape only, never its bank data.
std::string replyForLog(const base::Value& reply) { return ZKPUtilities::shapeDescription(reply); }

// Keeps a missing text missing instead of turning it into an empty string. The overload below
// serves the key constants and always yields a value; a plain std::string would convert equally
// well to both parameter types, so such a call does not compile.
OptionalValue text(const OptionalString& value) { return value ? OptionalValue(base::Value(*value)) : std::nullopt; }
OptionalValue text(std::string_view value) { return base::Value(std::string(value)); }

// Date with time, used for the bank transaction's own date; dayOf gives the date-only form, used
// for search bounds and for the date of the transaction to be added.
OptionalValue longDate(const std::optional<base::Date>& date) {
    return date ? OptionalValue(base::Value(ZKPNextGenService::iso8601DateStringFromDate(*date))) : std::nullopt;
}

OptionalValue dayOf(const std::optional<base::Date>& date) {
    return date ? OptionalValue(base::Value(ZKPNextGenService::dateOnlyStringFromDate(*date))) : std::nullopt;
}

// Lets callers pass an entity that may be null, such as a line without a category: the id is then
// missing, with no test needed at the call.
template <class T>
OptionalString internalIdOf(const std::shared_ptr<T>& entity) {
    return entity ? entity->internalId() : std::nullopt;
}

template <class T>
OptionalString v3TypeOf(const std::shared_ptr<T>& entity) {
    return entity ? OptionalString(entity->v3EntityType()) : std::nullopt;
}

// Wraps typed pointers as base objects so that one result value can carry them; the order of the
// list is kept.
base::Value objectList(const auto& objects) {
    base::Array list;
    list.reserve(objects.size());
    for (const auto& object : objects) list.push_back(base::Value(std::static_pointer_cast<base::Object>(object)));
    return base::Value(std::move(list));
}

// Ids go out as numbers here, so the text "123" becomes 123, whereas the accept bodies send the
// same id as text. Null entries are skipped.
base::Dictionary idList(const ZKPDTXService::Transactions& transactions) {
    base::Array ids;
    for (const auto& transaction : transactions)
        if (transaction) ids.push_back(base::Value(base::Value(transaction->entityId().value_or("")).integerValue()));
    return base::Dictionary{{std::string(ZKP_NG_DTX_VAV_TXN_IDS), base::Value(std::move(ids))}};
}

// The decoding step of accept, exclude and undo.
ZKPServiceProxy::LocalBlock actionDecoder(ZKPDTXService::Block block, std::string_view action) {
    // The action is copied into a string because the block runs when the reply arrives, when the
    // text behind the view may be gone.
    return [block = std::move(block), action = std::string(action)](const base::Value& reply) {
        // A reply that is not a dictionary gives no list either, so it ends in the same logged
        // error as a dictionary that cannot be read.
        const base::Dictionary* map = reply.asDictionary();
        auto list = map ? ZKPDTXTransactionActionResponseList::entityFromResponse(*map) : nullptr;
        if (list) {
            block(ZKPServiceResult::withData(base::Value(std::static_pointer_cast<base::Object>(list))));
            return;
        }
        ZKP_LOG_ERROR(base::format("Unable to deserialize transaction %@ response:\n%@", action, replyForLog(reply)));
        block(ZKPServiceResult::withError(ZKPError::errorWithCode(kGenericFailure)));
    };
}

}  // namespace

void ZKPDTXService::start(Block block, LocalBlock decode, const std::string& url,
                          const std::optional<base::Dictionary>& query, const std::optional<std::string>& payload,
                          const std::optional<base::Dictionary>& headers, double timeout) {
    // Each request has its own proxy, so the blocks of requests running side by side do not
    // replace one another. Both blocks are set before the transfer begins, so they are in place
    // for its reply.
    auto proxy = std::make_shared<ZKPDTXService>();
    proxy->setClientBlock(std::move(block));
    proxy->setLocalBlock(std::move(decode));
    proxy->doDataTransferFromURL(url, query, payload, headers, timeout);
}

// Read anew for each request, so a URL carries the realm that is current when the request is made.
std::string ZKPDTXService::serviceURL() {
    return base::format("%@/v1/company/%@", ZKPAppConfig::sharedInstance()->kexPassThroughURL(),
                        ZKPAppContext::sharedInstance()->currentRealmId());
}

// No reply is classed as an error by its content. A reply that reports a failure is therefore
// noticed only when the expected list or object cannot be read from it, and the decoders' first
// branch is not taken.
bool ZKPDTXService::isErrorResponse(const base::Value&) { return false; }

// The reply is not looked at: every failure gives the caller the same code, and the details are
// left to the log lines.
std::shared_ptr<ZKPError> ZKPDTXService::clientErrorFromResponse(const base::Value&) {
    return ZKPError::errorWithCode(kGenericFailure);
}

// These names serve as labels in log and timer texts; they are not put into a request. An unknown
// state gives an empty label.
std::string ZKPDTXService::stringForDTXTransactionState(std::uint64_t state) {
    switch (state) {
        case ZKPDTXTransaction::Unaccepted: return "Unaccepted";
        case ZKPDTXTransaction::Accepted: return "Accepted";
        case ZKPDTXTransaction::Excluded: return "Excluded";
        default: return "";
    }
}

// None means the reply has no such array, which the caller treats as a failure; an array that is
// present but empty comes back as an empty one and counts as success.
std::optional<base::Array> ZKPDTXService::getOnlineBankingAccountsJSONFromResponse(const base::Value& response) {
    const base::Dictionary* map = response.asDictionary();
    const base::Value* list = map ? map->find(ZKP_NG_DTX_VAV_ACCOUNTS) : nullptr;
    return list && list->isArray() ? std::optional<base::Array>(*list->asArray()) : std::nullopt;
}

std::optional<base::Array> ZKPDTXService::getDTXTransactionsJSONFromResponse(const base::Value& response) {
    const base::Dictionary* map = response.asDictionary();
    const base::Value* list = map ? map->find(ZKP_NG_DTX_VAV_TXNS) : nullptr;
    return list && list->isArray() ? std::optional<base::Array>(*list->asArray()) : std::nullopt;
}

// ---- Requests

void ZKPDTXService::getDTXAccountsUsingBlock(Block block) {
    // The decoder takes its own copy of the block, because the original is moved into start below.
    auto decode = [block](const base::Value& reply) {
        if (isErrorResponse(reply)) return block(ZKPServiceResult::withError(clientErrorFromResponse(reply)));
        const auto list = getOnlineBankingAccountsJSONFromResponse(reply);
        if (!list) {
            ZKP_LOG_ERROR(base::format("Unable to deserialize accounts array from response:\n%@", replyForLog(reply)));
            return block(ZKPServiceResult::withError(clientErrorFromResponse(reply)));
        }
        const auto accounts = getEntitiesOfClass<ZKPDTXAccount>(*list);
        // Separates "nothing there" from "nothing readable": an empty array succeeds with an empty
        // list, while an array of three entries of which none could be read is an error. As soon
        // as one entry has been read the list is passed on.
        if (accounts.empty() && !list->empty()) {
            ZKP_LOG_ERROR(
                base::format("Unable to deserialize accounts within array from response:\n%@", replyForLog(reply)));
            return block(ZKPServiceResult::withError(clientErrorFromResponse(reply)));
        }
        block(ZKPServiceResult::withData(objectList(accounts)));
    };
    start(std::move(block), std::move(decode), base::format("%@/olbaccounts?includePartners=true", serviceURL()),
          std::nullopt, std::nullopt, std::nullopt);
}

void ZKPDTXService::getUnacceptedDTXTransactionsUsingBlock(Block block) {
    // The URL names no review state; the state given here only labels the log and timer texts.
    getDTXTransactionsWithURL(base::format("%@/olbtransactions", serviceURL()), ZKPDTXTransaction::Unaccepted,
                              std::move(block));
}

void ZKPDTXService::getAcceptedDTXTransactionsForAccount(const ZKPDTXAccount& account, Block block) {
    // The review state, the account and the upper limit on the number of transactions all travel
    // in the URL, since start gets no separate query.
    getDTXTransactionsWithURL(base::format("%@/olbtransactions?reviewState=ACCEPTED&zkwAccountId=%@&count=%ld",
                                           serviceURL(), account.zkwAccountId(), kAcceptedTransactionsCount),
                              ZKPDTXTransaction::Accepted, std::move(block));
}

void ZKPDTXService::getDTXTransactionsWithURL(const std::string& url, std::uint64_t currentState, Block block) {
    // Started before the request, so the first lap covers building it, the transfer and the wait
    // for the reply, and the second covers the decoding. The decoder shares ownership, which keeps
    // the timer alive after this method returns.
    auto timer = ZKPPerformanceTimer::timer();
    timer->play();
    const std::string label = stringForDTXTransactionState(currentState);
    auto decode = [block, timer, label](const base::Value& reply) {
        timer->logLapWithDescription(base::format("Downloaded %@ transactions", label));
        if (isErrorResponse(reply)) {
            timer->logLapWithDescription(base::format("Parsed %@ transactions error response", label));
            return block(ZKPServiceResult::withError(clientErrorFromResponse(reply)));
        }
        const auto list = getDTXTransactionsJSONFromResponse(reply);
        if (!list) {
            ZKP_LOG_ERROR(base::format("Unable to deserialize %@ transactions array from response:\n%@", label,
                                       replyForLog(reply)));
            return block(ZKPServiceResult::withError(clientErrorFromResponse(reply)));
        }
        const auto transactions = getEntitiesOfClass<ZKPDTXTransaction>(*list);
        timer->logLapWithDescription(base::format("Parsed %@ transactions", label));
        // As for accounts, an empty array is a success, and a filled one from which no transaction
        // could be read is a failure.
        if (transactions.empty() && !list->empty()) {
            ZKP_LOG_ERROR(base::format("Unable to deserialize %@ transactions from response:\n%@", label,
                                       replyForLog(reply)));
            return block(ZKPServiceResult::withError(clientErrorFromResponse(reply)));
        }
        block(ZKPServiceResult::withData(objectList(transactions)));
    };
    start(std::move(block), std::move(decode), url, std::nullopt, std::nullopt, std::nullopt);
}

void ZKPDTXService::acceptZKTransactionWithDTXTransactions(const Transactions& transactions, Block block) {
    // The block is passed by copy here and moved in the next statement; the other way round the
    // decoder would get an emptied block. The body is built before the transfer starts, so later
    // changes to the transactions do not reach this request. Accepting alone sets a timeout of its
    // own.
    auto decode = actionDecoder(block, "accept");
    start(std::move(block), std::move(decode), base::format("%@/olbtransactions/accept", serviceURL()), std::nullopt,
          jsonStringForObj(base::Value(payloadForAcceptingTransactions(transactions))), jsonHeaders(), kAcceptTimeout);
}

void ZKPDTXService::excludeDTXTransactions(const Transactions& transactions, Block block) {
    auto decode = actionDecoder(block, "exclude");
    start(std::move(block), std::move(decode), base::format("%@/olbtransactions/exclude", serviceURL()), std::nullopt,
          jsonStringForObj(base::Value(payloadForExcludingTransactions(transactions))), jsonHeaders());
}

void ZKPDTXService::undoDTXTransactions(const Transactions& transactions, Block block) {
    // Same path as accepting and excluding, but the URL carries an operation parameter and the
    // body holds only ids.
    auto decode = actionDecoder(block, "undo");
    start(std::move(block), std::move(decode),
          base::format("%@/olbtransactions/undo?operation=readVavTxns", serviceURL()), std::nullopt,
          jsonStringForObj(base::Value(payloadForUndoingTransactions(transactions))), jsonHeaders());
}

void ZKPDTXService::findMatchesForDTXTransaction(const std::shared_ptr<ZKPDTXTransaction>& transaction,
                                                 const std::optional<base::Date>& lowDate,
                                                 const std::optional<base::Date>& highDate, bool excludeAR,
                                                 Block block) {
    // The decoder keeps the transaction alive until the reply comes, because the result is built
    // from the reply together with the transaction it was asked for. Without a transaction a reply
    // ends as an error.
    auto decode = [block, transaction](const base::Value& reply) {
        if (isErrorResponse(reply)) return block(ZKPServiceResult::withError(clientErrorFromResponse(reply)));
        auto result = transaction ? ZKPDTXServiceFindMatchesTransactionRefResult::
                                        findMatchesTransactionRefResultFromResponse(reply, *transaction)
                                  : nullptr;
        if (!result) {
            ZKP_LOG_ERROR(base::format("Unable to deserialize find matches transasactions dict from response:\n%@",
                                       replyForLog(reply)));
            return block(ZKPServiceResult::withError(clientErrorFromResponse(reply)));
        }
        block(ZKPServiceResult::withData(base::Value(std::static_pointer_cast<base::Object>(result))));
    };
    // The id becomes part of the path, while the date bounds and the AR switch go as query
    // parameters.
    const OptionalString id = transaction ? transaction->entityId() : std::nullopt;
    start(std::move(block), std::move(decode),
          base::format("%@/olbtransactions/%@/matchingtransactions", serviceURL(), id),
          queryParamsForFindingMatchesForDTXTransaction(lowDate, highDate, excludeAR), std::nullopt, jsonHeaders());
}

base::Dictionary ZKPDTXService::queryParamsForFindingMatchesForDTXTransaction(const std::optional<base::Date>& lowDate,
                                                                             const std::optional<base::Date>& highDate,
                                                                             bool excludeAR) {
    base::Dictionary query;
    // The bounds are whole days without a time, and a missing bound is passed on as missing. The
    // switch is sent in both cases, as one of two text constants and not as a JSON boolean.
    setJSONKeyValuePairs(query, {{ZKP_NG_DTX_LOW_DATE, dayOf(lowDate)},
                                 {ZKP_NG_DTX_HIGH_DATE, dayOf(highDate)},
                                 {ZKP_NG_DTX_EXCLUDE_AR, text(excludeAR ? ZKP_NG_DTX_TRUE : ZKP_NG_DTX_FALSE)}});
    return query;
}

// ---- Bodies

base::Dictionary ZKPDTXService::payloadForAcceptingTransactions(const Transactions& transactions) {
    base::Array objects;
    for (const auto& transaction : transactions) {
        if (!transaction) continue;
        std::optional<base::Dictionary> object;
        // The chosen action decides the shape of the entry. A transaction with any other action,
        // or a match with nothing to send, adds no entry, so the list can be shorter than the
        // input and may even be empty.
        switch (transaction->acceptAction()) {
            case ZKPDTXTransaction::Add: object = payloadForAddTransaction(*transaction); break;
            case ZKPDTXTransaction::Match: object = payloadForMatchTransaction(*transaction); break;
            case ZKPDTXTransaction::Transfer: object = payloadForTransferTransaction(*transaction); break;
            default: break;
        }
        if (object) objects.push_back(base::Value(std::move(*object)));
    }
    return base::Dictionary{{std::string(ZKP_NG_DTX_VAV_TXNS), base::Value(std::move(objects))}};
}

std::optional<base::Dictionary> ZKPDTXService::payloadForAddTransaction(const ZKPDTXTransaction& transaction) {
    const auto& payee = transaction.payee();
    // The inner object comes first because the outer one embeds it. The payee is identified by its
    // entityId here, whereas payees of single lines are identified by their internalId.
    const base::Dictionary addAs = payloadForAddAsZkwTxnWithPayeeEntityId(
        payee ? payee->entityId() : std::nullopt, v3TypeOf(payee), transaction.addZkwTxnLineItems(),
        transaction.memo(), internalIdOf(transaction.department()), transaction.isPayeeSplit());
    base::Dictionary object;
    // The amount is the open balance of the bank transaction; the amounts of the lines are in the
    // details of the inner object.
    setJSONKeyValuePairs(object, {{ZKP_NG_DTX_VAV_TXN_ID, text(transaction.entityId())},
                                  {ZKP_NG_DTX_VAV_TXN_DATE, longDate(transaction.txnDate())},
                                  {ZKP_NG_DTX_DESCRIPTION, base::Value(transaction.txnDescription())},
                                  {ZKP_NG_DTX_ACCEPT_TYPE, text(ZKP_NG_DTX_ACCEPT_TYPE_ADD)},
                                  {ZKP_NG_DTX_AMOUNT, base::Value(transaction.openBalance())},
                                  {ZKP_NG_DTX_ADD_AS_ZKW_TXN, base::Value(addAs)},
                                  {ZKP_NG_DTX_ZKW_ACCOUNT_ID, text(transaction.zkwAccountId())}});
    return object;
}

// Describes the transaction to be created for an added bank transaction. Where the payee goes
// depends on the split flag: without a split it stands on the transaction, with a split only on
// the lines. Memo and department are given once for the whole.
base::Dictionary ZKPDTXService::payloadForAddAsZkwTxnWithPayeeEntityId(const OptionalString& payeeEntityId,
                                                                       const OptionalString& payeeEntityClass,
                                                                       const Lines& lineItems, const OptionalString& memo,
                                                                       const OptionalString& departmentId,
                                                                       bool isDTXTxnPayeeSplit) {
    base::Dictionary addAs;
    const base::Array details =
        payloadForZKWTxnLineItems(lineItems, false, isDTXTxnPayeeSplit, payeeEntityId, payeeEntityClass);
    setJSONKeyValuePairs(addAs, {{ZKP_NG_DTX_DETAILS, base::Value(details)},
                                 {ZKP_NG_DTX_TXN_MEMO, text(memo)},
                                 {ZKP_NG_DTX_DEPARTMENT_ID, text(departmentId)}});
    // With a split payee no single name fits the whole transaction, so it is left to the details
    // built above.
    if (!isDTXTxnPayeeSplit)
        setJSONKeyValuePairs(addAs, {{ZKP_NG_DTX_NAME_ID, text(payeeEntityId)},
                                     {ZKP_NG_DTX_NAME_TYPE_FDM_NAME, text(payeeEntityClass)}});
    // The first line supplies the date for the whole transaction; without lines, with a null first
    // line or with no date on it, the key is not set.
    if (!lineItems.empty() && lineItems.front() && lineItems.front()->txnDate())
        setJSONKeyValuePairs(addAs, {{ZKP_NG_DTX_TXN_DATE, dayOf(lineItems.front()->txnDate())}});
    return addAs;
}

base::Array ZKPDTXService::payloadForZKWTxnLineItems(const Lines& lineItems, bool forMatch, bool isDTXTxnPayeeSplit,
                                                     const OptionalString& txnPayeeEntityId,
                                                     const OptionalString& txnPayeeEntityKlass) {
    // A split with a single line takes the payee of the transaction: one line gets the
    // transaction's payee id and type, while two lines each keep their own. Matches do not use
    // this, and their caller passes no payee at all.
    const bool override = !forMatch && isDTXTxnPayeeSplit && lineItems.size() == 1;
    base::Array details;
    details.reserve(lineItems.size());
    for (const auto& line : lineItems)
        details.push_back(base::Value(payloadForZKWTxnLineItemDetail(
            line, forMatch, isDTXTxnPayeeSplit, override ? txnPayeeEntityId : std::nullopt,
            override ? txnPayeeEntityKlass : std::nullopt)));
    return details;
}

// Describes one line of a transaction to be added. A payee given as override goes before the
// line's own, separately for id and type, so an override with an id but no type still takes the
// type from the line.
base::Dictionary ZKPDTXService::payloadForZKWTxnLineItemDetail(const std::shared_ptr<ZKPDTXTransactionLineItem>& line,
                                                               bool forMatch, bool isDTXTxnPayeeSplit,
                                                               const OptionalString& payeeEntityIdOverride,
                                                               const OptionalString& payeeEntityKlassOverride) {
    base::Dictionary detail;
    // A null line becomes an empty object, so the details have as many entries as there are lines.
    if (!line) return detail;
    // A missing amount stays missing, which keeps it apart from an amount of zero.
    setJSONKeyValuePairs(detail, {{ZKP_NG_DTX_CATEGORY_ID, text(internalIdOf(line->category()))},
                                  {ZKP_NG_DTX_AMOUNT, line->amount() ? OptionalValue(base::Value(*line->amount()))
                                                                     : std::nullopt},
                                  {ZKP_NG_DTX_CLASS_ID, text(internalIdOf(line->lineitemClass()))}});
    // The names are left out in one case of four: a match without a split, where
    // payloadForAddAsZkwTxnWithLineItems puts the first line's payee on the transaction instead.
    if (!forMatch || isDTXTxnPayeeSplit)
        setJSONKeyValuePairs(
            detail, {{ZKP_NG_DTX_NAME_ID, text(payeeEntityIdOverride ? payeeEntityIdOverride
                                                                     : internalIdOf(line->payee()))},
                     {ZKP_NG_DTX_NAME_TYPE_FDM_NAME,
                      text(payeeEntityKlassOverride ? payeeEntityKlassOverride : v3TypeOf(line->payee()))}});
    return detail;
}

// Describes a match: the chosen existing transactions, a new transaction for the amount they leave
// over, or both. None when there is neither, and payloadForAcceptingTransactions then leaves the
// bank transaction out.
std::optional<base::Dictionary> ZKPDTXService::payloadForMatchTransaction(const ZKPDTXTransaction& transaction) {
    const base::Array matched = payloadForMatchedTransactions(transaction.matchedTransactions());
    std::optional<base::Dictionary> remainder;
    // With two matches and a remainder of 0 only the matches are sent; with no match and a
    // remainder of 25 only the new transaction; with one match and a remainder of 5 both.
    if (!transaction.remainderAmount().isZero())
        remainder = payloadForAddAsZkwTxnWithLineItems(transaction.remainderZkwTxnLineItems(),
                                                       transaction.isPayeeSplit());
    if (matched.empty() && !remainder) return std::nullopt;
    base::Dictionary selected;
    setJSONKeyValuePairs(selected,
                         {{ZKP_NG_DTX_MATCHED_TXNS, matched.empty() ? std::nullopt : OptionalValue(base::Value(matched))},
                          {ZKP_NG_DTX_ADD_AS_ZKW_TXN, remainder ? OptionalValue(base::Value(*remainder)) : std::nullopt}});
    base::Dictionary object;
    setJSONKeyValuePairs(object, {{ZKP_NG_DTX_VAV_TXN_ID, text(transaction.entityId())},
                                  {ZKP_NG_DTX_VAV_TXN_DATE, longDate(transaction.txnDate())},
                                  {ZKP_NG_DTX_ACCEPT_TYPE, text(ZKP_NG_DTX_ACCEPT_TYPE_MATCH)},
                                  {ZKP_NG_DTX_ZKW_ACCOUNT_ID, text(transaction.zkwAccountId())},
                                  {ZKP_NG_DTX_SELECTED_MATCHES, base::Value(std::move(selected))}});
    return object;
}

// The counterpart of payloadForAddAsZkwTxnWithPayeeEntityId for the remainder of a match. Date,
// payee and department come from the first line and not from the bank transaction, so the lines
// are expected to agree on them; no memo is written.
base::Dictionary ZKPDTXService::payloadForAddAsZkwTxnWithLineItems(const Lines& lineItems, bool isDTXTxnPayeeSplit) {
    base::Dictionary addAs;
    setJSONKeyValuePairs(addAs, {{ZKP_NG_DTX_DETAILS, base::Value(payloadForZKWTxnLineItems(
                                                          lineItems, true, isDTXTxnPayeeSplit, std::nullopt,
                                                          std::nullopt))}});
    // Everything below reads the first line, so without one the object holds the details alone.
    if (lineItems.empty() || !lineItems.front()) return addAs;
    const auto& first = *lineItems.front();
    setJSONKeyValuePairs(addAs, {{ZKP_NG_DTX_TXN_DATE, dayOf(first.txnDate())}});
    // With a split the payees already stand on the lines, written by
    // payloadForZKWTxnLineItemDetail.
    if (!isDTXTxnPayeeSplit && first.payee())
        setJSONKeyValuePairs(addAs, {{ZKP_NG_DTX_NAME_ID, text(internalIdOf(first.payee()))},
                                     {ZKP_NG_DTX_NAME_TYPE_FDM_NAME, text(v3TypeOf(first.payee()))}});
    setJSONKeyValuePairs(addAs, {{ZKP_NG_DTX_DEPARTMENT_ID, text(internalIdOf(first.location()))}});
    return addAs;
}

base::Array ZKPDTXService::payloadForMatchedTransactions(const Refs& matched) {
    base::Array list;
    // Null references are skipped, so a list of nothing but nulls counts as no match in
    // payloadForMatchTransaction.
    for (const auto& ref : matched)
        if (ref) list.push_back(base::Value(payloadForMatchedTransactionRef(*ref)));
    return list;
}

// Identifies an existing transaction by id, sequence number and type, and adds the sync token held
// for it.
base::Dictionary ZKPDTXService::payloadForMatchedTransactionRef(const ZKPDTXLinkedTransactionRef& ref) {
    base::Dictionary object;
    setJSONKeyValuePairs(object, {{ZKP_NG_DTX_ZKW_TXN_ID, text(ref.entityId())},
                                  {ZKP_NG_DTX_ZKW_TXN_SEQ_ID, base::Value(static_cast<std::int64_t>(ref.sequenceNumber()))},
                                  {ZKP_NG_DTX_TXN_TYPE_ID, base::Value(ref.transactionType())},
                                  {ZKP_NG_DTX_TXN_SYNC_TOKEN, text(ref.syncToken())}});
    return object;
}

// Describes a transfer as an added transaction with a single detail that names only the other
// account. Unlike a match it always yields an object; the optional return type is the one its
// siblings in payloadForAcceptingTransactions share.
std::optional<base::Dictionary> ZKPDTXService::payloadForTransferTransaction(const ZKPDTXTransaction& transaction) {
    base::Dictionary category;
    setJSONKeyValuePairs(category, {{ZKP_NG_DTX_CATEGORY_ID, text(internalIdOf(transaction.transferAccount()))}});
    base::Dictionary addAs{{std::string(ZKP_NG_DTX_DETAILS), base::Value(base::Array{base::Value(std::move(category))})}};
    // An empty memo is left out here, while the add body passes on whatever memo there is.
    if (transaction.memo() && !transaction.memo()->empty())
        setJSONKeyValuePairs(addAs, {{ZKP_NG_DTX_TXN_MEMO, text(transaction.memo())}});
    base::Dictionary object;
    setJSONKeyValuePairs(object, {{ZKP_NG_DTX_VAV_TXN_ID, text(transaction.entityId())},
                                  {ZKP_NG_DTX_VAV_TXN_DATE, longDate(transaction.txnDate())},
                                  {ZKP_NG_DTX_DESCRIPTION, base::Value(transaction.txnDescription())},
                                  {ZKP_NG_DTX_AMOUNT, base::Value(transaction.openBalance())},
                                  {ZKP_NG_DTX_ACCEPT_TYPE, text(ZKP_NG_DTX_ACCEPT_TYPE_TRANSFER)},
                                  {ZKP_NG_DTX_ADD_AS_ZKW_TXN, base::Value(std::move(addAs))},
                                  {ZKP_NG_DTX_ZKW_ACCOUNT_ID, text(transaction.zkwAccountId())}});
    return object;
}

base::Dictionary ZKPDTXService::payloadForExcludingTransactions(const Transactions& transactions) {
    // Excluding and undoing need only the ids; the two actions differ in their URLs.
    return idList(transactions);
}

base::Dictionary ZKPDTXService::payloadForUndoingTransactions(const Transactions& transactions) {
    return idList(transactions);
}
