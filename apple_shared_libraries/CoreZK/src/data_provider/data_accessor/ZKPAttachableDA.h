#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data_provider/data_accessor/ZKPDataAccessor.h"

class ZKPAttachable;
class ZKPAttachableAssociationDA;
class ZKPCustomer;

// The cached attachments ("Attachable"), table attachable_table_v3, with their links through the link
// accessor. There is no deleted flag: a deleted attachment loses its row and its links. A dictionary without
// "SyncToken" and "status" is a refresh of the short-lived download links, which leaves the rest of the row
// alone. Every read answers the attachments with their links, none when nothing matches; the entity id,
// V3 type and categories of a query are bound, one placeholder each.
class ZKPAttachableDA : public ZKPDataAccessor {
public:
    using AttachablePtr = std::shared_ptr<ZKPAttachable>;
    using AttachableList = std::vector<AttachablePtr>;
    using OptionalAttachables = std::optional<AttachableList>;
    using Categories = std::vector<std::string>;
    using CustomerList = std::vector<std::shared_ptr<ZKPCustomer>>;

    // A statement and the values of its placeholders.
    struct Statement {
        std::string sql;
        std::vector<base::Value> args;
    };

    std::string className() const override { return "ZKPAttachableDA"; }
    // The base's construction, then the link accessor.
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    // The attachment's links (none without rows).
    void readDependentsForEntity(const ZKPEntityPtr& entity) override;
    const std::shared_ptr<ZKPAttachableAssociationDA>& associationDA() const { return associationDA_; }

    // ---- Writes
    // YES for an empty batch; otherwise the link accessor's write of the whole batch.
    bool updateContainedEntities(const ZKPV3Batch& entities) override;
    // The whole record, or for a link refresh the two download links only.
    bool updateOneEntity(const base::Value& entity) override;
    // Both answer YES when no row of that id exists.
    bool isEntityMarkedAsDeleted(const std::string& entityId) override;
    bool isEntityMissingOrMarkedAsDeleted(const std::string& entityId) override;
    // Removes the row and its links.
    bool markEntityAsDeleted(const base::Value& entity) override;
    bool deleteOneEntity(const base::Value& entity);
    bool deleteOneAttachable(const ZKPAttachable& attachable);
    // The batch is not empty and its first dictionary is a link refresh.
    static bool areEntitiesUpdatesForTemporaryURIs(const ZKPV3Batch& entities);
    // Neither a "SyncToken" nor a "status" value.
    static bool isJSONUpdateForTemporaryURIs(const base::Value& entity);

    // ---- Reads, newest first unless noted. With includeSubs a customer's attachments come with those of
    // every job below it. A null entity asks for the attachments linked to nothing.
    OptionalAttachables attachablesForEntity(const ZKPEntityPtr& entity);
    // An empty category is no condition.
    OptionalAttachables attachablesForEntityWithCategory(const ZKPEntityPtr& entity, const std::string& category);
    OptionalAttachables attachablesForEntityWithCategories(const ZKPEntityPtr& entity, const Categories& categories);
    OptionalAttachables attachablesForEntityWithCategoriesLimitedTo(const ZKPEntityPtr& entity,
                                                                    const Categories& categories, std::int64_t count);
    OptionalAttachables attachablesForEntityWithCategoryIncludeSubs(const ZKPEntityPtr& entity,
                                                                    const std::string& category, bool includeSubs);
    OptionalAttachables attachablesForEntityWithCategoriesIncludeSubs(const ZKPEntityPtr& entity,
                                                                      const Categories& categories, bool includeSubs);
    OptionalAttachables attachablesForEntityWithCategoriesIncludeSubsLimitedTo(const ZKPEntityPtr& entity,
                                                                               const Categories& categories,
                                                                               bool includeSubs, std::int64_t count);
    OptionalAttachables feedAttachablesForEntity(const ZKPEntityPtr& entity);
    OptionalAttachables feedAttachablesForEntityLimitedTo(const ZKPEntityPtr& entity, std::int64_t count);
    OptionalAttachables feedAttachablesForEntityIncludeSubs(const ZKPEntityPtr& entity, bool includeSubs);
    // By the linked entities' V3 type (an empty type: linked to nothing), in table order; an attachment
    // linked to two entities of the type comes twice. The limited forms are newest first.
    OptionalAttachables attachablesForV3EntityTypeWithCategory(const std::string& type, const std::string& category);
    OptionalAttachables attachablesForV3EntityTypeWithCategories(const std::string& type, const Categories& categories);
    OptionalAttachables attachablesForV3EntityTypeWithCategoriesLimitedTo(const std::string& type,
                                                                          const Categories& categories,
                                                                          std::int64_t count);
    OptionalAttachables feedAttachablesForV3EntityType(const std::string& type);
    OptionalAttachables feedAttachablesForV3EntityTypeLimitedTo(const std::string& type, std::int64_t count);
    OptionalAttachables allAttachables();
    OptionalAttachables allAttachablesWithCategory(const std::string& category);
    OptionalAttachables allAttachablesWithCategories(const Categories& categories);
    OptionalAttachables allAttachablesWithCategoriesLimitedTo(const Categories& categories, std::int64_t count);
    OptionalAttachables allFeedAttachables();

    // The newest of attachablesForEntityWithCategory; null when none.
    AttachablePtr firstAttachableForEntity(const ZKPEntityPtr& entity, const std::string& category);
    AttachablePtr getAttachableDetailById(const std::optional<std::string>& attachableId);
    std::optional<std::string> getTempDownloadURIById(const std::string& attachableId);
    std::optional<std::string> getThumbnailTempDownloadURIById(const std::string& attachableId);

    // The customers' contactPhotoAttachable: the newest "Contact Photo" of each, in groups of 100 customers.
    void readContactPhotoAttachablesForOneCustomer(const std::shared_ptr<ZKPCustomer>& customer);
    void readContactPhotoAttachablesForCustomers(const CustomerList& customers);

    // "Image", "Receipt", "Document", "Sound", "Other" and the blank category.
    static const Categories& feedCategories();

    // ---- Statements
    struct CategoryList {
        std::string placeholders;
        std::vector<base::Value> values;
    };
    static CategoryList getSQLListofCategories(const Categories& categories);
    static CategoryList getSQLClauseForFeedCategories();
    Statement sqlToRetrieveAttachablesForEntity(const ZKPEntityPtr& entity, const Categories& categories,
                                                bool includeSubs);
    Statement sqlToRetrieveAttachablesForV3EntityType(const std::string& type, const Categories& categories);
    Statement sqlToRetrieveAllAttachablesWithCategories(const Categories& categories);

    // The row's attachment, its columns read by name.
    static AttachablePtr attachableSummaryFromResultSet(const sql::ResultSet& resultSet);

    static constexpr std::size_t kContactPhotoGroupSize = 100;

private:
    OptionalAttachables read(Statement statement);
    std::optional<std::string> linkForId(const char* column, const std::string& attachableId);

    std::shared_ptr<ZKPAttachableAssociationDA> associationDA_;
};
