#include "model/pulse/ZKPEvent.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

// A persistent text attribute of the entity.
template <class T, class Super>
void addText(base::ClassBuilder<T, Super>& builder, std::string name) {
    const std::string key = name;
    builder.property(
        std::move(name), "T@\"String\",&,N,D",
        [key](const T& event) { return event.value(key); },
        [key](T& event, const base::Value& v) {
            if (!v.isNull() && !v.asString()) return false;
            event.setValue(v, key);
            return true;
        });
}

std::shared_ptr<const base::EntityDescription> entityWith(std::string name, std::vector<std::string> attributes) {
    return std::make_shared<const base::EntityDescription>(std::move(name), std::move(attributes),
                                                           std::vector<std::string>{});
}

}  // namespace

const base::Class& ZKPEvent::runtimeClass = base::ClassBuilder<ZKPEvent, base::ManagedObject>::lazy(
    "ZKPEvent", [](base::ClassBuilder<ZKPEvent, base::ManagedObject>& builder) {
        builder.property(
            "timestamp", "T@\"Date\",&,N,D", [](const ZKPEvent& event) { return event.value("timestamp"); },
            [](ZKPEvent& event, const base::Value& v) {
                if (!v.isNull() && !v.asDate()) return false;
                event.setValue(v, "timestamp");
                return true;
            });
        addText(builder, "type");
    });

const base::Class& ZKPTransactionEvent::runtimeClass =
    base::ClassBuilder<ZKPTransactionEvent, ZKPEvent>::lazy(
        "ZKPTransactionEvent", [](base::ClassBuilder<ZKPTransactionEvent, ZKPEvent>& builder) {
            addText(builder, "transactionId");
        });

const base::Class& ZKPPastDueEvent::runtimeClass =
    base::ClassBuilder<ZKPPastDueEvent, ZKPTransactionEvent>::lazy(
        "ZKPPastDueEvent", [](base::ClassBuilder<ZKPPastDueEvent, ZKPTransactionEvent>& builder) {
            builder.property("daysPastDue", &ZKPPastDueEvent::daysPastDue, &ZKPPastDueEvent::setDaysPastDue);
            builder.property(
                "daysPastDueNumber", "T@\"Number\",&,N,D",
                [](const ZKPPastDueEvent& event) { return event.daysPastDueNumber(); },
                [](ZKPPastDueEvent& event, const base::Value& v) {
                    event.setDaysPastDueNumber(v);
                    return true;
                });
        });

const base::Class& ZKPAccountEvent::runtimeClass = base::ClassBuilder<ZKPAccountEvent, ZKPEvent>::lazy(
    "ZKPAccountEvent",
    [](base::ClassBuilder<ZKPAccountEvent, ZKPEvent>& builder) { addText(builder, "accountId"); });

namespace {

[[maybe_unused]] const bool kMappings[] = {
    registerXMLMapping("ZKPEvent", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.addAttributes({"timestamp", "type"});
                       }}),
    registerXMLMapping("ZKPTransactionEvent", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.addAttribute("transactionId");
                       }}),
    registerXMLMapping("ZKPPastDueEvent", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.addAttribute("daysPastDue");
                       }}),
    registerXMLMapping("ZKPAccountEvent", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.addAttribute("accountId");
                       }}),
};

}  // namespace

std::shared_ptr<const base::EntityDescription> ZKPEvent::entityDescription() {
    static const auto entity = entityWith("ZKPEvent", {"timestamp", "type"});
    return entity;
}

std::shared_ptr<const base::EntityDescription> ZKPTransactionEvent::entityDescription() {
    static const auto entity = entityWith("ZKPTransactionEvent", {"timestamp", "type", "transactionId"});
    return entity;
}

std::shared_ptr<const base::EntityDescription> ZKPPastDueEvent::entityDescription() {
    static const auto entity =
        entityWith("ZKPPastDueEvent", {"timestamp", "type", "transactionId", "daysPastDueNumber"});
    return entity;
}

std::shared_ptr<const base::EntityDescription> ZKPAccountEvent::entityDescription() {
    static const auto entity = entityWith("ZKPAccountEvent", {"timestamp", "type", "accountId"});
    return entity;
}

std::optional<base::Date> ZKPEvent::timestamp() const {
    return value("timestamp").asDate();
}

void ZKPEvent::setTimestamp(std::optional<base::Date> timestamp) {
    setValue(timestamp ? base::Value(*timestamp) : base::Value(), "timestamp");
}

std::optional<std::string> ZKPEvent::type() const { return text("type"); }

void ZKPEvent::setType(std::optional<std::string> type) { setText(std::move(type), "type"); }

std::optional<std::string> ZKPEvent::text(std::string_view name) const {
    const std::string* s = value(name).asString();
    return s ? std::optional(*s) : std::nullopt;
}

void ZKPEvent::setText(std::optional<std::string> text, std::string_view name) {
    setValue(text ? base::Value(std::move(*text)) : base::Value(), name);
}

std::string ZKPEvent::description() const { return base::format("<Event: timestamp:%@>", value("timestamp")); }

std::int32_t ZKPPastDueEvent::daysPastDue() const {
    const base::Value& number = daysPastDueNumber();
    return number.isNull() ? 0 : static_cast<std::int32_t>(number.integerValue());
}

void ZKPPastDueEvent::setDaysPastDue(std::int32_t days) {
    setDaysPastDueNumber(base::Value(static_cast<std::int64_t>(days)));
}
