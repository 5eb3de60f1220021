#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reports/ZKPTransactionReport.h"

// A per-customer summary report, with the job hierarchy of the V3 customer table.
class ZKPTransactionSummaryReport : public ZKPTransactionReport {
public:
    // Customer id -> parent id.
    using ParentMap = std::unordered_map<std::string, std::string>;

    using ZKPTransactionReport::ZKPTransactionReport;

    std::string className() const override { return "ZKPTransactionSummaryReport"; }
    static const base::Class& runtimeClass;

    // One entry per row of customer_table_v3 with a parent id, whatever the data-services flag says.
    static ParentMap buildV3CustomerRelationshipMap();

    // Calls `credit` with the id, then with its parent, the parent's parent and so on up to an id without
    // a (non-empty) parent. The walk stops at an id it has already credited, so that a cycle in stored job
    // links ends.
    template <class Credit>
    static void rollUp(const ParentMap& parents, const std::string& id, Credit&& credit) {
        std::vector<const std::string*> credited;
        const std::string* current = &id;
        for (;;) {
            for (const auto* seen : credited) {
                if (*seen == *current) return;
            }
            credited.push_back(current);
            credit(*current);
            const auto parent = parents.find(*current);
            if (parent == parents.end() || parent->second.empty()) return;
            current = &parent->second;
        }
    }
};
