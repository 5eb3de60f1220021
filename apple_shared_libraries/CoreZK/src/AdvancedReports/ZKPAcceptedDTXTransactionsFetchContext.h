#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "base/Object.h"
#include "base/ObserverToken.h"
#include "base/SequenceChecker.h"

class ZKPAcceptedDTXTransactionsDataSource;

// One request for an account's accepted bank-feed transactions (ZKPAcceptedDTXTransactionReport's
// fetchAcceptedDTXTransactions): its requester id, the observer waiting for the answer, and the answer.
// The data source is stored before the done flag is set (release), and read after it is seen (acquire).
class ZKPAcceptedDTXTransactionsFetchContext : public base::Object {
public:
    std::string className() const override { return "ZKPAcceptedDTXTransactionsFetchContext"; }

    std::string uniqueRequestorId() const;
    void setUniqueRequestorId(std::string id);
    bool operationDone() const { return operationDone_.load(std::memory_order_acquire); }
    void setOperationDone(bool done) { operationDone_.store(done, std::memory_order_release); }
    std::shared_ptr<ZKPAcceptedDTXTransactionsDataSource> dataSource() const;
    void setDataSource(std::shared_ptr<ZKPAcceptedDTXTransactionsDataSource> dataSource);
    // The registration of the observer; replacing or resetting it removes the one held.
    void setDtxNotificationsObserver(base::ObserverToken token);
    bool isObserving() const;
    // Removes the observer: no answer is taken any more.
    void cancel();

private:
    mutable base::Mutex mutex_;
    std::string uniqueRequestorId_;
    std::atomic<bool> operationDone_{false};
    std::shared_ptr<ZKPAcceptedDTXTransactionsDataSource> dataSource_;
    base::ObserverToken dtxNotificationsObserver_;
};
