/*
 * Reduces the end of a transfer to one string that a test can compare in a single assertion. The
 * ending callbacks overwrite the same text, so the last one wins, and a delegate used for a second
 * transfer has to be cleared by hand.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Value.h"
#include "data_provider/ZKPDataFetcherDelegate.h"

namespace v3test {

// How a transfer ended, in one text: "completed", "failed <error>", "conflicts" or "errors <info>"; empty
// while it runs.
class OutcomeDelegate : public ZKPDataFetcherDelegate {
public:
    // Consent is given without conditions and leaves the outcome untouched, so an empty text still
    // means that nothing has ended.
    bool fetcherCanStartDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>&) override { return true; }
    void fetcherReceivedData(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                             const std::shared_ptr<base::Object>&) override {}
    void fetcherCompletedDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>&) override {
        outcome = "completed";
    }
    void fetcherDataTransferFailed(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                   const std::optional<base::Error>& error, bool) override {
        // Without an error the text is "failed " with its trailing space.
        outcome = "failed " + (error ? error->description() : std::string());
    }
    void fetcherDataTransferHadConflicts(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                         const std::shared_ptr<base::Object>&) override {
        outcome = "conflicts";
    }
    void fetcherDataTransferFailedWithError(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                            const base::Dictionary& info) override {
        // The dictionary is wrapped in a Value for its description, so an expected text has to
        // follow that format.
        outcome = "errors " + base::Value(info).description();
    }
    std::string outcome;
};

}  // namespace v3test
