/*
 * Keeps the links between projects and their attachments or invoices in project_entity_table.
 * Because a document can be of two classes, each row stores a type text next to the id, and that
 * text picks the class to build and the accessor to read from. Adding checks the link, refuses a
 * duplicate, stamps the time and inserts. Listing first turns rows into links with id-only
 * objects, closes the result set, then loads the stored documents and sorts them by their own
 * create time.
 */
#include "data_provider/data_accessor/ZKPProjectEntityAssociationDA.h"

#include <algorithm>

#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPAttachableDA.h"
#include "data_provider/data_accessor/ZKPInvoiceDA.h"
#include "data_provider/data_accessor/ZKPProjectDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/attachables/ZKPAttachable.h"
#include "model/projects/ZKPProject.h"
#include "model/projects/ZKPProjectEntityAssociation.h"
#include "utilities/ZKPLogger.h"

namespace {

// A missing id is bound as SQL NULL, which "=" does not match, so an object without an id finds no
// link.
base::Value valueOf(const std::optional<std::string>& text) { return text ? base::Value(*text) : base::Value(); }

const std::string& attachableType() {
    // Worked out on the first call and then reused, so the model class is not asked during static
    // initialisation.
    static const std::string type = ZKPEntityBase::v3EntityTypeOf<ZKPAttachable>();
    return type;
}
const std::string& invoiceType() {
    static const std::string type = ZKPEntityBase::v3EntityTypeOf<ZKPInvoice>();
    return type;
}

void logUnsupportedType(const std::optional<std::string>& entityType) {
    ZKP_LOG_ERROR(
        base::format("Attempted to get an entity of an unsupported type: entityType = %@", entityType.value_or("(null)")));
}

}  // namespace

std::shared_ptr<ZKPProjectEntityAssociationDA> ZKPProjectEntityAssociationDA::accessor() {
    return ZKPDataAccessor::accessor<ZKPProjectEntityAssociationDA>();
}

void ZKPProjectEntityAssociationDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPProjectEntityAssociation::runtimeClass;
    metaData.tableName = "project_entity_table";
    // The insert and the listing query repeat these names in their SQL text; change them together.
    metaData.fieldNames = {"projectId", "entityId", "entityType", "createTime"};
}

ZKPProjectEntityAssociationDA::LinkPtr ZKPProjectEntityAssociationDA::associationFromResult(
    const sql::ResultSet& rs) const {
    auto link = std::make_shared<ZKPProjectEntityAssociation>();
    link->setProject(ZKPEntityBase::hollowInstanceWithId<ZKPProject>(rs.stringForColumn("projectId")));
    // An unsupported type leaves the entity null, while the link still carries its project and
    // time. getEntitiesForProject() later drops such a link.
    link->setEntity(getHollowEntityWithId(rs.stringForColumn("entityId"), rs.stringForColumn("entityType")));
    link->setCreateTime(timeStampForColumn(rs, "createTime"));
    return link;
}

void ZKPProjectEntityAssociationDA::readDependentsForAssociation(ZKPProjectEntityAssociation& link) const {
    // Starts as null and is set even when the accessor or the row is missing, so a hollow project
    // does not stay on the link looking like a loaded one.
    std::shared_ptr<ZKPProject> project;
    if (auto projects = ZKPProjectDA::accessor(); projects && link.project())
        if (auto found = projects->getDetailById(link.project()->internalId()))
            project = std::dynamic_pointer_cast<ZKPProject>(*found);
    link.setProject(std::move(project));
    // Leaves early because getEntityAccessor() would log a null entity as an unsupported type, and
    // associationFromResult() has already logged the type in that case.
    if (!link.entity()) return;
    EntityPtr document;
    if (auto documents = getEntityAccessor(link.entity()))
        if (auto found = documents->getDetailById(link.entity()->internalId())) document = *found;
    link.setEntity(std::move(document));
}

