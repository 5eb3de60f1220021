#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Copying.h"
#include "base/Date.h"
#include "base/Object.h"
#include "base/SequenceChecker.h"

// Which records a report covers: a range of whole days and the user's search text. The dates are days
// (12:00 UTC of the day; a picked local moment becomes one once, through sameDayNoonUTC, before it is
// set) and are compared, moved and written by their UTC day. Thread-safe.
class ZKPAdvancedReportFilter : public base::Object, public base::Copying, public base::MutableCopying {
public:
    ZKPAdvancedReportFilter() = default;
    std::string className() const override { return "ZKPAdvancedReportFilter"; }

    // The search terms are equal strings (none counts as the empty string), and each pair of dates is
    // missing on both sides or on the same day. Family fields are not compared.
    bool isEqual(const base::Object& other) const override;
    // Both terms missing; or both present and equal once spaces and tabs are trimmed at both ends.
    bool filterHasSameSearchTerm(const ZKPAdvancedReportFilter& other) const;

    // A new instance of the receiver's class, filled by internalCopyWithZone.
    std::shared_ptr<base::Object> copy() const override;
    std::shared_ptr<base::Object> mutableCopy() const override;
    std::shared_ptr<ZKPAdvancedReportFilter> copyFilter() const;

    std::optional<base::Date> startDateInclusive() const;
    std::optional<base::Date> endDateInclusive() const;
    std::optional<std::string> searchTerm() const;

protected:
    ZKPAdvancedReportFilter(const ZKPAdvancedReportFilter&) = delete;
    // A new, empty instance of the receiver's class (families answer their own).
    virtual std::shared_ptr<ZKPAdvancedReportFilter> newInstance() const;
    // Copies the fields into `instance` and answers it; families copy their own fields as well.
    virtual std::shared_ptr<ZKPAdvancedReportFilter> internalCopyWithZone(
        std::shared_ptr<ZKPAdvancedReportFilter> instance) const;

    void setStartDateInclusive(std::optional<base::Date> date);
    void setEndDateInclusive(std::optional<base::Date> date);
    void setSearchTerm(std::optional<std::string> term);

private:
    mutable base::Mutex mutex_;
    std::optional<base::Date> startDateInclusive_;
    std::optional<base::Date> endDateInclusive_;
    std::optional<std::string> searchTerm_;
};
