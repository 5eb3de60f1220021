/*
 * Keeps the links between projects and customers in project_customer_table. A write checks the
 * link, refuses a pair that is already stored, stamps the time and inserts a row through
 * ZKPDBManager; a delete likewise looks for the pair before it runs its statement. A read goes in
 * two steps: rows first become links holding id-only objects, and once the result set is closed
 * each link's project and customer are replaced with the stored ones. Failures are reported
 * through return values, several of them with a log line as well.
 */
#include "data_provider/data_accessor/ZKPProjectCustomerAssociationDA.h"

#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPProjectDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/projects/ZKPProject.h"
#include "model/projects/ZKPProjectCustomerAssociation.h"
#include "utilities/ZKPLogger.h"

namespace {

// A missing id is bound as SQL NULL. Since "projectId=NULL" is not true for a row, a lookup for an
// object without an id finds nothing.
base::Value valueOf(const std::optional<std::string>& text) { return text ? base::Value(*text) : base::Value(); }

}  // namespace

std::shared_ptr<ZKPProjectCustomerAssociationDA> ZKPProjectCustomerAssociationDA::accessor() {
    return ZKPDataAccessor::accessor<ZKPProjectCustomerAssociationDA>();
}

void ZKPProjectCustomerAssociationDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPProjectCustomerAssociation::runtimeClass;
    metaData.tableName = "project_customer_table";
    // The insert and select statements below spell these column names again in their own text, so
    // a renamed or added column has to be changed in both places.
    metaData.fieldNames = {"projectId", "customerId", "createTime"};
}

ZKPProjectCustomerAssociationDA::LinkPtr ZKPProjectCustomerAssociationDA::associationFromResult(
    const sql::ResultSet& rs) const {
    auto link = std::make_shared<ZKPProjectCustomerAssociation>();
    link->setProject(ZKPEntityBase::hollowInstanceWithId<ZKPProject>(rs.stringForColumn("projectId")));
    link->setCustomer(ZKPEntityBase::hollowInstanceWithId<ZKPCustomer>(rs.stringForColumn("customerId")));
    link->setCreateTime(timeStampForColumn(rs, "createTime"));
    return link;
}

void ZKPProjectCustomerAssociationDA::readDependentsForAssociation(ZKPProjectCustomerAssociation& link) const {
    auto projects = ZKPProjectDA::accessor();
    auto customers = ZKPCustomerDataAccessor::accessor();
    // Both locals start as null and are set on the link whatever happens, so a missing accessor or
    // a failed lookup also clears the reference. The hollow objects must stay on the link until
    // then, because their ids drive the lookups.
    std::shared_ptr<ZKPProject> project;
    if (link.project() && projects)
        if (auto found = projects->getDetailById(link.project()->internalId()))
            project = std::dynamic_pointer_cast<ZKPProject>(*found);
    std::shared_ptr<ZKPCustomer> customer;
    if (link.customer() && customers)
        if (auto found = customers->getDetailById(link.customer()->internalId()))
            customer = std::dynamic_pointer_cast<ZKPCustomer>(*found);
    link.setProject(std::move(project));
    link.setCustomer(std::move(customer));
}

bool ZKPProjectCustomerAssociationDA::addAssociation(const LinkPtr& link) {
    if (!link || !link->validate()) {
        ZKP_LOG_ERROR(base::format("Invalid ZKPProjectCustomerAssociation: %@", link));
        return false;
    }
    // The table has no key of its own, so this check, not the insert, is what keeps a pair to one
    // row.
    if (associationExistsBetweenProject(link->project(), link->customer())) {
        ZKP_LOG_ERROR(base::format("Attempting to add duplicate ZKPProjectCustomerAssociation: %@", link));
        return false;
    }
    // Overwrites a time the caller may have set, and ensures that createTime() holds a value when
    // it is dereferenced below. The link keeps the new time even if the insert fails.
    link->setCreateTime(base::Clock::now());
    const bool added = ZKPDBManager::sharedInstance()->executeSQLUpdate(
        base::format("INSERT OR REPLACE INTO %@ (projectId, customerId, createTime) VALUES (?, ?, ?)",
                     queryMetaData_.tableName),
        {valueOf(link->project()->internalId()), valueOf(link->customer()->internalId()),
         base::Value(*link->createTime())});
    if (!added) ZKP_LOG_ERROR(base::format("Unable to add ZKPProjectCustomerAssociation: %@", link));
    return added;
}

