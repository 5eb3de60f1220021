#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"
#include "model/protocol/ZKPOperation.h"

// An operation on entities of one type (attribute "type": the entity class's type name).
class ZKPZKEntityOperation : public ZKPOperation {
public:
    std::optional<std::string> type;

    std::string description() const override;

    static const base::Class& runtimeClass;
};

// New or changed entities: element "zkWriteOperation" with the list "entities", each entity under its own
// element; read, the list accepts "invoice", "customer", "salesReceipt", "note" and "payment".
class ZKPZKWriteOperation : public ZKPZKEntityOperation {
public:
    using EntityList = std::vector<std::shared_ptr<base::Object>>;

    ZKPZKWriteOperation() { entities.reserve(2); }

    EntityList entities;

    static const base::Class& runtimeClass;
};

// Entities to remove: element "zkDeleteOperation" with the list "entities"; read, the list accepts
// "estimate", "invoice" and "salesReceipt".
class ZKPZKDeleteOperation : public ZKPZKEntityOperation {
public:
    using EntityList = std::vector<std::shared_ptr<base::Object>>;

    ZKPZKDeleteOperation() { entities.reserve(1); }

    EntityList entities;

    static const base::Class& runtimeClass;
};
