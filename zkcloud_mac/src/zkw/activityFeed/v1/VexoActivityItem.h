#pragma once

#include <string>
#include <string_view>

#include "base/Class.h"
#include "base/Coding.h"
#include "base/Date.h"
#include "base/Object.h"
#include "base/Value.h"

// One record of the activity feed v1.
class VexoActivityItem : public base::Object, public base::Coding {
public:
    static const base::Class& runtimeClass;

    VexoActivityItem() = default;
    // Throws VexoServiceException when "activityType" or "filterType" is there but is not text.
    explicit VexoActivityItem(const base::Dictionary& properties);
    std::string className() const override { return "VexoActivityItem"; }
    // The record's keys and flags; no values of the user's data.
    std::string description() const override;
    std::string debugDescription() const;

    const base::Value& action() const { return action_; }
    base::Date activityDate() const { return activityDate_; }
    const base::Value& activityId() const { return activityId_; }
    const std::string& activityType() const { return activityType_; }
    const std::string& filterType() const { return filterType_; }
    bool isCompleted() const { return isCompleted_; }
    bool isAttention() const { return isAttention_; }
    const base::Value& nlsDescription() const { return nlsDescription_; }
    const base::Dictionary& properties() const { return properties_; }

    // "activityDate" text (fractional seconds before a "-" offset dropped, then RFC 3339), or milliseconds
    // since 1970; else "dateTime" text; else now.
    static base::Date dateFromProperties(const base::Dictionary& properties);

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

private:
    base::Value action_;
    base::Date activityDate_;
    base::Value activityId_;
    std::string activityType_;
    std::string filterType_;
    bool isCompleted_ = false;
    bool isAttention_ = false;
    base::Value nlsDescription_;
    base::Dictionary properties_;
};
