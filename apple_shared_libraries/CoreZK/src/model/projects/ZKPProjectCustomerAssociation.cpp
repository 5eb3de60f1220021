/*
 * Links a project with a customer: registers the three private members as properties, checks that
 * both ends of the link are present and builds the description text.
 */
#include "model/projects/ZKPProjectCustomerAssociation.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/Value.h"

const base::Class& ZKPProjectCustomerAssociation::runtimeClass =
    base::ClassBuilder<ZKPProjectCustomerAssociation>::lazy(
        "ZKPProjectCustomerAssociation", [](base::ClassBuilder<ZKPProjectCustomerAssociation>& c) {
            c.property("project", &ZKPProjectCustomerAssociation::project_)
                .property("customer", &ZKPProjectCustomerAssociation::customer_)
                .property("createTime", &ZKPProjectCustomerAssociation::createTime_);
        });

// Reports one error at a time, project first: with both missing the result is kErrorNoProject. The
// check is for presence only and does not validate the two objects themselves.
ZKPValidationResult ZKPProjectCustomerAssociation::validate() const {
    if (!project_) return zkpValidationFailure(kErrorNoProject);
    if (!customer_) return zkpValidationFailure(kErrorNoCustomer);
    return {};
}

std::string ZKPProjectCustomerAssociation::description() const {
    // Embeds the full descriptions of both objects, and shows "(null)" for a missing part.
    return base::format("<#ZKPProjectCustomerAssociation %@; project=%@; customer=%@; createTime=%@>", base::Object::description(),
                        project_ ? project_->description() : std::string("(null)"),
                        customer_ ? customer_->description() : std::string("(null)"),
                        createTime_ ? base::Value(*createTime_).description() : std::string("(null)"));
}
