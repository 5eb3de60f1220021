/*
 * Rebuilds the customer tree from one name-ordered query and returns the ids in display order.
 * list() first copies the rows, then links nodes through an id map that also holds placeholders
 * for parents that come later, and last walks the tree from the roots with an explicit stack. The
 * statements are reset after use, so list() may be called again.
 */
#pragma once

// The unsearched flat (alphabetical) customer list through the bare sqlite3 C API: the list step's two
// queries (the active count, then the active customers by name) prepared once, rows into plain structs, an
// id map and one depth-first walk of index lists, letter-named children before the others, as the list
// orders them.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "AdvancedReports/ZKPCustomersReport.h"
#include "BareSQL.h"

namespace bench {

class CustomerFlatListBare {
public:
    // Opens the cache file read-only.
    explicit CustomerFlatListBare(const std::string& file) {
        bareCheck(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK, "open");
        bareCheck(sqlite3_prepare_v2(db_, "select count(*) from customer_table_v3 where active=1;", -1,
                                     &count_, nullptr) == SQLITE_OK,
                  "prepare");
        bareCheck(sqlite3_prepare_v2(
                      db_, "select id, parentId, name from customer_table_v3 WHERE active=1 ORDER BY name;",
                      -1, &rows_, nullptr) == SQLITE_OK,
                  "prepare");
    }
    ~CustomerFlatListBare() {
        // Statements go first: sqlite3_close refuses with SQLITE_BUSY while one is still open.
        sqlite3_finalize(count_);
        sqlite3_finalize(rows_);
        sqlite3_close(db_);
    }
    CustomerFlatListBare(const CustomerFlatListBare&) = delete;
    CustomerFlatListBare& operator=(const CustomerFlatListBare&) = delete;

    // The list's order, as ids.
    std::vector<std::string> list() {
        // The count only sizes the containers below; it does not limit the rows read.
        bareCheck(sqlite3_step(count_) == SQLITE_ROW, "count");
        const auto n = static_cast<std::size_t>(sqlite3_column_int64(count_, 0));
        sqlite3_reset(count_);
        std::vector<PlainCustomer> customers;
        customers.reserve(n);
        while (sqlite3_step(rows_) == SQLITE_ROW)
            customers.push_back({bareText(rows_, 0), bareText(rows_, 1), bareText(rows_, 2), 0});
        sqlite3_reset(rows_);
        // Node i < n is customer i; later nodes are parents not read yet.
        const std::size_t none = SIZE_MAX;
        std::vector<std::size_t> nodeCustomer;
        std::vector<std::vector<std::size_t>> letter, other;
        nodeCustomer.reserve(n);
        // Keys are views into the strings of customers, so that vector must not grow once this map
        // is being filled.
        std::unordered_map<std::string_view, std::size_t> byId;
        byId.reserve(n * 2);
        std::vector<std::size_t> letterRoots, otherRoots;
        for (std::size_t i = 0; i < customers.size(); ++i) {
            const PlainCustomer& c = customers[i];
            std::size_t self;
            // A placeholder made by an earlier child is taken over with the children it has
            // gathered. Nodes are thus numbered by first mention: for rows 1 (parent 9), 5 and 9,
            // node 0 is customer 1, node 1 stands for the unread 9, node 2 is 5, and the third row
            // sets nodeCustomer[1] to 2.
            if (auto found = byId.find(c.id); found != byId.end() && nodeCustomer[found->second] == none) {
                self = found->second;
                nodeCustomer[self] = i;
            } else {
                self = nodeCustomer.size();
                nodeCustomer.push_back(i);
                letter.emplace_back();
                other.emplace_back();
                byId[c.id] = self;
            }
            const bool isLetter = letterNamed(c.name);
            if (c.parentId.empty()) {
                (isLetter ? letterRoots : otherRoots).push_back(self);
                continue;
            }
            std::size_t parent;
            if (auto found = byId.find(c.parentId); found != byId.end()) {
                parent = found->second;
            } else {
                parent = nodeCustomer.size();
                // If no row with this id follows, as for an inactive parent, the node is not among
                // the roots and its children are not listed.
                nodeCustomer.push_back(none);
                letter.emplace_back();
                other.emplace_back();
                byId.emplace(std::string_view(c.parentId), parent);
            }
            (isLetter ? letter : other)[parent].push_back(self);
        }
        std::vector<std::string> ids;
        ids.reserve(customers.size());
        std::vector<std::pair<std::size_t, std::int64_t>> stack;
        for (const auto* roots : {&letterRoots, &otherRoots}) {
            for (const std::size_t root : *roots) {
                stack.emplace_back(root, 0);
                while (!stack.empty()) {
                    const auto [node, depth] = stack.back();
                    stack.pop_back();
                    // Roots and child lists hold customers that were read, so the index is not
                    // none here.
                    PlainCustomer& c = customers[nodeCustomer[node]];
                    c.depth = depth;
                    ids.push_back(c.id);
                    // Pushed in reverse, letters last, so that they pop in order: letters A, B and
                    // other 1 are pushed as 1, B, A and come out as A with its whole subtree, B,
                    // 1.
                    for (auto it = other[node].rbegin(); it != other[node].rend(); ++it)
                        stack.emplace_back(*it, depth + 1);
                    for (auto it = letter[node].rbegin(); it != letter[node].rend(); ++it)
                        stack.emplace_back(*it, depth + 1);
                }
            }
        }
        return ids;
    }

private:
    struct PlainCustomer {
        std::string id;
        std::string parentId;
        std::string name;
        std::int64_t depth = 0;
    };

    static bool letterNamed(std::string_view name) {
        // An unnamed customer, which includes a NULL name read as empty text, goes with the
        // letters.
        return name.empty() || ZKPCustomersReport::isLetterNamed(name);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* count_ = nullptr;
    sqlite3_stmt* rows_ = nullptr;
};

}  // namespace bench
