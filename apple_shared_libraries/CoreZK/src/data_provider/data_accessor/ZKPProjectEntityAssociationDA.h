#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "data_provider/data_accessor/ZKPDataAccessor.h"

class ZKPProject;
class ZKPProjectEntityAssociation;

// The links of projects to documents (attachments and invoices), table project_entity_table: one row per
// link naming the document by id and V3 type ("Attachable", "Invoice").
class ZKPProjectEntityAssociationDA : public ZKPDataAccessor {
public:
    using ProjectPtr = std::shared_ptr<ZKPProject>;
    using EntityPtr = std::shared_ptr<ZKPEntityBase>;
    using LinkPtr = std::shared_ptr<ZKPProjectEntityAssociation>;

    std::string className() const override { return "ZKPProjectEntityAssociationDA"; }
    static std::shared_ptr<ZKPProjectEntityAssociationDA> accessor();

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    // A link row: a hollow project, the hollow document of its id and type, the create time. (The base's
    // entity hook does not apply: a link is no entity.)
    LinkPtr associationFromResult(const sql::ResultSet& resultSet) const;
    // The link's project and document read in full; one without a stored row becomes null.
    void readDependentsForAssociation(ZKPProjectEntityAssociation& link) const;

    // A hollow attachment or invoice of the id; null, with a log line, for another type.
    EntityPtr getHollowEntityWithId(const std::optional<std::string>& entityId,
                                    const std::optional<std::string>& entityType) const;
    // The accessor of the document's class; null, with a log line, for another class.
    std::shared_ptr<ZKPDataAccessor> getEntityAccessor(const EntityPtr& entity) const;
    // The stored document of the id and type; null for another type (with a log line) or no row.
    EntityPtr getEntityById(const std::optional<std::string>& entityId,
                            const std::optional<std::string>& entityType) const;

    bool addAssociation(const LinkPtr& link);
    bool addAssociationForProject(const ProjectPtr& project, const EntityPtr& entity);
    // Matches project and document id alone, whatever the document's type.
    bool associationExistsBetweenProject(const ProjectPtr& project, const EntityPtr& entity);
    bool deleteAssociation(const LinkPtr& link);
    bool deleteAssociationBetweenProject(const ProjectPtr& project, const EntityPtr& entity);
    // The project's documents that can be read, newest first by their own create time; empty when none,
    // none for no project.
    std::optional<std::vector<EntityPtr>> getEntitiesForProject(const ProjectPtr& project);
};
