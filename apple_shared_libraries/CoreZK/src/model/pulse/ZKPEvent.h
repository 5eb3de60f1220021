#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Date.h"
#include "base/EntityDescription.h"
#include "base/ManagedObject.h"

// A business event of the pulse: a managed object whose fields are the persistent attributes of its
// entity (named like its class). XML attributes "timestamp" and "type".
class ZKPEvent : public base::ManagedObject {
public:
    using base::ManagedObject::ManagedObject;

    // Entity "ZKPEvent": "timestamp", "type".
    static std::shared_ptr<const base::EntityDescription> entityDescription();

    std::string className() const override { return base::Object::className(); }

    std::optional<base::Date> timestamp() const;
    void setTimestamp(std::optional<base::Date> timestamp);
    std::optional<std::string> type() const;
    void setType(std::optional<std::string> type);

    // "<Event: timestamp:%@>".
    std::string description() const override;

    static const base::Class& runtimeClass;

protected:
    std::optional<std::string> text(std::string_view name) const;
    void setText(std::optional<std::string> text, std::string_view name);
};

// An event of a transaction: adds "transactionId".
class ZKPTransactionEvent : public ZKPEvent {
public:
    using ZKPEvent::ZKPEvent;

    static std::shared_ptr<const base::EntityDescription> entityDescription();

    std::optional<std::string> transactionId() const { return text("transactionId"); }
    void setTransactionId(std::optional<std::string> id) { setText(std::move(id), "transactionId"); }

    static const base::Class& runtimeClass;
};

// A transaction past its due date: adds "daysPastDue", held as the number "daysPastDueNumber".
class ZKPPastDueEvent : public ZKPTransactionEvent {
public:
    using ZKPTransactionEvent::ZKPTransactionEvent;

    static std::shared_ptr<const base::EntityDescription> entityDescription();

    // Null until set.
    const base::Value& daysPastDueNumber() const { return value("daysPastDueNumber"); }
    void setDaysPastDueNumber(base::Value number) { setValue(std::move(number), "daysPastDueNumber"); }
    // The whole number of daysPastDueNumber; 0 without one.
    std::int32_t daysPastDue() const;
    void setDaysPastDue(std::int32_t days);

    static const base::Class& runtimeClass;
};

// An event of an account: adds "accountId".
class ZKPAccountEvent : public ZKPEvent {
public:
    using ZKPEvent::ZKPEvent;

    static std::shared_ptr<const base::EntityDescription> entityDescription();

    std::optional<std::string> accountId() const { return text("accountId"); }
    void setAccountId(std::optional<std::string> id) { setText(std::move(id), "accountId"); }

    static const base::Class& runtimeClass;
};
