#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Value.h"
#include "data_transfer/ZKPNextGenService.h"

class ZKPAccount;
class ZKPContact;
class ZKPDTXAccount;
class ZKPDTXLinkedTransactionRef;
class ZKPDTXTransaction;
class ZKPDTXTransactionLineItem;

// The client of the bank-feed service: the online-banking accounts, the transactions for review and those
// accepted in one account, accepting (add, match, transfer), excluding and undoing transactions, and the
// candidate ledger transactions of one bank transaction. Each call is a one-shot proxy whose block runs
// once on the main queue.
class ZKPDTXService : public ZKPNextGenService {
public:
    using Block = ZKPServiceProxy::ClientBlock;
    using Transactions = std::vector<std::shared_ptr<ZKPDTXTransaction>>;
    using Lines = std::vector<std::shared_ptr<ZKPDTXTransactionLineItem>>;
    using Refs = std::vector<std::shared_ptr<ZKPDTXLinkedTransactionRef>>;

    // The accept request may make the service create ledger transactions.
    static constexpr double kAcceptTimeout = 40.0;
    static constexpr std::int64_t kAcceptedTransactionsCount = 300;

    // "data": a list of ZKPDTXAccount.
    static void getDTXAccountsUsingBlock(Block block);
    // "data": a list of ZKPDTXTransaction.
    static void getUnacceptedDTXTransactionsUsingBlock(Block block);
    static void getAcceptedDTXTransactionsForAccount(const ZKPDTXAccount& account, Block block);
    static void getDTXTransactionsWithURL(const std::string& url, std::uint64_t currentState, Block block);
    // "data": a ZKPDTXTransactionActionResponseList.
    static void acceptZKTransactionWithDTXTransactions(const Transactions& transactions, Block block);
    static void excludeDTXTransactions(const Transactions& transactions, Block block);
    static void undoDTXTransactions(const Transactions& transactions, Block block);
    // "data": a ZKPDTXServiceFindMatchesTransactionRefResult.
    static void findMatchesForDTXTransaction(const std::shared_ptr<ZKPDTXTransaction>& transaction,
                                             const std::optional<base::Date>& lowDate,
                                             const std::optional<base::Date>& highDate, bool excludeAR, Block block);

    // "<pass-through URL>/v1/company/<realm id>".
    static std::string serviceURL();
    static bool isErrorResponse(const base::Value& response);
    // The generic bank-feed failure (8).
    static std::shared_ptr<ZKPError> clientErrorFromResponse(const base::Value& response);
    static std::string stringForDTXTransactionState(std::uint64_t state);
    static std::optional<base::Array> getOnlineBankingAccountsJSONFromResponse(const base::Value& response);
    static std::optional<base::Array> getDTXTransactionsJSONFromResponse(const base::Value& response);
    static base::Dictionary queryParamsForFindingMatchesForDTXTransaction(const std::optional<base::Date>& lowDate,
                                                                         const std::optional<base::Date>& highDate,
                                                                         bool excludeAR);

    // ---- Bodies
    static base::Dictionary payloadForAcceptingTransactions(const Transactions& transactions);
    static std::optional<base::Dictionary> payloadForAddTransaction(const ZKPDTXTransaction& transaction);
    static std::optional<base::Dictionary> payloadForMatchTransaction(const ZKPDTXTransaction& transaction);
    static std::optional<base::Dictionary> payloadForTransferTransaction(const ZKPDTXTransaction& transaction);
    static base::Dictionary payloadForAddAsZkwTxnWithPayeeEntityId(
        const std::optional<std::string>& payeeEntityId, const std::optional<std::string>& payeeEntityClass,
        const Lines& lineItems, const std::optional<std::string>& memo,
        const std::optional<std::string>& departmentId, bool isDTXTxnPayeeSplit);
    static base::Dictionary payloadForAddAsZkwTxnWithLineItems(const Lines& lineItems, bool isDTXTxnPayeeSplit);
    static base::Array payloadForMatchedTransactions(const Refs& matched);
    static base::Dictionary payloadForMatchedTransactionRef(const ZKPDTXLinkedTransactionRef& ref);
    static base::Array payloadForZKWTxnLineItems(const Lines& lineItems, bool forMatch, bool isDTXTxnPayeeSplit,
                                                 const std::optional<std::string>& txnPayeeEntityId,
                                                 const std::optional<std::string>& txnPayeeEntityKlass);
    static base::Dictionary payloadForZKWTxnLineItemDetail(const std::shared_ptr<ZKPDTXTransactionLineItem>& line,
                                                           bool forMatch, bool isDTXTxnPayeeSplit,
                                                           const std::optional<std::string>& payeeEntityIdOverride,
                                                           const std::optional<std::string>& payeeEntityKlassOverride);
    static base::Dictionary payloadForExcludingTransactions(const Transactions& transactions);
    static base::Dictionary payloadForUndoingTransactions(const Transactions& transactions);

    std::string className() const override { return "ZKPDTXService"; }

private:
    // Starts one request: the caller's block and the decoding step on a new proxy.
    static void start(Block block, LocalBlock decode, const std::string& url,
                      const std::optional<base::Dictionary>& query, const std::optional<std::string>& payload,
                      const std::optional<base::Dictionary>& headers, double timeout = -1.0);
};
