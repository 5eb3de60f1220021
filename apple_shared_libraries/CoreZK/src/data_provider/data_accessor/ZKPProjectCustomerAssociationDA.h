#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "data_provider/data_accessor/ZKPDataAccessor.h"

class ZKPCustomer;
class ZKPProject;
class ZKPProjectCustomerAssociation;

// The links of projects to customers (and jobs), table project_customer_table: one row per link, no key
// of its own. Links are added once (duplicates refused) and deleted, never updated.
class ZKPProjectCustomerAssociationDA : public ZKPDataAccessor {
public:
    using ProjectPtr = std::shared_ptr<ZKPProject>;
    using CustomerPtr = std::shared_ptr<ZKPCustomer>;
    using LinkPtr = std::shared_ptr<ZKPProjectCustomerAssociation>;

    std::string className() const override { return "ZKPProjectCustomerAssociationDA"; }
    static std::shared_ptr<ZKPProjectCustomerAssociationDA> accessor();

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    // A link row: a hollow project and a hollow customer (ids only) and the create time. (The base's
    // entity hook does not apply: a link is no entity.)
    LinkPtr associationFromResult(const sql::ResultSet& resultSet) const;
    // The link's project and customer read in full; a reference without a stored row becomes null.
    void readDependentsForAssociation(ZKPProjectCustomerAssociation& link) const;

    bool addAssociation(const LinkPtr& link);
    bool addAssociationForProject(const ProjectPtr& project, const CustomerPtr& customer);
    bool associationExistsBetweenProject(const ProjectPtr& project, const CustomerPtr& customer);
    bool deleteAssociation(const LinkPtr& link);
    bool deleteAssociationBetweenProject(const ProjectPtr& project, const CustomerPtr& customer);
    // The customers of the project's links that can be read, the newest link first; empty when none, none
    // for no project.
    std::optional<std::vector<CustomerPtr>> getCustomersForProject(const ProjectPtr& project);
};
