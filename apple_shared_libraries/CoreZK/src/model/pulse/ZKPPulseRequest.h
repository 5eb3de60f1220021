#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Object.h"

// One event category of a pulse request: element "category", attribute "eventType".
class ZKPPulseCategory : public base::Object {
public:
    ZKPPulseCategory() = default;
    explicit ZKPPulseCategory(std::optional<std::string> type) : eventType(std::move(type)) {}

    std::optional<std::string> eventType;

    static const base::Class& runtimeClass;
};

// A request for the business events since a time, by category and in pages: element "pulseRequest" with
// the attributes "since", "startIndex", "count" and the list "categories" of "category" elements.
class ZKPPulseRequest : public base::Object {
public:
    using CategoryList = std::vector<std::shared_ptr<ZKPPulseCategory>>;

    ZKPPulseRequest() : ZKPPulseRequest(std::initializer_list<std::string>{}) {}
    // One category per text, in order.
    explicit ZKPPulseRequest(std::initializer_list<std::string> categories);
    explicit ZKPPulseRequest(const std::vector<std::string>& categories);

    std::optional<base::Date> since;
    std::int32_t startIndex = 0;
    std::int32_t count = 0;

    const CategoryList& categories() const { return categories_; }
    CategoryList& categories() { return categories_; }

    static const base::Class& runtimeClass;

private:
    CategoryList categories_;
};

// The data of a pulse: element "pulse" with the attributes "lastUpdate", "startIndex", "totalCount" and the
// lists "events", "transactions", "customers" and "accounts".
class ZKPPulse : public base::Object {
public:
    using List = std::vector<std::shared_ptr<base::Object>>;

    std::optional<base::Date> lastUpdate;
    std::int32_t startIndex = 0;
    std::int32_t totalCount = 0;
    // Transaction, past-due and account events.
    List events;
    // Invoices and payments.
    List transactions;
    List customers;
    List accounts;

    static const base::Class& runtimeClass;
};

// The answer to a pulse request: element "pulseResponse" with the simple children "errorCode" and
// "errorMessage" and the child "pulse".
class ZKPPulseResponse : public base::Object {
public:
    std::int32_t errorCode = 0;
    std::optional<std::string> errorMessage;
    std::shared_ptr<ZKPPulse> pulse;

    // The pulse holds an event, a transaction or an account; customers alone do not count.
    bool hasData() const;

    static const base::Class& runtimeClass;
};
