/*
 * Creates, numbers, names and copies the base result value and moves it to its end state. A
 * constructed value draws its own serial number, but a copy takes over the source's, so a value
 * and its copies count as the same result while their timestamps tell them apart. Only the serial
 * counter is atomic; the fields of a value have no lock of their own.
 */
#include "AdvancedReports/ZKPAdvancedReportResult.h"

#include <atomic>

#include "base/Clock.h"
#include "base/Format.h"

namespace {
std::atomic<std::int32_t> gLastSerialNumber{0};
}

// fetch_add answers the count before the increment, hence the + 1. Relaxed order is enough because
// the numbers need only be distinct and publish no other data.
ZKPAdvancedReportResult::ZKPAdvancedReportResult()
    : serialNumber_(gLastSerialNumber.fetch_add(1, std::memory_order_relaxed) + 1) {}

ZKPAdvancedReportResult::~ZKPAdvancedReportResult() = default;

std::string ZKPAdvancedReportResult::description() const {
    return base::format("<%@ key %@ serial %d %@>", className(), key_, serialNumber_, stateString());
}

std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedReportResult::notApplicableResultValue() {
    auto value = std::make_shared<ZKPAdvancedReportResult>();
    value->setState(ZKPAdvancedReportResultStateNotApplicable);
    return value;
}

std::string ZKPAdvancedReportResult::stringForState(ZKPAdvancedReportResultState state) {
    switch (state) {
    case ZKPAdvancedReportResultStateIndeterminate: return "Indeterminate";
    case ZKPAdvancedReportResultStateNotApplicable: return "Not Applicable";
    case ZKPAdvancedReportResultStateIdle: return "Idle";
    case ZKPAdvancedReportResultStateCanceled: return "Canceled";
    case ZKPAdvancedReportResultStateExpired: return "Expired";
    case ZKPAdvancedReportResultStateCalculating: return "Calculating";
    case ZKPAdvancedReportResultStateValid: return "Valid";
    default: return base::format("Unknown state '%i'", state);
    }
}

std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedReportResult::newInstance() const {
    return std::make_shared<ZKPAdvancedReportResult>();
}

std::shared_ptr<base::Object> ZKPAdvancedReportResult::copy() const { return copyResult(); }

std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedReportResult::copyResult() const {
    // The virtual call gives a copy of the subclass's type. Its constructor uses up a serial
    // number although line order below replaces it: copying value 5 when 5 was the last number
    // consumes 6, and the next new value gets 7.
    auto copy = newInstance();
    copy->state_ = state_;
    copy->key_ = key_;
    copy->serialNumber_ = serialNumber_;
    copy->report_ = report_;
    copy->collection_ = collection_;
    copy->timestamp_ = base::Clock::now();
    copy->shallowImmutableCopyValueFrom(*this);
    return copy;
}

void ZKPAdvancedReportResult::shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult&) {}

ZKPAdvancedReportResultState ZKPAdvancedReportResult::setToTerminalState() {
    // A second call changes nothing: Valid turns Expired on the first and stays so.
    if (state_ == ZKPAdvancedReportResultStateValid)
        state_ = ZKPAdvancedReportResultStateExpired;
    else if (state_ != ZKPAdvancedReportResultStateCanceled && state_ != ZKPAdvancedReportResultStateExpired)
        state_ = ZKPAdvancedReportResultStateCanceled;
    return state_;
}

bool ZKPAdvancedReportResult::isNewerThanResult(const ZKPAdvancedReportResult& other) const {
    // Equal times, or a timestamp missing on either side, answer false in both directions.
    return timestamp_ && other.timestamp_ && *timestamp_ > *other.timestamp_;
}
