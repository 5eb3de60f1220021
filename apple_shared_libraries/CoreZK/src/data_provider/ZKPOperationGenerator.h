#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Object.h"

class ZKPDocumentViewOperation;
class ZKPEntityBase;
class ZKPEntityFetchRule;
class ZKPId;
class ZKPNvsTxnModOperation;
class ZKPNvsTxnReadOperation;
class ZKPOperation;
class ZKPSalesTransaction;
class ZKPTransactionFilter;
class ZKPZKReadOperation;
namespace base {
class Class;
}

// Builds the operations of the older XML protocol, and the v2 data-services transaction operations, from
// model classes and entities. Stateless; the operations it makes belong to the request that receives them.
class ZKPOperationGenerator : public base::Object {
public:
    using EntityPtr = std::shared_ptr<ZKPEntityBase>;
    using EntityList = std::vector<EntityPtr>;
    using OperationPtr = std::shared_ptr<ZKPOperation>;
    using OperationList = std::vector<OperationPtr>;
    using ReadPtr = std::shared_ptr<ZKPZKReadOperation>;
    using IdList = std::vector<std::shared_ptr<ZKPId>>;

    static std::shared_ptr<ZKPOperationGenerator> generator();
    std::string className() const override { return "ZKPOperationGenerator"; }

    // An updated-since read of the class's entity type: thin objects and page size from the type's fetch
    // parameters (300 a page without any), the type's last update time (none: a full read), page 1 under
    // a new paging token.
    ReadPtr getReadOperationForClass(const base::Class& cls) const;
    std::vector<ReadPtr> getReadOperationsForClasses(const std::vector<const base::Class*>& classes) const;
    // A transaction read. The distant-past date reads in full; none keeps the type's last update time;
    // page size 0 (or less) takes the type's. Contacts restrict the read to those customers.
    ReadPtr getReadOperationForTransactionClass(const base::Class& cls,
                                                const std::shared_ptr<ZKPTransactionFilter>& filter,
                                                const std::optional<base::Date>& updatedSince,
                                                const std::optional<EntityList>& contacts,
                                                std::int32_t pageSize) const;
    ReadPtr getReadOperationForTransactionClassWithStatus(const base::Class& cls,
                                                          const std::optional<std::string>& status) const;
    ReadPtr getReadOperationForTransactionClass(const base::Class& cls) const;
    // None when all three are none.
    static std::shared_ptr<ZKPTransactionFilter> getTransactionFilterWithStatus(
        const std::optional<std::string>& status, const std::optional<base::Date>& from,
        const std::optional<base::Date>& to);
    // A read of the entity by its id (never paged), depending on the operation when one is given.
    ReadPtr getDetailReadOperationForObject(const EntityPtr& entity, const OperationPtr& dependency) const;
    std::vector<ReadPtr> getDetailReadOperationsForObjects(const EntityList& entities,
                                                           const OperationPtr& dependency) const;
    // The write (reusing the entity's create operation id, or giving it the write's), then a detail read
    // of each dependent depending on it.
    OperationList getOperationsToUpdate(const EntityPtr& entity, const EntityList& dependents) const;
    // The delete of a copy carrying only id, sync token and last update time, then the dependents' reads.
    OperationList getOperationsToDelete(const EntityPtr& entity, const EntityList& dependents) const;
    std::shared_ptr<ZKPDocumentViewOperation> getDocumentViewOperation(
        const std::shared_ptr<ZKPSalesTransaction>& transaction) const;
    // The class's v2 read with the transaction's id; none for a class without one.
    std::shared_ptr<ZKPNvsTxnReadOperation> getNvsTxnReadOperation(
        const std::shared_ptr<ZKPSalesTransaction>& transaction) const;
    // The class's v2 modify, as it comes; none for a class without one.
    std::shared_ptr<ZKPNvsTxnModOperation> getNvsTxnModOperation(
        const std::shared_ptr<ZKPSalesTransaction>& transaction) const;
    // One id per entity, its external id; none for none or an empty list.
    static std::optional<IdList> getReferenceIdListForEntities(const std::optional<EntityList>& entities);
    // getReadOperationForClass of the model class the rule names; none for a class outside the table.
    ReadPtr readOperationFromSyncRule(const ZKPEntityFetchRule& rule) const;
    // The model class of a name, from the fixed table of the classes the v2 client reads; null otherwise.
    static const base::Class* modelClassNamed(const std::string& name);
    static std::string getAssertionMessageForNilObject() {
        return "Creating Operations for Nil Entities is not allowed";
    }
};