bool ZKPProjectCustomerAssociationDA::addAssociationForProject(const ProjectPtr& project, const CustomerPtr& customer) {
    if (!project || !customer) {
        ZKP_LOG_ERROR(base::format("Unable to add ZKPProjectCustomerAssociation for project %@ and customer %@", project,
                                   customer));
        return false;
    }
    auto link = std::make_shared<ZKPProjectCustomerAssociation>();
    link->setProject(project);
    link->setCustomer(customer);
    return addAssociation(link);
}

bool ZKPProjectCustomerAssociationDA::associationExistsBetweenProject(const ProjectPtr& project,
                                                                      const CustomerPtr& customer) {
    if (!project || !customer) return false;
    auto rs = executeQuery(base::format("SELECT * FROM %@ WHERE projectId=? AND customerId=? ", queryMetaData_.tableName),
                           {valueOf(project->internalId()), valueOf(customer->internalId())});
    // A failed query gives the same answer as no row, so false means "not found or not readable".
    if (!rs) return false;
    const bool found = rs->next();
    rs->close();
    return found;
}

bool ZKPProjectCustomerAssociationDA::deleteAssociation(const LinkPtr& link) {
    if (!link) {
        ZKP_LOG_ERROR("Cannot delete a nil ZKPProjectCustomerAssociation");
        return false;
    }
    // The pair of ids decides which row goes; the link's create time plays no part.
    return deleteAssociationBetweenProject(link->project(), link->customer());
}

bool ZKPProjectCustomerAssociationDA::deleteAssociationBetweenProject(const ProjectPtr& project,
                                                                      const CustomerPtr& customer) {
    if (!project || !customer) return false;
    // A DELETE that matches no row still succeeds in SQL, so the pair is looked up first to let
    // the caller learn that there was nothing to delete.
    if (!associationExistsBetweenProject(project, customer)) {
        ZKP_LOG_ERROR(base::format("Attempting to delete an association that does not exist between %@ and %@", project,
                                   customer));
        return false;
    }
    const bool deleted = ZKPDBManager::sharedInstance()->executeSQLUpdate(
        base::format("DELETE FROM %@ WHERE projectId=? AND customerId=?", queryMetaData_.tableName),
        {valueOf(project->internalId()), valueOf(customer->internalId())});
    if (!deleted) ZKP_LOG_ERROR(base::format("Unable to delete association between %@ and %@", project, customer));
    return deleted;
}

std::optional<std::vector<ZKPProjectCustomerAssociationDA::CustomerPtr>>
ZKPProjectCustomerAssociationDA::getCustomersForProject(const ProjectPtr& project) {
    if (!project) return std::nullopt;
    // Rows are collected and the result set closed before dependents are read, as those reads go
    // through other accessors.
    std::vector<LinkPtr> links;
    {
        auto rs = executeQuery(base::format("SELECT projectId, customerId, createTime FROM %@ WHERE projectId=? ORDER "
                                            "BY createTime DESC",
                                            queryMetaData_.tableName),
                               {valueOf(project->internalId())});
        // A failed query yields an empty list; the none result is kept for a missing project.
        if (!rs) return std::vector<CustomerPtr>{};
        while (rs->next()) links.push_back(associationFromResult(*rs));
        rs->close();
    }
    std::vector<CustomerPtr> customers;
    for (const auto& link : links) {
        readDependentsForAssociation(*link);
        // A link whose customer could not be read is dropped without failing the call: three links
        // with one customer gone give two customers, still in link order.
        if (link->customer()) customers.push_back(link->customer());
    }
    return customers;
}

namespace {
// The bool exists to make the lambda run during static initialisation, which hands the class and
// its name to ClassBuilder without an explicit call.
const auto registration = [] {
    base::ClassBuilder<ZKPProjectCustomerAssociationDA, ZKPDataAccessor>::lazy(
        "ZKPProjectCustomerAssociationDA", [](auto&) {});
    return true;
}();
}  // namespace
