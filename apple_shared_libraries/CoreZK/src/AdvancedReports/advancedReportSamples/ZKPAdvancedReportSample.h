#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "AdvancedReports/ZKPAdvancedReport.h"
#include "base/Decimal.h"
#include "base/OperationQueue.h"
#include "base/Value.h"

inline constexpr std::string_view kSampleReportListKey = "list";
inline constexpr std::string_view kSampleReportSumKey = "sum";

// The smallest complete report: "list" and "sum" with fixed answers, each calculated by a timed delay
// (base::Clock time) that begins on the report's operation queue and ends on the main queue.
class ZKPAdvancedReportSample : public ZKPAdvancedReport {
public:
    using StartBlock = std::function<void(const std::shared_ptr<base::Operation>& operation)>;

    ZKPAdvancedReportSample() = default;
    std::string className() const override { return "ZKPAdvancedReportSample"; }

    static base::Array expectedListResultValue();
    static double expectedListResultCalculationTime() { return 4.0; }
    static base::Decimal expectedSumResultValue();
    static double expectedSumResultCalculationTime() { return 2.0; }

    const ResultKeySet& allResultKeys() const override;
    // The value class of the key; none for other keys.
    ZKPAdvancedReportResultKlass _valueClassForResultKey(std::string_view key) const;
    ZKPAdvancedReportResultKlass reportResultKlassForKey(std::string_view key) const override {
        return _valueClassForResultKey(key);
    }
    std::shared_ptr<ZKPAdvancedReportResult> newResultValueForKey(std::optional<std::string_view> key) const override;
    void filterChangedFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) override;
    void beginCalculationForResultWithKey(const std::string& key) override;
    void cancelCalculationForResultWithKey(std::optional<std::string> key) override;

    void startListCalculationWithOperation(const std::shared_ptr<base::Operation>& operation);
    void startSumCalculationWithOperation(const std::shared_ptr<base::Operation>& operation);

    // Made on first use.
    std::shared_ptr<base::OperationQueue> operationQueue();

private:
    void startCalculation(const std::string& key, const std::shared_ptr<base::Operation>& operation, double delay,
                          std::string_view logText, ResultBlock fill);
    const std::map<std::string, StartBlock, std::less<>>& mapKeysToStartBlocks();

    base::Mutex queueMutex_;
    std::shared_ptr<base::OperationQueue> operationQueue_;
    std::unique_ptr<std::map<std::string, StartBlock, std::less<>>> mapKeysToStartBlocks_;
};
