/*
 * Checks how a stored department word turns into a type number and into the labels shown to the
 * user. The first test sets a word with setDepartmentTerminology, then reads the type and the
 * singular, plural, sub, name, empty-state and create texts from the same object. The second puts
 * its own string table in place and reloads the defaults, so that the labels can be traced back to
 * the table keys they were looked up under.
 */
#include <gtest/gtest.h>

#include "Stalwick/config/ConfigTestSupport.h"
#include "config/ZKPAppConfig.h"
#include "model/accounting/ZKPCompanyPreferences.h"

// The last three rows pin the fallback. The match is exact, so "store" in lower case does not give
// type 5 but 3, as do the unlisted word "Region" and no word at all, and all their labels are
// those of Location.
TEST(ZKPCompanyPreferencesDepartmentTerminologyTest, LabelsOfEachWord) {
    struct Case {
        std::optional<std::string> word;
        std::int64_t type;
        const char* singular;
        const char* plural;
        const char* sub;
        const char* name;
        const char* empty;
        const char* create;
    };
    const Case cases[] = {
        {"Business", 0, "Business", "Businesses", "sub-business", "Business Name",
         "Want to track transactions by business?", "Tap + and add a business."},
        {"Department", 1, "Department", "Departments", "sub-department", "Department Name",
         "Want to track transactions by department?", "Tap + and add a department."},
        {"Division", 2, "Division", "Divisions", "sub-division", "Division Name",
         "Want to track transactions by division?", "Tap + and add a division."},
        {"Location", 3, "Location", "Locations", "sub-location", "Location Name",
         "Want to track transactions by location?", "Tap + and add a location."},
        {"Property", 4, "Property", "Properties", "sub-property", "Property Name",
         "Want to track transactions by property?", "Tap + and add a property."},
        {"Store", 5, "Store", "Stores", "sub-store", "Store Name", "Want to track transactions by store?",
         "Tap + and add a store."},
        {"Territory", 6, "Territory", "Territories", "sub-territory", "Territory Name",
         "Want to track transactions by territory?", "Tap + and add a territory."},
        {"store", 3, "Location", "Locations", "sub-location", "Location Name",
         "Want to track transactions by location?", "Tap + and add a location."},
        {"Region", 3, "Location", "Locations", "sub-location", "Location Name",
         "Want to track transactions by location?", "Tap + and add a location."},
        {std::nullopt, 3, "Location", "Locations", "sub-location", "Location Name",
         "Want to track transactions by location?", "Tap + and add a location."},
    };
    for (const auto& c : cases) {
        ZKPCompanyPreferences p;
        p.setDepartmentTerminology(c.word);
        // The label is printed when a check fails, so that the failing row can be told from the
        // others; "(none)" stands for the row without a word.
        const std::string label = c.word.value_or("(none)");
        EXPECT_EQ(p.departmentTerminologyType(), c.type) << label;
        EXPECT_EQ(p.localizedDepartmentTerminology(false), c.singular) << label;
        EXPECT_EQ(p.localizedDeparmentTerminology(), c.singular) << label;
        EXPECT_EQ(p.localizedDepartmentTerminology(true), c.plural) << label;
        EXPECT_EQ(p.localizedSubDepartmentTerminology(), c.sub) << label;
        EXPECT_EQ(p.localizedDepartmentNameTerminology(), c.name) << label;
        EXPECT_EQ(p.localizedDepartmentEmptyStateTerminology(), c.empty) << label;
        EXPECT_EQ(p.localizedDepartmentCreateTerminology(), c.create) << label;
    }
}

namespace {
class DepartmentTerminologyTableTest : public configtest::ConfigTest {};
}  // namespace

// Each table value is its own key in angle brackets, so a label can only match if it was looked up
// under exactly that key. The built-in English wording would not pass here.
TEST_F(DepartmentTerminologyTableTest, LabelsComeFromTheStringTableUnderTheirKeys) {
    configtest::TemporaryResources resources;
    std::string table;
    for (const char* key :
         {"LOCATION.TERMINOLOGY.TERRITORY", "LOCATION.TERMINOLOGY.TERRITORY.PLURAL", "LOCATION.SUB.TERRITORY.LABEL",
          "LOCATION.TERRITORY.NAME.LABEL", "LIST.ITEMS.NOLOCACTIONS.TERRITORY", "LIST.ITEMS.NOLOCACTIONS.INFO.TERRITORY"})
        table += std::string("\"") + key + "\" = \"<" + key + ">\";\n";
    // The table has to be written before setupDefaults runs, and the labels are read after both;
    // the fixture and the resources object stay in scope for the whole test.
    resources.write("en.lproj/Localizable.strings", table);
    ZKPAppConfig::sharedInstance()->setupDefaults();

    ZKPCompanyPreferences p;
    p.setDepartmentTerminology("Territory");
    EXPECT_EQ(p.localizedDepartmentTerminology(false), "<LOCATION.TERMINOLOGY.TERRITORY>");
    EXPECT_EQ(p.localizedDepartmentTerminology(true), "<LOCATION.TERMINOLOGY.TERRITORY.PLURAL>");
    EXPECT_EQ(p.localizedSubDepartmentTerminology(), "<LOCATION.SUB.TERRITORY.LABEL>");
    EXPECT_EQ(p.localizedDepartmentNameTerminology(), "<LOCATION.TERRITORY.NAME.LABEL>");
    EXPECT_EQ(p.localizedDepartmentEmptyStateTerminology(), "<LIST.ITEMS.NOLOCACTIONS.TERRITORY>");
    EXPECT_EQ(p.localizedDepartmentCreateTerminology(), "<LIST.ITEMS.NOLOCACTIONS.INFO.TERRITORY>");
}
