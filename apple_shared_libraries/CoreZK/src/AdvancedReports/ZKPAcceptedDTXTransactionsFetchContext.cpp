/*
 * Guards the requester id, the answer and the observer token of one request with a single mutex,
 * so that the requesting side and the notification side can use them from different threads.
 * Getters return copies, which stay valid after the lock is released.
 */
#include "AdvancedReports/ZKPAcceptedDTXTransactionsFetchContext.h"

#include <mutex>

std::string ZKPAcceptedDTXTransactionsFetchContext::uniqueRequestorId() const {
    std::lock_guard lock(mutex_);
    return uniqueRequestorId_;
}

void ZKPAcceptedDTXTransactionsFetchContext::setUniqueRequestorId(std::string id) {
    std::lock_guard lock(mutex_);
    uniqueRequestorId_ = std::move(id);
}

std::shared_ptr<ZKPAcceptedDTXTransactionsDataSource> ZKPAcceptedDTXTransactionsFetchContext::dataSource()
    const {
    std::lock_guard lock(mutex_);
    return dataSource_;
}

void ZKPAcceptedDTXTransactionsFetchContext::setDataSource(
    std::shared_ptr<ZKPAcceptedDTXTransactionsDataSource> dataSource) {
    std::lock_guard lock(mutex_);
    dataSource_ = std::move(dataSource);
}

void ZKPAcceptedDTXTransactionsFetchContext::setDtxNotificationsObserver(base::ObserverToken token) {
    // Declared outside the locked block so that the old registration outlives the lock.
    base::ObserverToken previous;
    {
        std::lock_guard lock(mutex_);
        previous = std::exchange(dtxNotificationsObserver_, std::move(token));
    }
    previous.reset();  // outside the lock: removal may wait for the centre
}

bool ZKPAcceptedDTXTransactionsFetchContext::isObserving() const {
    std::lock_guard lock(mutex_);
    return static_cast<bool>(dtxNotificationsObserver_);
}

// Swapping in an empty token removes the observer held, if there is one.
void ZKPAcceptedDTXTransactionsFetchContext::cancel() { setDtxNotificationsObserver({}); }
