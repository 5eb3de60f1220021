#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Object.h"
#include "dto/ZKPNvsId.h"

// The header of a v2 transaction record, as far as the sales documents touch it: the job it is billed to.
class ZKPNvsTxnHeader : public base::Object {
public:
    ZKPNvsTxnHeader() = default;

    const std::shared_ptr<ZKPNvsId>& jobId() const { return jobId_; }
    void setJobId(std::shared_ptr<ZKPNvsId> v) { jobId_ = std::move(v); }
    const std::optional<std::string>& jobName() const { return jobName_; }
    void setJobName(std::optional<std::string> v) { jobName_ = std::move(v); }

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPNvsId> jobId_;
    std::optional<std::string> jobName_;
};
