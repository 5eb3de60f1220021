/*
 * Bookkeeping for a request that waits for several upstream results. The keys, the mode and the
 * completion block are fixed at construction; the remaining keys and the results change while the
 * request is open. Nothing here removes a key, sets the flag or calls the block: that is left to
 * the code using it, which works on the containers through references.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportResult.h"
#include "base/Object.h"

class ZKPAdvancedReport;

// One open upstream request of a downstream key. Touched only on the downstream report's serial queue.
class UpstreamResultRequestInfo : public base::Object {
public:
    using ResultsByKey = std::map<std::string, std::shared_ptr<ZKPAdvancedReportResult>, std::less<>>;
    using CompletionBlock = std::function<void(const std::string& downstreamKey, const ResultsByKey& results)>;

    // The remaining keys are copied from the member, since the parameter has been moved from by
    // then. This relies on upstreamKeys_ being declared before remainingUpstreamKeys_. A key
    // listed twice is awaited once.
    UpstreamResultRequestInfo(std::vector<std::string> upstreamKeys, std::string downstreamKey,
                              bool requireSimultaneous, CompletionBlock completionBlock)
        : requireSimultaneous_(requireSimultaneous),
          downstreamKey_(std::move(downstreamKey)),
          upstreamKeys_(std::move(upstreamKeys)),
          completionBlock_(std::move(completionBlock)),
          remainingUpstreamKeys_(upstreamKeys_.begin(), upstreamKeys_.end()) {}
    std::string className() const override { return "UpstreamResultRequestInfo"; }

    // Not derived from the remaining keys; it stays false until the setter is called.
    bool fullySatisfied() const { return fullySatisfied_; }
    void setFullySatisfied(bool satisfied) { fullySatisfied_ = satisfied; }
    bool requireSimultaneous() const { return requireSimultaneous_; }
    const std::string& downstreamKey() const { return downstreamKey_; }
    const std::vector<std::string>& upstreamKeys() const { return upstreamKeys_; }
    // Can be an empty function, and calling an empty one throws.
    const CompletionBlock& completionBlock() const { return completionBlock_; }
    std::map<std::string, std::shared_ptr<ZKPAdvancedReport>, std::less<>>& reportsByUpstreamKey() {
        return reportsByUpstreamKey_;
    }
    ResultsByKey& resultsByUpstreamKey() { return resultsByUpstreamKey_; }
    std::set<std::string, std::less<>>& remainingUpstreamKeys() { return remainingUpstreamKeys_; }

private:
    bool fullySatisfied_ = false;
    const bool requireSimultaneous_;
    const std::string downstreamKey_;
    const std::vector<std::string> upstreamKeys_;
    const CompletionBlock completionBlock_;
    std::map<std::string, std::shared_ptr<ZKPAdvancedReport>, std::less<>> reportsByUpstreamKey_;  // never filled
    ResultsByKey resultsByUpstreamKey_;
    std::set<std::string, std::less<>> remainingUpstreamKeys_;
};
