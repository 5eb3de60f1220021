#pragma once

#include <optional>
#include <string>

#include "base/Object.h"

// One application update offered by the service (element "update").
class OAuthOfferingUpdate : public base::Object {
public:
    std::string className() const override { return "OAuthOfferingUpdate"; }
    std::string description() const override;

    const std::optional<std::string>& offeringId() const { return offeringId_; }
    void setOfferingId(std::optional<std::string> offeringId) { offeringId_ = std::move(offeringId); }
    const std::optional<std::string>& version() const { return version_; }
    void setVersion(std::optional<std::string> version) { version_ = std::move(version); }
    bool isMandatory() const { return isMandatory_; }
    void setIsMandatory(bool mandatory) { isMandatory_ = mandatory; }
    const std::optional<std::string>& summary() const { return summary_; }
    void setSummary(std::optional<std::string> summary) { summary_ = std::move(summary); }
    // The download page.
    const std::optional<std::string>& url() const { return url_; }
    void setUrl(std::optional<std::string> url) { url_ = std::move(url); }

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> offeringId_;
    std::optional<std::string> version_;
    bool isMandatory_ = false;
    std::optional<std::string> summary_;
    std::optional<std::string> url_;
};
