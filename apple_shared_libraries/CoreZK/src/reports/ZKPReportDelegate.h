#pragma once

class ZKPReport;

// Told when a classic report regenerated after a change of the cached data.
class ZKPReportDelegate {
public:
    virtual ~ZKPReportDelegate() = default;
    virtual void entitiesCacheUpdatedForReport(ZKPReport& report) = 0;
};
