/*
 * Registers the balance, e-mail and phone properties on top of the company name row, and extends
 * its kind test and description.
 */
#include "AdvancedReports/ZKPVendorWithEmailPhoneBalance.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"

const base::Class& ZKPVendorWithEmailPhoneBalance::runtimeClass =
    base::ClassBuilder<ZKPVendorWithEmailPhoneBalance, ZKPVendorWithCompanyNameObject>::lazy(
        "ZKPVendorWithEmailPhoneBalance",
        [](base::ClassBuilder<ZKPVendorWithEmailPhoneBalance, ZKPVendorWithCompanyNameObject>& c) {
            c.property("openBalance", &ZKPVendorWithEmailPhoneBalance::openBalance,
                       &ZKPVendorWithEmailPhoneBalance::setOpenBalance)
                .property("emailAddress", &ZKPVendorWithEmailPhoneBalance::emailAddress,
                          &ZKPVendorWithEmailPhoneBalance::setEmailAddress)
                .property("phoneNumber", &ZKPVendorWithEmailPhoneBalance::phoneNumber,
                          &ZKPVendorWithEmailPhoneBalance::setPhoneNumber);
        });

bool ZKPVendorWithEmailPhoneBalance::isOfMyKind(const base::Object& other) const {
    return dynamic_cast<const ZKPVendorWithEmailPhoneBalance*>(&other) != nullptr;
}

std::string ZKPVendorWithEmailPhoneBalance::description() const {
    // Own fields come first, then the parents' text. With only id 7 and name Ann set, the end
    // reads "companyName: (null) [ZKPVendorWithEmailPhoneBalance] contactId: 7 name: Ann", since
    // className() is virtual.
    return base::format("emailAddress: %@ phoneNumber: %@ openBalance: %@ %@", emailAddress_.value_or("(null)"),
                        phoneNumber_.value_or("(null)"), openBalance_ ? openBalance_->toString() : std::string("(null)"),
                        ZKPVendorWithCompanyNameObject::description());
}
