#pragma once

#include <cstdint>
#include <string>

#include "model/feed/ZKPFeedNode.h"

// A company milestone: the company was created (status 0) or its information changed (status 1).
class ZKPCompanyFeedNode : public ZKPFeedNode {
public:
    ZKPCompanyFeedNode() = default;

    const OptionalDate& startDate() const { return startDate_; }
    void setStartDate(OptionalDate v) { startDate_ = v; }
    const OptionalDate& modifiedDate() const { return modifiedDate_; }
    void setModifiedDate(OptionalDate v) { modifiedDate_ = v; }
    std::int32_t status() const { return status_; }
    void setStatus(std::int32_t v) { status_ = v; }

    // startDate and modifiedDate; never deleted, never new.
    OptionalDate dateCreated() const override { return startDate_; }
    OptionalDate dateModified() const override { return modifiedDate_; }
    bool isDeleted() const override { return false; }

    // "<base>; status=%ld".
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    OptionalDate startDate_;
    OptionalDate modifiedDate_;
    std::int32_t status_ = 0;
};
