/*
 * Registers the class and its three optional strings as named properties, each with a getter and a
 * setter, and formats the same three values into one line of text for the object's description.
 */
#include "data_provider/data_accessor/ZKPCustomerSubFields.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"

const base::Class& ZKPCustomerSubFields::runtimeClass = base::ClassBuilder<ZKPCustomerSubFields>::lazy(
    "ZKPCustomerSubFields", [](base::ClassBuilder<ZKPCustomerSubFields>& c) {
        c.property("id", &ZKPCustomerSubFields::id, &ZKPCustomerSubFields::setId)
            .property("name", &ZKPCustomerSubFields::name, &ZKPCustomerSubFields::setName)
            .property("parentId", &ZKPCustomerSubFields::parentId, &ZKPCustomerSubFields::setParentId);
    });

std::string ZKPCustomerSubFields::description() const {
    return base::format("id=%@; name=%@; parentId=%@", id_, name_, parentId_);
}
