/*
 * Stores an optional name for the section classes that derive from it.
 */
#pragma once

#include <optional>
#include <string>

#include "base/Object.h"

// Base of the families' section objects (letters, vendors, statuses).
class ZKPAdvancedReportSection : public base::Object {
public:
    std::string className() const override { return "ZKPAdvancedReportSection"; }

    const std::optional<std::string>& sectionName() const { return sectionName_; }
    // Passing nullopt removes the name, which differs from setting an empty string.
    void setSectionName(std::optional<std::string> name) { sectionName_ = std::move(name); }

private:
    std::optional<std::string> sectionName_;
};
