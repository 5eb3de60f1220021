#include "data_transfer/ZKPGetOvrLinkDataFetcher.h"

#include "base/DispatchQueue.h"
#include "data_provider/ZKPDataManagerDelegate.h"
#include "data_transfer/ZKPV3DataFetcher.h"
#include "error_handling/ZKPError.h"
#include "model/protocol/ZKPResponseError.h"
#include "utilities/ZKPLogger.h"

std::shared_ptr<ZKPDataManagerDelegate> ZKPGetOvrLinkDataFetcher::dataManagerDelegate() const {
    std::lock_guard lock(mutex_);
    return dataManagerDelegate_;
}

void ZKPGetOvrLinkDataFetcher::setDataManagerDelegate(std::shared_ptr<ZKPDataManagerDelegate> delegate) {
    std::lock_guard lock(mutex_);
    dataManagerDelegate_ = std::move(delegate);
}

void ZKPGetOvrLinkDataFetcher::releaseFetcher() {
    std::shared_ptr<ZKPDataFetcherProtocol> ended;
    std::lock_guard lock(mutex_);
    ended = std::move(fetcher_);  // released after the lock, by the caller's frame
}

void ZKPGetOvrLinkDataFetcher::getOvrPaymentLink(const std::shared_ptr<base::Object>& transaction,
                                                 const std::shared_ptr<ZKPDataManagerDelegate>& delegate) {
    setDataManagerDelegate(delegate);
    auto fetcher = ZKPV3DataFetcher::dataFetcher();
    {
        std::lock_guard lock(mutex_);
        fetcher_ = fetcher;
    }
    fetcher->getOvrPaymentLink(transaction, shared_from_this());
}

bool ZKPGetOvrLinkDataFetcher::fetcherCanStartDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>&) { return true; }

bool ZKPGetOvrLinkDataFetcher::fetcherProcessRawReceivedData(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                                             const base::Value& response) {
    auto client = dataManagerDelegate();
    const base::Value* link = response.asDictionary() ? response.asDictionary()->find(kOvrLinkKey) : nullptr;
    if (link) {
        auto data = std::static_pointer_cast<base::Object>(std::make_shared<Link>(*link));
        base::DispatchQueue::main()->async([client, data] {
            if (client) client->dataReceived(data);
        });
        return true;
    }
    auto responseError = std::make_shared<ZKPResponseError>();
    responseError->errorCode = static_cast<std::int32_t>(kMissingLinkErrorCode);
    base::Error error(ZKPError::zkpErrorDomain(), kMissingLinkErrorCode);
    error.userInfo().set(std::string(ZKP_V3_TRANSFER_RESPONSE_ERROR_KEY),
                         base::Value(std::static_pointer_cast<base::Object>(responseError)));
    base::DispatchQueue::main()->async([client, error] {
        if (client) client->dataTransferFailed(error, false);
    });
    return true;
}

void ZKPGetOvrLinkDataFetcher::fetcherCompletedDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>&) {
    releaseFetcher();
    auto client = dataManagerDelegate();
    base::DispatchQueue::main()->async([client] {
        if (client) client->dataTransferComplete();
    });
}

void ZKPGetOvrLinkDataFetcher::fetcherDataTransferFailed(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                                         const std::optional<base::Error>& error, bool wasCancelled) {
    releaseFetcher();
    auto client = dataManagerDelegate();
    base::DispatchQueue::main()->async([client, error, wasCancelled] {
        if (client) client->dataTransferFailed(error, wasCancelled);
    });
}

void ZKPGetOvrLinkDataFetcher::fetcherReceivedData(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                                   const std::shared_ptr<base::Object>&) {
    ZKP_LOG_WARNING("This class should has no entity so this should not have been called!");
}

void ZKPGetOvrLinkDataFetcher::fetcherDataTransferHadConflicts(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                                               const std::shared_ptr<base::Object>&) {
    ZKP_LOG_WARNING("This class should never have conflicts so this should not have been called!");
}
