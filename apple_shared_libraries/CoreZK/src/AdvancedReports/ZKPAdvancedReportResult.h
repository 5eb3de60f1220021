#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Copying.h"
#include "base/Date.h"
#include "base/Object.h"

class ZKPAdvancedReport;
class ZKPAdvancedReportResultCollection;

// The state of a result value; every state is one bit.
using ZKPAdvancedReportResultState = std::int32_t;
inline constexpr ZKPAdvancedReportResultState ZKPAdvancedReportResultStateIndeterminate = 0;
inline constexpr ZKPAdvancedReportResultState ZKPAdvancedReportResultStateNotApplicable = 1;
inline constexpr ZKPAdvancedReportResultState ZKPAdvancedReportResultStateIdle = 2;
inline constexpr ZKPAdvancedReportResultState ZKPAdvancedReportResultStateCanceled = 4;
inline constexpr ZKPAdvancedReportResultState ZKPAdvancedReportResultStateExpired = 8;
inline constexpr ZKPAdvancedReportResultState ZKPAdvancedReportResultStateCalculating = 16;
inline constexpr ZKPAdvancedReportResultState ZKPAdvancedReportResultStateValid = 32;

inline constexpr double kZKPAdvancedReportResultProgressNotCalculating = -1.0;
inline constexpr double kZKPAdvancedReportResultProgressIndeterminate = -2.0;
inline constexpr double kZKPAdvancedReportResultProgressCanceled = -3.0;
// Passed with a state change to leave the progress fraction alone.
inline constexpr double kZKPAdvancedReportResultProgressNotSpecified = -999.0;

// One value of a report's result key: its state, the serial number of the calculation it stands for and,
// in subclasses, the payload. Copies share the payload and carry the time they were made.
class ZKPAdvancedReportResult : public base::Object, public base::Copying {
public:
    // A new value: the next serial number of the process (the first is 1), Idle.
    ZKPAdvancedReportResult();
    ~ZKPAdvancedReportResult() override;
    std::string className() const override { return "ZKPAdvancedReportResult"; }
    std::string description() const override;

    static std::shared_ptr<ZKPAdvancedReportResult> notApplicableResultValue();
    static std::string stringForState(ZKPAdvancedReportResultState state);

    // A new instance of the receiver's class with its state, key, serial number, report and collection,
    // the current time as timestamp and the payload taken over by reference; the progress stays 0.
    std::shared_ptr<base::Object> copy() const override;
    std::shared_ptr<ZKPAdvancedReportResult> copyResult() const;
    // Takes over the other value's payload by reference.
    virtual void shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other);

    // Canceled and Expired stay, Valid becomes Expired, every other state Canceled; answers the new state.
    ZKPAdvancedReportResultState setToTerminalState();
    bool isValid() const { return state_ == ZKPAdvancedReportResultStateValid; }
    // Both have a timestamp and the receiver's is later.
    bool isNewerThanResult(const ZKPAdvancedReportResult& other) const;
    bool isSameResultAs(const ZKPAdvancedReportResult& other) const { return serialNumber_ == other.serialNumber_; }
    std::string stateString() const { return stringForState(state_); }

    std::int32_t serialNumber() const { return serialNumber_; }
    void setSerialNumber(std::int32_t serialNumber) { serialNumber_ = serialNumber; }
    ZKPAdvancedReportResultState state() const { return state_; }
    void setState(ZKPAdvancedReportResultState state) { state_ = state; }
    const std::string& key() const { return key_; }
    void setKey(std::string key) { key_ = std::move(key); }
    const std::optional<base::Date>& timestamp() const { return timestamp_; }
    void setTimestamp(std::optional<base::Date> timestamp) { timestamp_ = timestamp; }
    std::shared_ptr<ZKPAdvancedReportResultCollection> collection() const { return collection_.lock(); }
    void setCollection(const std::shared_ptr<ZKPAdvancedReportResultCollection>& collection) { collection_ = collection; }
    std::shared_ptr<ZKPAdvancedReport> report() const { return report_.lock(); }
    void setReport(const std::weak_ptr<ZKPAdvancedReport>& report) { report_ = report; }
    double calculationProgressFraction() const { return calculationProgressFraction_; }
    void setCalculationProgressFraction(double fraction) { calculationProgressFraction_ = fraction; }

protected:
    // A new, empty instance of the receiver's own class (subclasses answer their own).
    virtual std::shared_ptr<ZKPAdvancedReportResult> newInstance() const;

private:
    std::int32_t serialNumber_;
    ZKPAdvancedReportResultState state_ = ZKPAdvancedReportResultStateIdle;
    std::string key_;
    std::optional<base::Date> timestamp_;
    std::weak_ptr<ZKPAdvancedReportResultCollection> collection_;
    std::weak_ptr<ZKPAdvancedReport> report_;
    double calculationProgressFraction_ = 0;
};
