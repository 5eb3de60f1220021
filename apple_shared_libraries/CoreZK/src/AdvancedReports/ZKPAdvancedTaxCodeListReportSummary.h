#pragma once

#include <optional>
#include <string>

#include "base/Decimal.h"
#include "base/Object.h"

// One sales tax code of a picker list: filled by column position (internalId, name, descriptionText,
// aggregateRate); aggregateRate only on the US tax model.
class ZKPAdvancedTaxCodeListReportSummary : public base::Object {
public:
    std::string className() const override { return "ZKPAdvancedTaxCodeListReportSummary"; }
    // The class, internalId, name and descriptionText.
    std::string description() const override;

    const std::optional<std::string>& internalId() const { return internalId_; }
    void setInternalId(std::optional<std::string> id) { internalId_ = std::move(id); }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> name) { name_ = std::move(name); }
    const std::optional<std::string>& descriptionText() const { return descriptionText_; }
    void setDescriptionText(std::optional<std::string> text) { descriptionText_ = std::move(text); }
    const std::optional<base::Decimal>& aggregateRate() const { return aggregateRate_; }
    void setAggregateRate(std::optional<base::Decimal> rate) { aggregateRate_ = std::move(rate); }

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> internalId_;
    std::optional<std::string> name_;
    std::optional<std::string> descriptionText_;
    std::optional<base::Decimal> aggregateRate_;
};
