#pragma once

#include <memory>
#include <set>
#include <string>

#include "AdvancedReports/ZKPAdvancedReportNotifierToken.h"
#include "base/Object.h"

class ZKPAdvancedReport;

// One registered upstream key of a downstream report: the upstream report (held strongly: the
// registration keeps it alive), the key and the token of the downstream's result registration there.
class ZKPAdvancedReportUpstreamReportInfo : public base::Object {
public:
    ZKPAdvancedReportUpstreamReportInfo(std::shared_ptr<ZKPAdvancedReport> report,
                                        std::set<std::string, std::less<>> keys)
        : report_(std::move(report)), keys_(std::move(keys)) {}
    std::string className() const override { return "ZKPAdvancedReportUpstreamReportInfo"; }

    const std::shared_ptr<ZKPAdvancedReport>& report() const { return report_; }
    const std::set<std::string, std::less<>>& keys() const { return keys_; }
    const std::shared_ptr<ZKPAdvancedReportNotifierToken>& token() const { return token_; }
    void setToken(std::shared_ptr<ZKPAdvancedReportNotifierToken> token) { token_ = std::move(token); }

private:
    const std::shared_ptr<ZKPAdvancedReport> report_;
    const std::set<std::string, std::less<>> keys_;
    std::shared_ptr<ZKPAdvancedReportNotifierToken> token_;
};
