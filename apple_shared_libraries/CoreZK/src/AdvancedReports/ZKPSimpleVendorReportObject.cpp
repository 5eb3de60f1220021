/*
 * Registers the vendor row's properties by name and bases equality and hash on the contact id,
 * with the name left out of both.
 */
#include "AdvancedReports/ZKPSimpleVendorReportObject.h"

#include <functional>

#include "base/ClassBuilder.h"
#include "base/Format.h"

const base::Class& ZKPSimpleVendorReportObject::runtimeClass =
    base::ClassBuilder<ZKPSimpleVendorReportObject>::lazy(
        "ZKPSimpleVendorReportObject", [](base::ClassBuilder<ZKPSimpleVendorReportObject>& c) {
            c.property("contactId", &ZKPSimpleVendorReportObject::contactId,
                       &ZKPSimpleVendorReportObject::setContactId)
                .property("name", &ZKPSimpleVendorReportObject::name, &ZKPSimpleVendorReportObject::setName);
        });

// Virtual because isEqual asks it which rows may be compared; a subclass narrows the test to its
// own class without rewriting isEqual.
bool ZKPSimpleVendorReportObject::isOfMyKind(const base::Object& other) const {
    return dynamic_cast<const ZKPSimpleVendorReportObject*>(&other) != nullptr;
}

bool ZKPSimpleVendorReportObject::isEqual(const base::Object& other) const {
    if (this == &other) return true;
    if (!isOfMyKind(other)) return false;
    const auto& theirs = static_cast<const ZKPSimpleVendorReportObject&>(other).contactId_;
    return contactId_ && theirs && *contactId_ == *theirs;
}

std::size_t ZKPSimpleVendorReportObject::hash() const {
    // Uses the same id as isEqual, so equal rows hash alike even when one is of a subclass.
    return contactId_ ? std::hash<std::string>{}(*contactId_) : base::Object::hash();
}

std::string ZKPSimpleVendorReportObject::description() const {
    return base::format("[%@] contactId: %@ name: %@", className(), contactId_.value_or("(null)"),
                        name_.value_or("(null)"));
}
