#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/Value.h"
#include "data_provider/ZKPDataFetcherDelegate.h"

class ZKPDataManagerDelegate;

// Asks the service for a transaction's online payment link through a V3 fetcher of its own and hands the
// link, or an error, to a data-manager client. It may be called back on any thread; every message to the
// client goes through the main queue.
class ZKPGetOvrLinkDataFetcher : public ZKPDataFetcherDelegate,
                                 public std::enable_shared_from_this<ZKPGetOvrLinkDataFetcher> {
public:
    static constexpr std::string_view kOvrLinkKey = "ovrLink";
    // The error code of an answer without its link.
    static constexpr std::int64_t kMissingLinkErrorCode = 500000;

    // What the client receives: the answer's "ovrLink" value as it stands.
    class Link : public base::Object {
    public:
        explicit Link(base::Value value) : value_(std::move(value)) {}
        std::string className() const override { return "ZKPOvrLink"; }
        const base::Value& value() const { return value_; }

    private:
        base::Value value_;
    };

    std::shared_ptr<ZKPDataManagerDelegate> dataManagerDelegate() const;
    void setDataManagerDelegate(std::shared_ptr<ZKPDataManagerDelegate> delegate);

    // Holds the client and sends the request through a new V3 fetcher with this object as its delegate;
    // the caller keeps this object until the client has heard the end.
    void getOvrPaymentLink(const std::shared_ptr<base::Object>& transaction,
                           const std::shared_ptr<ZKPDataManagerDelegate>& delegate);

    // ---- ZKPDataFetcherDelegate
    bool fetcherCanStartDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>& fetcher) override;
    // Always YES: the answer is consumed here.
    bool fetcherProcessRawReceivedData(const std::shared_ptr<ZKPDataFetcherProtocol>& fetcher,
                                       const base::Value& response) override;
    void fetcherCompletedDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>& fetcher) override;
    void fetcherDataTransferFailed(const std::shared_ptr<ZKPDataFetcherProtocol>& fetcher,
                                   const std::optional<base::Error>& error, bool wasCancelled) override;
    // Never expected here: each only logs a warning.
    void fetcherReceivedData(const std::shared_ptr<ZKPDataFetcherProtocol>& fetcher,
                             const std::shared_ptr<base::Object>& data) override;
    void fetcherDataTransferHadConflicts(const std::shared_ptr<ZKPDataFetcherProtocol>& fetcher,
                                         const std::shared_ptr<base::Object>& conflicts) override;
    // Only the first error goes to the client, through fetcherDataTransferFailed.
    bool implementsFetcherDataTransferFailedWithError() const override { return false; }
    void fetcherDataTransferFailedWithError(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                            const base::Dictionary&) override {}

private:
    void releaseFetcher();

    mutable std::mutex mutex_;
    std::shared_ptr<ZKPDataManagerDelegate> dataManagerDelegate_;
    // The request's fetcher, which holds this object only weakly; dropped when the transfer ends.
    std::shared_ptr<ZKPDataFetcherProtocol> fetcher_;
};
