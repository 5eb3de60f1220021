#pragma once

#include <memory>
#include <string>

#include "AdvancedReports/ZKPAdvancedReportResult.h"
#include "base/Copying.h"
#include "base/Object.h"
#include "base/RecursiveLock.h"
#include "base/SequenceChecker.h"

// One result key of a report: its current value (the last finished or the first one) and the value being
// calculated. The collection derives the key's state from both and makes the transitions the report asks
// for; the report's result lock guards everything but the derived-state read.
class ZKPAdvancedReportResultCollection : public base::Object,
                                          public base::Copying,
                                          public std::enable_shared_from_this<ZKPAdvancedReportResultCollection> {
public:
    ZKPAdvancedReportResultCollection() = default;
    explicit ZKPAdvancedReportResultCollection(std::string key) : key_(std::move(key)) {}
    std::string className() const override { return "ZKPAdvancedReportResultCollection"; }

    // A collection without key whose current value is a new Not Applicable value.
    static std::shared_ptr<ZKPAdvancedReportResultCollection> notApplicableResult();

    // The same key and copies of both values (copies carry the time of copying).
    std::shared_ptr<base::Object> copy() const override;
    std::shared_ptr<ZKPAdvancedReportResultCollection> copyCollection() const;

    ZKPAdvancedReportResultState state() const;
    // Moves to `state`, `value` being offered as the new pending value; answers whether the state is now
    // the one asked for (true when it already was).
    bool transitionToState(ZKPAdvancedReportResultState state,
                           const std::shared_ptr<ZKPAdvancedReportResult>& value);

    bool hasValidValue() const { return state() == ZKPAdvancedReportResultStateValid; }
    bool hasExpiredValue() const;
    bool isCalculating() const { return state() == ZKPAdvancedReportResultStateCalculating; }
    double calculationProgressFraction() const;
    std::shared_ptr<ZKPAdvancedReportResult> bestAvailableCalculatedValue() const;
    std::shared_ptr<ZKPAdvancedReportResult> valueBeingCalculated() const;
    std::shared_ptr<ZKPAdvancedReportResult> unexpiredValue() const;
    std::shared_ptr<ZKPAdvancedReportResult> unexpiredValidValue() const;
    std::shared_ptr<ZKPAdvancedReportResult> expiredValue() const;
    std::shared_ptr<ZKPAdvancedReportResult> pendingOrCurrentValue() const;

    const std::string& key() const { return key_; }
    void setKey(std::string key) { key_ = std::move(key); }
    std::shared_ptr<ZKPAdvancedReportResult> currentValue() const;
    void setCurrentValue(std::shared_ptr<ZKPAdvancedReportResult> value);
    std::shared_ptr<ZKPAdvancedReportResult> pendingValue() const;
    void setPendingValue(std::shared_ptr<ZKPAdvancedReportResult> value);

    // The lock of the report that owns the collection; transitions check in debug builds that the caller
    // holds it. Copies have none.
    void setGuardLock(const base::RecursiveLock* lock) { guardLock_ = lock; }

    // True while the calling thread holds the state lock of some collection (debug lock-order checks).
    static bool threadHoldsACollectionLock();

private:
    class StateLock;
    ZKPAdvancedReportResultState stateLocked() const;
    std::string key_;
    mutable base::Mutex mutex_;  // the values themselves; taken after the report's result lock, never before
    std::shared_ptr<ZKPAdvancedReportResult> currentValue_;
    std::shared_ptr<ZKPAdvancedReportResult> pendingValue_;
    const base::RecursiveLock* guardLock_ = nullptr;
};
