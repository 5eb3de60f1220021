/*
 * Runs one e-mailing through ZKPDataManager: emailTransaction() records the delegate, entity type
 * and transaction and passes the object itself as receiver, and the data manager's callbacks then
 * use those fields to answer. A second call on the same object overwrites them, so use one object
 * per pending e-mailing.
 */
#include "utilities/ZKPTransactionEmailer.h"

#include "base/ClassBuilder.h"
#include "data_provider/ZKPDataManager.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "error_handling/ZKPError.h"
#include "model/accounting/ZKPTransaction.h"

namespace {
const base::Class& kClass = base::ClassBuilder<ZKPTransactionEmailer>::lazy("ZKPTransactionEmailer", [](auto&) {});
}  // namespace

void ZKPTransactionEmailer::emailTransaction(const std::shared_ptr<ZKPTransaction>& transaction,
                                             const std::string& subject, const std::string& message,
                                             std::weak_ptr<ZKPTransactionEmailerDelegate> delegate) {
    (void)kClass;
    // The three fields are set before the request, since its callbacks read them.
    delegate_ = std::move(delegate);
    entityType_ = transaction ? transaction->getType() : std::string();
    originalTransaction_ = transaction;
    ZKPDataManager::sharedInstance()->emailTransaction(transaction, subject, message, shared_from_this());
}

void ZKPTransactionEmailer::dataTransferFailed(const std::optional<base::Error>& error, bool wasCancelled) {
    if (auto delegate = delegate_.lock()) delegate->transactionEmailingFailed(error, wasCancelled);
}

void ZKPTransactionEmailer::dataTransferComplete() {
    // Stays null without a provider or an original transaction, and when the read fails; success
    // is still reported, since the sending itself is complete.
    std::shared_ptr<ZKPTransaction> reread;
    auto provider = ZKPFinancialDataProvider::sharedInstance();
    if (provider && originalTransaction_) {
        // A transaction no longer in the cache (not found) also answers null, so that the caller is
        // always told.
        auto read = provider->getTransactionDetail(originalTransaction_->internalId(), entityType_);
        if (read) reread = *read;
    }
    if (auto delegate = delegate_.lock()) delegate->transactionEmailingSucceeded(reread);
}
