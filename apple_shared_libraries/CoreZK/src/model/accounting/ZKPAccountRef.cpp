/*
 * Fills an account reference from a service map, copies it and renders it as text; both fields are
 * optional and stay independent of each other.
 */
#include "model/accounting/ZKPAccountRef.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"

const base::Class& ZKPAccountRef::runtimeClass =
    base::ClassBuilder<ZKPAccountRef>::lazy("ZKPAccountRef", [](base::ClassBuilder<ZKPAccountRef>& c) {
        c.property("entityId", &ZKPAccountRef::entityId_)
            .property("currentBalance", &ZKPAccountRef::currentBalance_)
            .protocol("Copying")
            .protocol("ZKPEntityBaseProtocol");
    });

void ZKPAccountRef::entityFromNextGenMap(const base::Dictionary& map) {
    // The id is text; a number is taken as its decimal text. The balance keeps the exact digits of the JSON.
    const base::Value* id = map.find("accountId");
    // Text "42" and number 42 both give the id "42". Any other kind, or no member, clears the id,
    // so a reused object keeps nothing from an earlier map.
    if (id && id->isString())
        entityId_ = *id->asString();
    else if (id && (id->isInteger() || id->isDecimal()))
        entityId_ = id->stringValue();
    else
        entityId_.reset();
    const base::Value* balance = map.find("accountBalance");
    // A balance sent as text is not parsed: "12.50" in quotes gives none, while the number 12.50
    // is taken.
    if (balance && (balance->isDecimal() || balance->isInteger()))
        currentBalance_ = balance->decimalValue();
    else
        currentBalance_.reset();
}

std::shared_ptr<base::Object> ZKPAccountRef::copy() const {
    auto made = std::make_shared<ZKPAccountRef>();
    made->entityId_ = entityId_;
    made->currentBalance_ = currentBalance_;
    return made;
}

std::string ZKPAccountRef::description() const {
    const base::Value balance = currentBalance_ ? base::Value(*currentBalance_) : base::Value();
    return base::format("#ZKPAccountRef: [entityId=%@; currentBalance=%@]", entityId_, balance);
}
