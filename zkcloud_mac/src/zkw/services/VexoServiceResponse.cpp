#include "zkw/services/VexoServiceResponse.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "zkw/services/VexoService.h"
#include "utilities/ZKPUtilities.h"

const base::Class& VexoServiceResponse::runtimeClass =
    base::ClassBuilder<VexoServiceResponse>::lazy("VexoServiceResponse", [](auto&) {});

std::string VexoServiceResponse::description() const {
    // Values stay out of descriptions: they are the user's data.
    const std::string shape = json_.isDictionary() || json_.isArray() ? ZKPUtilities::shapeDescription(json_) : "none";
    return "<VexoServiceResponse " + parentServiceClass_ + " json=" + shape + (isFromMockService_ ? " mock>" : ">");
}

bool VexoServiceResponse::jsonPropertyIsEqual(const base::Value& otherJSON) const {
    if (json_.isDictionary() && otherJSON.isDictionary()) return *json_.asDictionary() == *otherJSON.asDictionary();
    if (json_.isArray() && otherJSON.isArray()) return *json_.asArray() == *otherJSON.asArray();
    return false;
}

bool VexoServiceResponse::isEqualToServiceResponse(const VexoServiceResponse& other) const {
    return jsonPropertyIsEqual(other.json_) && cacheDate_ == other.cacheDate_ &&
           parentServiceClass_ == other.parentServiceClass_;
}

void VexoServiceResponse::encodeWithCoder(base::Coder& coder) const {
    coder.encodeObject(json_, kJSONKey);
    coder.encodeObject(cacheDate_ ? base::Value(*cacheDate_) : base::Value(), kCacheDateKey);
    coder.encodeObject(base::Value(parentServiceClass_), kParentServiceClassKey);
    coder.encodeBool(isFromMockService_, kIsFromMockServiceKey);
}

bool VexoServiceResponse::initWithCoder(base::Coder& coder) {
    json_ = coder.decodeObjectForKey(kJSONKey);
    const base::Value date = coder.decodeObjectForKey(kCacheDateKey);
    if (const auto d = date.asDate()) cacheDate_ = *d;
    const base::Value name = coder.decodeObjectForKey(kParentServiceClassKey);
    if (const auto* text = name.asString()) parentServiceClass_ = *text;
    isFromMockService_ = coder.decodeBoolForKey(kIsFromMockServiceKey);
    return true;
}
