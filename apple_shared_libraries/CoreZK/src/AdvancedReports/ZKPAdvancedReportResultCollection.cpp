/*
 * Keeps the finished and the pending value of one key and derives a single state from the pair. A
 * transition to Calculating installs the pending value, and one to Valid moves that same object
 * into the current place. Value reads and transitions take the state lock, which covers the two
 * pointers only while a method runs. The pointers handed out stay shared, so a caller may see its
 * value change state in a later transition.
 */
#include "AdvancedReports/ZKPAdvancedReportResultCollection.h"

#include <mutex>

namespace {
// A count rather than a flag: a thread that holds the locks of two collections still counts as a
// holder after it releases one.
thread_local int tCollectionLocksHeld = 0;

// A missing value reads as Indeterminate, which spares the callers a null test.
ZKPAdvancedReportResultState stateOf(const std::shared_ptr<ZKPAdvancedReportResult>& value) {
    return value ? value->state() : ZKPAdvancedReportResultStateIndeterminate;
}

// Values are ended in place, so whoever still holds one sees it turn Expired (if it was Valid) or
// Canceled.
void finish(const std::shared_ptr<ZKPAdvancedReportResult>& value) {
    if (value) (void)value->setToTerminalState();  // the new state is not needed here
}
}  // namespace

// Holds a collection's value lock and counts it for the lock-order checks.
class ZKPAdvancedReportResultCollection::StateLock {
public:
    explicit StateLock(base::Mutex& mutex) : lock_(mutex) { ++tCollectionLocksHeld; }
    // The body runs before lock_ is destroyed, so the count is lowered while the lock is still
    // held; the constructor likewise raises it only once the lock is taken.
    ~StateLock() { --tCollectionLocksHeld; }
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;

private:
    std::lock_guard<base::Mutex> lock_;
};

bool ZKPAdvancedReportResultCollection::threadHoldsACollectionLock() { return tCollectionLocksHeld > 0; }

std::shared_ptr<ZKPAdvancedReportResultCollection> ZKPAdvancedReportResultCollection::notApplicableResult() {
    auto collection = std::make_shared<ZKPAdvancedReportResultCollection>();
    collection->setCurrentValue(ZKPAdvancedReportResult::notApplicableResultValue());
    return collection;
}

std::shared_ptr<base::Object> ZKPAdvancedReportResultCollection::copy() const { return copyCollection(); }

std::shared_ptr<ZKPAdvancedReportResultCollection> ZKPAdvancedReportResultCollection::copyCollection() const {
    auto copy = std::make_shared<ZKPAdvancedReportResultCollection>(key_);
    // Only the source needs locking, as no other thread can see the new collection yet. The copied
    // values keep the collection reference of their sources and do not point to the new
    // collection.
    StateLock lock(mutex_);
    if (currentValue_) copy->currentValue_ = currentValue_->copyResult();
    if (pendingValue_) copy->pendingValue_ = pendingValue_->copyResult();
    return copy;
}

std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedReportResultCollection::currentValue() const {
    StateLock lock(mutex_);
    return currentValue_;
}

// Unlike a transition, this leaves the state of the replaced value untouched.
void ZKPAdvancedReportResultCollection::setCurrentValue(std::shared_ptr<ZKPAdvancedReportResult> value) {
    StateLock lock(mutex_);
    currentValue_ = std::move(value);
}

std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedReportResultCollection::pendingValue() const {
    StateLock lock(mutex_);
    return pendingValue_;
}

void ZKPAdvancedReportResultCollection::setPendingValue(std::shared_ptr<ZKPAdvancedReportResult> value) {
    StateLock lock(mutex_);
    pendingValue_ = std::move(value);
}

// The caller must hold mutex_. The order of the tests is the priority: a Valid current value hides
// any pending one, and a running calculation hides an Expired value. With an Expired current value
// and a Canceled pending one the answer is Expired, so an old result outranks a canceled
// recalculation.
ZKPAdvancedReportResultState ZKPAdvancedReportResultCollection::stateLocked() const {
    const auto current = stateOf(currentValue_);
    const auto pending = stateOf(pendingValue_);
    if (current == ZKPAdvancedReportResultStateValid) return ZKPAdvancedReportResultStateValid;
    if (pending == ZKPAdvancedReportResultStateCalculating) return ZKPAdvancedReportResultStateCalculating;
    if (current == ZKPAdvancedReportResultStateExpired) return ZKPAdvancedReportResultStateExpired;
    if (pending == ZKPAdvancedReportResultStateCanceled) return ZKPAdvancedReportResultStateCanceled;
    if (current == ZKPAdvancedReportResultStateNotApplicable || current == ZKPAdvancedReportResultStateIdle)
        return current;
    return ZKPAdvancedReportResultStateIndeterminate;
}

ZKPAdvancedReportResultState ZKPAdvancedReportResultCollection::state() const {
    StateLock lock(mutex_);
    return stateLocked();
}

