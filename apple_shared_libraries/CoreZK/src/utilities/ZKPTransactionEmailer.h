#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Error.h"
#include "base/Object.h"
#include "data_provider/ZKPDataManagerDelegate.h"

class ZKPTransaction;

// The caller of an e-mailing; told once, on the main queue.
class ZKPTransactionEmailerDelegate {
public:
    virtual ~ZKPTransactionEmailerDelegate() = default;
    // The sent transaction as re-read from the cache; null when it could not be read.
    virtual void transactionEmailingSucceeded(const std::shared_ptr<ZKPTransaction>& transaction) = 0;
    virtual void transactionEmailingFailed(const std::optional<base::Error>& error, bool wasCancelled) = 0;
};

// Sends one transaction by e-mail through the data manager and, once sent, hands the caller the freshly
// re-read transaction. The caller holds the e-mailer until it is called back; the delegate is held weakly.
class ZKPTransactionEmailer : public base::Object,
                              public ZKPDataManagerDelegate,
                              public std::enable_shared_from_this<ZKPTransactionEmailer> {
public:
    std::string className() const override { return "ZKPTransactionEmailer"; }

    void emailTransaction(const std::shared_ptr<ZKPTransaction>& transaction, const std::string& subject,
                          const std::string& message, std::weak_ptr<ZKPTransactionEmailerDelegate> delegate);

    const std::string& entityType() const { return entityType_; }
    const std::shared_ptr<ZKPTransaction>& originalTransaction() const { return originalTransaction_; }

    // ZKPDataManagerDelegate
    bool dataTransferCanStart() override { return true; }
    void dataReceived(const std::shared_ptr<base::Object>& data) override { (void)data; }
    void dataTransferComplete() override;
    void dataTransferFailed(const std::optional<base::Error>& error, bool wasCancelled) override;

private:
    std::weak_ptr<ZKPTransactionEmailerDelegate> delegate_;
    std::string entityType_;
    std::shared_ptr<ZKPTransaction> originalTransaction_;
};