ZKPProjectEntityAssociationDA::EntityPtr ZKPProjectEntityAssociationDA::getHollowEntityWithId(
    const std::optional<std::string>& entityId, const std::optional<std::string>& entityType) const {
    // An absent type compares unequal to both texts and so ends in the log line. A new kind of
    // document needs a branch here, in getEntityAccessor() and in getEntityById(), which each
    // choose on their own.
    if (entityType == attachableType()) return ZKPEntityBase::hollowInstanceWithId<ZKPAttachable>(entityId);
    if (entityType == invoiceType()) return ZKPEntityBase::hollowInstanceWithId<ZKPInvoice>(entityId);
    logUnsupportedType(entityType);
    return nullptr;
}

std::shared_ptr<ZKPDataAccessor> ZKPProjectEntityAssociationDA::getEntityAccessor(const EntityPtr& entity) const {
    // Chooses by the object's class, not by the stored type text, so it also works for an entity
    // that did not come from a row.
    if (std::dynamic_pointer_cast<ZKPAttachable>(entity)) return ZKPDataAccessor::accessor<ZKPAttachableDA>();
    if (std::dynamic_pointer_cast<ZKPInvoice>(entity)) return ZKPInvoiceDA::accessor();
    ZKP_LOG_ERROR(base::format("Attempted to get an entity of an unsupported type: entity = %@", entity));
    return nullptr;
}

ZKPProjectEntityAssociationDA::EntityPtr ZKPProjectEntityAssociationDA::getEntityById(
    const std::optional<std::string>& entityId, const std::optional<std::string>& entityType) const {
    std::shared_ptr<ZKPDataAccessor> documents;
    if (entityType == attachableType()) documents = ZKPDataAccessor::accessor<ZKPAttachableDA>();
    else if (entityType == invoiceType()) documents = ZKPInvoiceDA::accessor();
    else {
        logUnsupportedType(entityType);
        return nullptr;
    }
    if (!documents) return nullptr;
    auto found = documents->getDetailById(entityId);
    // A lookup error is reduced to null, so the caller cannot tell a missing row from a failed
    // read.
    return found ? *found : nullptr;
}

bool ZKPProjectEntityAssociationDA::addAssociation(const LinkPtr& link) {
    if (!link || !link->validate()) {
        ZKP_LOG_ERROR(base::format("Invalid ZKPProjectEntityAssociation: %@", link));
        return false;
    }
    // Must come before the insert: it is the step that turns a repeated link into a refusal with a
    // log line.
    if (associationExistsBetweenProject(link->project(), link->entity())) {
        ZKP_LOG_ERROR(base::format("Attempting to add duplicate ZKPProjectEntityAssociation: %@", link));
        return false;
    }
    // Replaces a time already on the link and guarantees the value dereferenced in the insert. It
    // is set after the checks, so a refused link keeps its old time.
    link->setCreateTime(base::Clock::now());
    // The type column is filled from v3EntityType(), the same kind of text that
    // getHollowEntityWithId() compares against when the row is read back.
    const bool added = ZKPDBManager::sharedInstance()->executeSQLUpdate(
        base::format("INSERT OR REPLACE INTO %@ (projectId, entityId, entityType, createTime) VALUES (?, ?, ?, ?)",
                     queryMetaData_.tableName),
        {valueOf(link->project()->internalId()), valueOf(link->entity()->internalId()),
         base::Value(link->entity()->v3EntityType()), base::Value(*link->createTime())});
    if (!added) ZKP_LOG_ERROR(base::format("Unable to add ZKPProjectEntityAssociation: %@", link));
    return added;
}

bool ZKPProjectEntityAssociationDA::addAssociationForProject(const ProjectPtr& project, const EntityPtr& entity) {
    // Project and document are validated here before a link is built, and a failure returns
    // without a log line. addAssociation() then validates the link itself.
    if (!project || !entity || !project->validate() || !entity->validate()) return false;
    auto link = std::make_shared<ZKPProjectEntityAssociation>();
    link->setProject(project);
    link->setEntity(entity);
    return addAssociation(link);
}

