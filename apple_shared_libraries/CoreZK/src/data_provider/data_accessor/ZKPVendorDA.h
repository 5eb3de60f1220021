#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data_provider/data_accessor/ZKPNameEntityDA.h"

class ZKPVendor;

// The cached vendors ("Vendor"), table vendor_table_v3, read by column name (any query returning the
// table's columns makes vendors), with their contact details in the contact-info tables under the owner
// type "Vendor". Detail reads fill the contact lists still unset and replace the hollow terms by the
// cached ones.
class ZKPVendorDA : public ZKPNameEntityDA {
public:
    using OptionalString = std::optional<std::string>;
    using VendorList = std::vector<std::shared_ptr<ZKPVendor>>;
    using SortDescriptors = std::optional<std::vector<ZKPSortDescriptor>>;

    std::string className() const override { return "ZKPVendorDA"; }
    static std::shared_ptr<ZKPVendorDA> accessor() { return ZKPDataAccessor::accessor<ZKPVendorDA>(); }

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    // The memory cache's vendor of the row's id unchanged, else a new one added to it; null for a NULL id.
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    // The hollow terms become the terms accessor's (null when the cache holds none).
    void readDependentsForEntity(const ZKPEntityPtr& entity) override;
    // Postal, e-mail, phone, then web addresses of the batch's vendors; NO at the first failure.
    bool updateContainedEntities(const ZKPV3Batch& entities) override;
    bool updateOneEntity(const base::Value& entity) override;
    // The base's detail read, then readVendorContactInfo on a found vendor.
    ZKPEntityResult getDetailById(const std::optional<std::string>& entityId) override;

    // Active live vendors with a name, those whose name begins with a letter first, each group in the
    // query's order (standardSortDescriptors when none are given); empty when there is none.
    VendorList getAllVendorsSortedBy(const SortDescriptors& sortDescriptors);
    // The active live vendors among the `count` used on the most live purchases of entity type "Vendor",
    // in the sort order; none when there is none.
    std::optional<VendorList> getTopVendors(std::uint64_t count, const SortDescriptors& sortDescriptors);
    // Fills each contact list of every vendor that has rows of it. YES.
    bool readContactInfoForVendors(const VendorList& vendors);
    // Sets each of the four contact lists that is still unset (an empty list counts as set) from its rows.
    void readVendorContactInfo(const std::shared_ptr<ZKPVendor>& vendor);
    std::shared_ptr<ZKPVendor> getVendorDetailById(const OptionalString& entityId);
    bool isVendorDeleted(const std::string& entityId);
    // The first live top-level vendor of exactly that name, with its contact details; null when none.
    std::shared_ptr<ZKPVendor> getVendorDetailByName(const OptionalString& name);

    // name ascending.
    static std::vector<ZKPSortDescriptor> standardSortDescriptors();
};
