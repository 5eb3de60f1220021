#include "xml/ChildElementInfo.h"

#include "base/Format.h"
#include "xml/XMLArrayElementMetaData.h"

ChildElementInfo::ChildElementInfo(bool isArray, std::string propertyName,
                                   std::shared_ptr<XMLSimpleElementMetaData> metaData)
    : isArray_(isArray),
      wrapper_(dynamic_cast<const XMLArrayElementMetaData*>(metaData.get()) != nullptr),
      propertyName_(std::move(propertyName)),
      metaData_(std::move(metaData)) {}

std::string ChildElementInfo::description() const {
    return base::format("propertyName=%@; isPropertyArray=%d; XML element name=%@", propertyName_, isArray_ ? 1 : 0,
                        metaData_ ? metaData_->name() : std::string("(null)"));
}
