#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"

// One entry of a feature list: name, image, alert text (empty at creation) and the operation to run, with
// an object kept beside it.
class ZKPFeatureElement : public base::Object {
public:
    using OptionalString = std::optional<std::string>;

    const OptionalString& name() const { return name_; }
    void setName(OptionalString v) { name_ = std::move(v); }
    const OptionalString& imageName() const { return imageName_; }
    void setImageName(OptionalString v) { imageName_ = std::move(v); }
    const OptionalString& alertMessage() const { return alertMessage_; }
    void setAlertMessage(OptionalString v) { alertMessage_ = std::move(v); }
    const OptionalString& actionName() const { return actionName_; }
    void setActionName(OptionalString v) { actionName_ = std::move(v); }

    static const base::Class& runtimeClass;

private:
    OptionalString name_;
    OptionalString imageName_;
    OptionalString alertMessage_{std::string()};
    OptionalString actionName_;
    std::shared_ptr<base::Object> target_;
};

// A list of feature entries (room for 9 at creation).
class ZKPFeatureCollection : public base::Object {
public:
    using ElementList = std::vector<std::shared_ptr<ZKPFeatureElement>>;

    ZKPFeatureCollection() { featureElements_.reserve(9); }

    const ElementList& featureElements() const { return featureElements_; }
    ElementList& featureElements() { return featureElements_; }
    void setFeatureElements(ElementList elements) { featureElements_ = std::move(elements); }

    static const base::Class& runtimeClass;

private:
    ElementList featureElements_;
};
