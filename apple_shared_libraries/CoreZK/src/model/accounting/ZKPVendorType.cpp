/*
 * Copies, archives and describes a vendor type, which can point to a parent type and so form a
 * chain. The archive methods must use the same three keys, and the registered property names match
 * them.
 */
#include "model/accounting/ZKPVendorType.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"

const base::Class& ZKPVendorType::runtimeClass =
    base::ClassBuilder<ZKPVendorType>::lazy("ZKPVendorType", [](base::ClassBuilder<ZKPVendorType>& c) {
        c.property("name", &ZKPVendorType::name_)
            .property("parent", &ZKPVendorType::parent_)
            .property("isActive", &ZKPVendorType::isActive_)
            .protocol("Copying")
            .protocol("Coding");
    });

std::shared_ptr<base::Object> ZKPVendorType::copy() const {
    auto made = std::make_shared<ZKPVendorType>();
    made->name_ = name_;
    // Only the pointer is copied, so a change to the parent shows through both objects.
    made->parent_ = parent_;
    made->isActive_ = isActive_;
    return made;
}

void ZKPVendorType::encodeWithCoder(base::Coder& coder) const {
    coder.encodeObject(name_ ? base::Value(*name_) : base::Value(), "name");
    // The parent is archived as an object, which brings in its own parent in turn; a top-level
    // type stores an empty Value.
    coder.encodeObject(parent_ ? base::Value(parent_) : base::Value(), "parent");
    coder.encodeBool(isActive_, "isActive");
}

bool ZKPVendorType::initWithCoder(base::Coder& coder) {
    const base::Value name = coder.decodeObjectOfClass(base::Class::kString, "name");
    name_ = name.asString() ? std::optional<std::string>(*name.asString()) : std::nullopt;
    parent_ = coder.decodeObjectOfClass<ZKPVendorType>("parent");
    isActive_ = coder.decodeBoolForKey("isActive");
    // Checked after the fields are assigned, so they may already have changed when this returns
    // false.
    return !coder.error();
}

std::string ZKPVendorType::description() const {
    return base::format("ZKPVendorType: name=%@; parent=%@; isActive=%d;", name_,
                        parent_ ? base::Value(parent_) : base::Value(), isActive_ ? 1 : 0);
}
