#pragma once

#include <memory>
#include <string>

#include "base/Object.h"

class XMLSimpleElementMetaData;

// One entry of a complex element's child table.
class ChildElementInfo : public base::Object {
public:
    ChildElementInfo(bool isArray, std::string propertyName, std::shared_ptr<XMLSimpleElementMetaData> metaData);

    // The property's declared class is the array class or a subclass of it.
    bool isArray() const { return isArray_; }
    const std::string& propertyName() const { return propertyName_; }
    const std::shared_ptr<XMLSimpleElementMetaData>& metaData() const { return metaData_; }
    bool isWrappedArray() const { return isArray_ && wrapper_; }
    bool isFlatArray() const { return isArray_ && !wrapper_; }

    std::string className() const override { return "ChildElementInfo"; }
    // "propertyName=%@; isPropertyArray=%d; XML element name=%@"
    std::string description() const override;

private:
    bool isArray_;
    bool wrapper_;  // metaData_ is an XMLArrayElementMetaData
    std::string propertyName_;
    std::shared_ptr<XMLSimpleElementMetaData> metaData_;
};
