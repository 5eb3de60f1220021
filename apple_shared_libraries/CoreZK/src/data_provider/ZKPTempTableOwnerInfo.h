#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Object.h"

// The session-table identity of one owner object: the number it drew from the process-wide sequence
// (the first owner draws 1) and the table-name suffix "_<owner address>_<number>". It lives as long as its
// owner.
class ZKPTempTableOwnerInfo : public base::Object {
public:
    std::string className() const override { return "ZKPTempTableOwnerInfo"; }
    // "<TempTableOwnerInfo 0x…> - #N - suffix>".
    std::string description() const override;

    std::int64_t sequenceNumber() const { return sequenceNumber_; }
    void setSequenceNumber(std::int64_t number) { sequenceNumber_ = number; }
    const std::string& tableNameSuffix() const { return tableNameSuffix_; }
    void setTableNameSuffix(std::string suffix) { tableNameSuffix_ = std::move(suffix); }

    // The info attached to the owner; made (drawing the next number) on the owner's first use.
    static std::shared_ptr<ZKPTempTableOwnerInfo> infoForOwner(const std::shared_ptr<base::Object>& owner);
    // The info attached to the owner; none when it has none yet.
    static std::shared_ptr<ZKPTempTableOwnerInfo> attachedInfo(const base::Object& owner);

private:
    std::int64_t sequenceNumber_ = 0;
    std::string tableNameSuffix_;
};

// The description of the owner info attached to the object; none when it has none.
std::optional<std::string> tempTableOwnerInfo(const base::Object& owner);
