#include "model/pulse/ZKPPulseRequest.h"

#include "base/Class.h"
#include "base/ClassBuilder.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPPulseCategory::runtimeClass = base::ClassBuilder<ZKPPulseCategory>::lazy(
    "ZKPPulseCategory",
    [](base::ClassBuilder<ZKPPulseCategory>& c) { c.property("eventType", &ZKPPulseCategory::eventType); });

const base::Class& ZKPPulseRequest::runtimeClass =
    base::ClassBuilder<ZKPPulseRequest>::lazy("ZKPPulseRequest", [](base::ClassBuilder<ZKPPulseRequest>& c) {
        c.property("since", &ZKPPulseRequest::since)
            .property("startIndex", &ZKPPulseRequest::startIndex)
            .property("count", &ZKPPulseRequest::count)
            .property("categories", &ZKPPulseRequest::categories_);
    });

const base::Class& ZKPPulse::runtimeClass =
    base::ClassBuilder<ZKPPulse>::lazy("ZKPPulse", [](base::ClassBuilder<ZKPPulse>& c) {
        c.property("lastUpdate", &ZKPPulse::lastUpdate)
            .property("startIndex", &ZKPPulse::startIndex)
            .property("totalCount", &ZKPPulse::totalCount)
            .property("events", &ZKPPulse::events)
            .property("transactions", &ZKPPulse::transactions)
            .property("customers", &ZKPPulse::customers)
            .property("accounts", &ZKPPulse::accounts);
    });

const base::Class& ZKPPulseResponse::runtimeClass = base::ClassBuilder<ZKPPulseResponse>::lazy(
    "ZKPPulseResponse", [](base::ClassBuilder<ZKPPulseResponse>& c) {
        c.property("errorCode", &ZKPPulseResponse::errorCode)
            .property("errorMessage", &ZKPPulseResponse::errorMessage)
            .property("pulse", &ZKPPulseResponse::pulse);
    });

namespace {

// Classes of other areas are found by name: one that is not part of the program is not accepted.
[[maybe_unused]] const bool kMappings[] = {
    registerXMLMapping("ZKPPulseCategory",
                       {.getXMLElementName = [](const base::Class&) { return std::string("category"); },
                        .fillXMLMetaData = [](XMLComplexElementMetaData& node) { node.addAttribute("eventType"); }}),
    registerXMLMapping("ZKPPulseRequest", {.fillXMLMetaData =
                                               [](XMLComplexElementMetaData& node) {
                                                   node.addAttributes({"since", "startIndex", "count"});
                                                   node.addArrayWithName("categories", {&ZKPPulseCategory::runtimeClass});
                                               }}),
    registerXMLMapping("ZKPPulseResponse", {.fillXMLMetaData =
                                                [](XMLComplexElementMetaData& node) {
                                                    node.addSimpleChildElement("errorCode");
                                                    node.addSimpleChildElement("errorMessage");
                                                    node.addChildElement("pulse");
                                                }}),
    registerXMLMapping("ZKPPulse", {.fillXMLMetaData =
                                        [](XMLComplexElementMetaData& node) {
                                            node.addAttributes({"lastUpdate", "startIndex", "totalCount"});
                                            node.addArrayWithName("events", {base::Class::named("ZKPTransactionEvent"),
                                                                             base::Class::named("ZKPPastDueEvent"),
                                                                             base::Class::named("ZKPAccountEvent")});
                                            node.addArrayWithName("transactions", {base::Class::named("ZKPInvoice"),
                                                                                   base::Class::named("ZKPPayment")});
                                            node.addArrayWithName("customers", {base::Class::named("ZKPCustomer")});
                                            node.addArrayWithName("accounts", {base::Class::named("ZKPAccount")});
                                        }}),
};

}  // namespace

ZKPPulseRequest::ZKPPulseRequest(std::initializer_list<std::string> categories)
    : ZKPPulseRequest(std::vector<std::string>(categories)) {}

ZKPPulseRequest::ZKPPulseRequest(const std::vector<std::string>& categories) {
    categories_.reserve(categories.size() > 5 ? categories.size() : 5);
    for (const std::string& type : categories) categories_.push_back(std::make_shared<ZKPPulseCategory>(type));
}

bool ZKPPulseResponse::hasData() const {
    return pulse && (!pulse->events.empty() || !pulse->transactions.empty() || !pulse->accounts.empty());
}
