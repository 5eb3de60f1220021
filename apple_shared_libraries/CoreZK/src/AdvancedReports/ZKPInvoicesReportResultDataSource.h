#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPSalesTransactionReportDataSource.h"

// Base of the invoices report's data sources: the calculation's today and the section types. Filled by
// the calculation, which builds the section list before the data source is handed over; then only read.
class ZKPInvoicesReportResultDataSource : public ZKPSalesTransactionReportDataSource {
public:
    std::string className() const override { return "ZKPInvoicesReportResultDataSource"; }

    // A new data source of the kind, with the row closure of its kind.
    template <class T>
    static std::shared_ptr<T> make() {
        auto made = ZKPSalesTransactionReportDataSource::make<T>();
        static_cast<ZKPInvoicesReportResultDataSource&>(*made).didMake(made);
        return made;
    }

    // Seconds since 1970 of the calculation's today, 12:00 UTC of the local day.
    double noonUTCTodaySecondsSinceEpoch() const { return noonUTCTodaySecondsSinceEpoch_; }
    void setNoonUTCTodaySecondsSinceEpoch(double seconds) { noonUTCTodaySecondsSinceEpoch_ = seconds; }

    // The section types present, in order; made once from the counts (makeSectionTypes).
    const std::vector<std::uint64_t>& sectionTypes();

    std::uint64_t countAllSections() override { return sectionTypes().size(); }

protected:
    // Called once by make. [nothing: the base row closure]
    virtual void didMake(const std::shared_ptr<ZKPInvoicesReportResultDataSource>& self) { (void)self; }
    // The section types from the counts. [none]
    virtual std::vector<std::uint64_t> makeSectionTypes() const { return {}; }

private:
    double noonUTCTodaySecondsSinceEpoch_ = 0;
    std::once_flag sectionTypesOnce_;
    std::vector<std::uint64_t> sectionTypes_;
};
