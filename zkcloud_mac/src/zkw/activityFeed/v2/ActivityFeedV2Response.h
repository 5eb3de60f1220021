/*
 * Declares a record without a lock, whose getters mostly return references into the object. Such a
 * reference lives no longer than the record and changes when initWithCoder runs, so the record
 * must not be decoded while another thread reads it.
 */
#pragma once

#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Coding.h"
#include "base/Date.h"
#include "base/Object.h"
#include "base/Value.h"

// One record of the activity feed v2; `content` holds the parsed content object.
class ActivityFeedV2Response : public base::Object, public base::Coding {
public:
    static const base::Class& runtimeClass;

    ActivityFeedV2Response() = default;
    // Throws VexoServiceException when "createdTime" or "expirationTime" is there but is not text.
    explicit ActivityFeedV2Response(const base::Dictionary& properties);
    std::string className() const override { return "ActivityFeedV2Response"; }
    std::string description() const override;
    std::string debugDescription() const;

    const base::Value& feedId() const { return feedId_; }
    const base::Value& companyId() const { return companyId_; }
    const base::Value& feedType() const { return feedType_; }
    const base::Value& priority() const { return priority_; }
    // An object when the service parsed it from text, but any JSON kind is possible, so check the
    // kind before use.
    const base::Value& content() const { return content_; }
    // None covers both a missing time and text that is not RFC 3339.
    const std::optional<base::Date>& createdTime() const { return createdTime_; }
    const std::optional<base::Date>& expirationTime() const { return expirationTime_; }
    const base::Value& metadata() const { return metadata_; }
    const base::Dictionary& properties() const { return properties_; }

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

private:
    base::Value feedId_;
    base::Value companyId_;
    base::Value feedType_;
    base::Value priority_;
    base::Value content_;
    std::optional<base::Date> createdTime_;
    std::optional<base::Date> expirationTime_;
    base::Value metadata_;
    // The dictionary given to the constructor; from the service, its "content" is already the
    // parsed value, not the original text.
    base::Dictionary properties_;
};
