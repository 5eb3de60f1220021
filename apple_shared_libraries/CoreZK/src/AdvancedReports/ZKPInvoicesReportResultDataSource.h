#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPSalesTransactionReportDataSource.h"

// Base of the invoices report's data sources: the key, the calculation's today and the section types.
// Filled by the calculation, which builds the section list before the data source is handed over; then
// only read.
class ZKPInvoicesReportResultDataSource : public ZKPSalesTransactionReportDataSource {
public:
    std::string className() const override { return "ZKPInvoicesReportResultDataSource"; }

    // A new data source of the kind, knowing itself (for its session table names and its row closure).
    template <class T>
    static std::shared_ptr<T> make() {
        auto made = std::make_shared<T>();
        made->self_ = made;
        static_cast<ZKPInvoicesReportResultDataSource&>(*made).didMake();
        return made;
    }

    const std::string& resultKey() const { return resultKey_; }
    void setResultKey(std::string key) { resultKey_ = std::move(key); }
    // Seconds since 1970 of the calculation's today, 12:00 UTC of the local day.
    double noonUTCTodaySecondsSinceEpoch() const { return noonUTCTodaySecondsSinceEpoch_; }
    void setNoonUTCTodaySecondsSinceEpoch(double seconds) { noonUTCTodaySecondsSinceEpoch_ = seconds; }

    // The section types present, in order; made once from the counts (makeSectionTypes).
    const std::vector<std::uint64_t>& sectionTypes();

    // The session table of this data source for the base name; "" once the data source is gone.
    std::string tableNameForBaseName(std::string_view baseName) const;

    std::uint64_t countAllSections() override { return sectionTypes().size(); }

protected:
    // Called once by make, with self() set.
    virtual void didMake() {}
    // The section types from the counts. [none]
    virtual std::vector<std::uint64_t> makeSectionTypes() const { return {}; }
    std::shared_ptr<ZKPInvoicesReportResultDataSource> self() const { return self_.lock(); }

private:
    std::weak_ptr<ZKPInvoicesReportResultDataSource> self_;
    std::string resultKey_;
    double noonUTCTodaySecondsSinceEpoch_ = 0;
    std::once_flag sectionTypesOnce_;
    std::vector<std::uint64_t> sectionTypes_;
};
