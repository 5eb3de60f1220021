#pragma once

#include <memory>
#include <string>

class ZKPAdvancedReport;
class ZKPAdvancedReportResult;

// What a downstream report is told of its upstream results that no open request took.
class ZKPAdvancedReportUpstreamReportClient {
public:
    virtual ~ZKPAdvancedReportUpstreamReportClient() = default;
    // An upstream result became valid.
    virtual void upstreamResultReadyOnReport(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key,
                                             const std::shared_ptr<ZKPAdvancedReportResult>& result) = 0;
    // An upstream result was cancelled or expired.
    virtual void upstreamResultExpiredOnReport(const std::shared_ptr<ZKPAdvancedReport>& report,
                                               const std::string& key) = 0;
};
