#pragma once

#include <memory>
#include <string_view>

#include "base/ManagedObjectContext.h"
#include "xml/XMLManagedObjectContext.h"

// The reader's object store for a pulse: the event records are inserted into the in-memory context under
// their entities, which the event classes describe themselves.
class ZKPPulseObjectContext : public XMLManagedObjectContext {
public:
    explicit ZKPPulseObjectContext(std::shared_ptr<base::ManagedObjectContext> context)
        : context_(std::move(context)) {}

    const std::shared_ptr<base::ManagedObjectContext>& managedObjectContext() const { return context_; }

    // Null for a name that is no pulse event entity.
    std::shared_ptr<base::Object> insertNewObjectForEntityForName(std::string_view entityName) override;

private:
    std::shared_ptr<base::ManagedObjectContext> context_;
};