bool ZKPAdvancedReportResultCollection::transitionToState(ZKPAdvancedReportResultState requested,
                                                          const std::shared_ptr<ZKPAdvancedReportResult>& value) {
    if (guardLock_) ZK_DCHECK_HELD(*guardLock_);
    StateLock lock(mutex_);
    const auto derived = stateLocked();
    // Repeating a request stops here: a second Calculating request keeps the running value and
    // ignores the one offered.
    if (requested == derived) return true;
    auto dropPending = [this] {
        finish(pendingValue_);
        pendingValue_.reset();
    };
    switch (requested) {
    case ZKPAdvancedReportResultStateNotApplicable:
        currentValue_ = ZKPAdvancedReportResult::notApplicableResultValue();
        currentValue_->setKey(key_);
        dropPending();
        return true;
    case ZKPAdvancedReportResultStateIdle:
        if (derived != ZKPAdvancedReportResultStateIndeterminate && derived != ZKPAdvancedReportResultStateNotApplicable)
            return false;
        if (!currentValue_) currentValue_ = std::make_shared<ZKPAdvancedReportResult>();
        currentValue_->setState(ZKPAdvancedReportResultStateIdle);
        dropPending();
        return true;
    case ZKPAdvancedReportResultStateCanceled:
        // Calculating can be derived only from a pending value, so the pointer below is not null.
        // The canceled value stays in place, since its state is what lets stateLocked() answer
        // Canceled.
        if (derived != ZKPAdvancedReportResultStateCalculating) return false;
        pendingValue_->setState(ZKPAdvancedReportResultStateCanceled);
        return true;
    case ZKPAdvancedReportResultStateExpired:
        if (derived != ZKPAdvancedReportResultStateValid) return false;
        currentValue_->setState(ZKPAdvancedReportResultStateExpired);
        dropPending();
        return true;
    case ZKPAdvancedReportResultStateCalculating:
        finish(pendingValue_);
        pendingValue_ = value;
        if (pendingValue_) pendingValue_->setState(ZKPAdvancedReportResultStateCalculating);
        // A Valid current value must be expired here, or it would go on hiding the pending one in
        // stateLocked(). It stays stored, so bestAvailableCalculatedValue() can still offer it
        // during the recalculation.
        finish(currentValue_);
        return true;
    case ZKPAdvancedReportResultStateValid:
        if (derived != ZKPAdvancedReportResultStateCalculating) return false;
        // The old value is ended before its place is taken, as the collection loses its reference
        // to it in the next step.
        finish(currentValue_);
        // Moving from the shared_ptr leaves pendingValue_ null, so no calculation remains pending.
        currentValue_ = std::move(pendingValue_);
        currentValue_->setState(ZKPAdvancedReportResultStateValid);
        return true;
    // Indeterminate, like any number that is not a named state, clears both values.
    default:
        finish(currentValue_);
        currentValue_.reset();
        dropPending();
        return true;
    }
}

// Looks at the current value alone, so it can be true while state() answers Calculating.
bool ZKPAdvancedReportResultCollection::hasExpiredValue() const {
    StateLock lock(mutex_);
    return stateOf(currentValue_) == ZKPAdvancedReportResultStateExpired;
}

double ZKPAdvancedReportResultCollection::calculationProgressFraction() const {
    StateLock lock(mutex_);
    if (stateLocked() != ZKPAdvancedReportResultStateCalculating) return kZKPAdvancedReportResultProgressNotCalculating;
    return pendingValue_->calculationProgressFraction();
}

std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedReportResultCollection::bestAvailableCalculatedValue() const {
    StateLock lock(mutex_);
    const auto current = stateOf(currentValue_);
    return current == ZKPAdvancedReportResultStateValid || current == ZKPAdvancedReportResultStateExpired ? currentValue_
                                                                                                          : nullptr;
}

std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedReportResultCollection::valueBeingCalculated() const {
    StateLock lock(mutex_);
    return stateOf(pendingValue_) == ZKPAdvancedReportResultStateCalculating ? pendingValue_ : nullptr;
}

// Not necessarily a calculated value: an Idle or Not Applicable one is answered too, and null when
// there is none.
std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedReportResultCollection::unexpiredValue() const {
    StateLock lock(mutex_);
    return stateOf(currentValue_) == ZKPAdvancedReportResultStateExpired ? nullptr : currentValue_;
}

std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedReportResultCollection::unexpiredValidValue() const {
    StateLock lock(mutex_);
    return stateOf(currentValue_) == ZKPAdvancedReportResultStateValid ? currentValue_ : nullptr;
}

std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedReportResultCollection::expiredValue() const {
    StateLock lock(mutex_);
    return stateOf(currentValue_) == ZKPAdvancedReportResultStateExpired ? currentValue_ : nullptr;
}

// A pending value wins even when it is Canceled.
std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedReportResultCollection::pendingOrCurrentValue() const {
    StateLock lock(mutex_);
    return pendingValue_ ? pendingValue_ : currentValue_;
}