bool ZKPProjectEntityAssociationDA::associationExistsBetweenProject(const ProjectPtr& project, const EntityPtr& entity) {
    if (!project || !entity) return false;
    auto rs = executeQuery(base::format("SELECT * FROM %@ WHERE projectId=? AND entityId=? ", queryMetaData_.tableName),
                           {valueOf(project->internalId()), valueOf(entity->internalId())});
    // A query that fails reads as "no link", the same answer as an empty result.
    if (!rs) return false;
    const bool found = rs->next();
    rs->close();
    return found;
}

bool ZKPProjectEntityAssociationDA::deleteAssociation(const LinkPtr& link) {
    if (!link) {
        ZKP_LOG_ERROR("Cannot delete a nil ZKPProjectEntityAssociation");
        return false;
    }
    // The link serves as a carrier of its two ends; its create time is not compared.
    return deleteAssociationBetweenProject(link->project(), link->entity());
}

bool ZKPProjectEntityAssociationDA::deleteAssociationBetweenProject(const ProjectPtr& project, const EntityPtr& entity) {
    if (!project || !entity) return false;
    // Lets the caller tell a link that was not there from one that was removed, since a DELETE
    // without matching rows succeeds too.
    if (!associationExistsBetweenProject(project, entity)) {
        ZKP_LOG_ERROR(base::format(
            "Attempting to delete a ZKPProjectEntityAssociation that does not exist between %@ and %@", project, entity));
        return false;
    }
    const bool deleted = ZKPDBManager::sharedInstance()->executeSQLUpdate(
        base::format("DELETE FROM %@ WHERE projectId=? AND entityId=? AND entityType=?", queryMetaData_.tableName),
        {valueOf(project->internalId()), valueOf(entity->internalId()), base::Value(entity->v3EntityType())});
    if (!deleted) ZKP_LOG_ERROR(base::format("Unable to delete association between %@ and %@", project, entity));
    return deleted;
}

std::optional<std::vector<ZKPProjectEntityAssociationDA::EntityPtr>>
ZKPProjectEntityAssociationDA::getEntitiesForProject(const ProjectPtr& project) {
    if (!project) return std::nullopt;
    // All rows are turned into links and the result set is closed before a document is loaded
    // through its own accessor.
    std::vector<LinkPtr> links;
    {
        auto rs = executeQuery(base::format("SELECT projectId, entityId, entityType, createTime FROM %@ WHERE "
                                            "projectId=? ORDER BY createTime DESC",
                                            queryMetaData_.tableName),
                               {valueOf(project->internalId())});
        // An empty list stands for a failed query as well as for a project without links.
        if (!rs) return std::vector<EntityPtr>{};
        while (rs->next()) links.push_back(associationFromResult(*rs));
        rs->close();
    }
    std::vector<EntityPtr> documents;
    for (const auto& link : links) {
        readDependentsForAssociation(*link);
        // Documents that could not be read, or whose type is unsupported, are left out and the
        // rest are still returned.
        if (link->entity()) documents.push_back(link->entity());
    }
    // Newest first by the documents' own create time; one without a time goes last.
    std::stable_sort(documents.begin(), documents.end(), [](const EntityPtr& a, const EntityPtr& b) {
        // Times 300, none and 500 come out as 500, 300, none. Equal times, or two missing ones,
        // compare false both ways, so the stable sort leaves them in the query's order, the newest
        // link first.
        const auto ta = a->createTime().value_or(base::Date(-1e300)).timeIntervalSince1970();
        const auto tb = b->createTime().value_or(base::Date(-1e300)).timeIntervalSince1970();
        return ta > tb;
    });
    return documents;
}

namespace {
// Runs during static initialisation; the value itself has no use beyond triggering the call to
// ClassBuilder.
const auto registration = [] {
    base::ClassBuilder<ZKPProjectEntityAssociationDA, ZKPDataAccessor>::lazy("ZKPProjectEntityAssociationDA",
                                                                             [](auto&) {});
    return true;
}();
}  // namespace
