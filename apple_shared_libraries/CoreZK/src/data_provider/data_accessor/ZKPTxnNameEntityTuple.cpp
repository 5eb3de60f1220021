/*
 * Publishes the tuple's properties by name through the class builder and gives it a text form,
 * which shows the three text values and leaves out the contact.
 */
#include "data_provider/data_accessor/ZKPTxnNameEntityTuple.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "model/accounting/ZKPContact.h"

using Tuple = ZKPTxnNameEntityTuple;

const base::Class& ZKPTxnNameEntityTuple::runtimeClass =
    base::ClassBuilder<Tuple>::lazy("ZKPTxnNameEntityTuple", [](auto& c) {
        // The text properties go through getter and setter, while contact is bound to its field
        // directly.
        c.property("transactionId", &Tuple::transactionId, &Tuple::setTransactionId)
            .property("listEntityType", &Tuple::listEntityType, &Tuple::setListEntityType)
            .property("listEntityId", &Tuple::listEntityId, &Tuple::setListEntityId)
            .property("contact", &Tuple::contact_);
    });

std::string ZKPTxnNameEntityTuple::description() const {
    return base::format("[transactionId=%@; listEntityType=%@; listEntityId=%@]", transactionId_, listEntityType_,
                        listEntityId_);
}
