#include <gtest/gtest.h>

#include <string>

#include "CoreZK/reports/ClassicReportTestSupport.h"
#include "model/projects/ZKPProject.h"
#include "reports/ZKPProjectAmountOverdueReport.h"

namespace {

class ZKPProjectAmountOverdueReportTest : public reporttest::ClassicReportTest {
protected:
    void link(const char* project, const char* entity, const char* type) {
        run("INSERT INTO project_entity_table (projectId, entityId, entityType) VALUES (?, ?, ?)",
            {text(project), text(entity), text(type)});
    }
    static ZKPProject project(const char* id) {
        ZKPProject p;
        p.setInternalId(std::string(id));
        return p;
    }
};

// The V3 tables whatever the flag says.
TEST_P(ZKPProjectAmountOverdueReportTest, TheOverdueBalanceOfTheInvoicesLinkedToTheProject) {
    customer({"c", "C"}, true);
    for (const char* zone : {"UTC", "Pacific/Kiritimati"}) {
        base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier(zone));
        run("DELETE FROM invoice_table_v3", {});
        run("DELETE FROM project_entity_table", {});
        invoice({"1", "c", day(-9), day(-1), "10", "4.25"}, true);
        invoice({"2", "c", day(-9), day(-3), "10", "1.50", std::nullopt, "Paid"}, true);
        invoice({"today", "c", day(-9), day(0), "10", "100"}, true);
        invoice({"pending", "c", day(-9), day(-2), "10", "100", 0, "Pending"}, true);
        invoice({"deleted", "c", day(-9), day(-2), "10", "100", 1}, true);
        invoice({"other", "c", day(-9), day(-2), "10", "100"}, true);
        invoice({"typed", "c", day(-9), day(-2), "10", "100"}, true);
        for (const char* id : {"1", "2", "today", "pending", "deleted"}) link("p'1", id, "Invoice");
        link("p2", "other", "Invoice");
        link("p'1", "typed", "Estimate");

        ZKPProjectAmountOverdueReport report(false);
        report.generateForProject(project("p'1"));
        EXPECT_EQ(report.totalAmountOverdue(), dec("5.75")) << zone;
        report.generateForProject(project("p3"));
        EXPECT_EQ(report.totalAmountOverdue(), std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, ZKPProjectAmountOverdueReportTest, ::testing::Bool(), reporttest::tables);

}  // namespace
