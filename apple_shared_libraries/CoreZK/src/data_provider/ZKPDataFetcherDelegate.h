#pragma once

#include <memory>
#include <optional>

#include "base/Error.h"
#include "base/Object.h"
#include "base/Value.h"

class ZKPDataFetcherProtocol;

// What a fetcher tells the data manager about its transfer.
class ZKPDataFetcherDelegate {
public:
    virtual ~ZKPDataFetcherDelegate() = default;

    // Asked synchronously on the fetcher's thread.
    virtual bool fetcherCanStartDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>& fetcher) = 0;
    virtual void fetcherReceivedData(const std::shared_ptr<ZKPDataFetcherProtocol>& fetcher,
                                     const std::shared_ptr<base::Object>& data) = 0;
    virtual void fetcherCompletedDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>& fetcher) = 0;
    virtual void fetcherDataTransferFailed(const std::shared_ptr<ZKPDataFetcherProtocol>& fetcher,
                                           const std::optional<base::Error>& error, bool wasCancelled) = 0;
    virtual void fetcherDataTransferHadConflicts(const std::shared_ptr<ZKPDataFetcherProtocol>& fetcher,
                                                 const std::shared_ptr<base::Object>& conflicts) = 0;
    // `info`: ZKP_RESPONSE_TRANSFER_CANCELLED_KEY and ZKP_RESPONSE_ERROR_KEY.
    virtual void fetcherDataTransferFailedWithError(const std::shared_ptr<ZKPDataFetcherProtocol>& fetcher,
                                                    const base::Dictionary& info) = 0;
    // Whether the errors of a transfer go to fetcherDataTransferFailedWithError all at once; NO: only the
    // first, to fetcherDataTransferFailed.
    virtual bool implementsFetcherDataTransferFailedWithError() const { return true; }
    // Asked on the fetcher's consuming queue with each parsed response; YES: the delegate has handled it.
    virtual bool fetcherProcessRawReceivedData(const std::shared_ptr<ZKPDataFetcherProtocol>& /*fetcher*/,
                                               const base::Value& /*response*/) {
        return false;
    }
};
