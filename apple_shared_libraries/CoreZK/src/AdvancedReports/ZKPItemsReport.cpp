/*
 * Reads the active items from the database, orders them by name and arranges them as a
 * parent-first list with depths or, during a search, as a flat list.
 * beginCalculationForResultWithKey prepares the search text and join, then queues asyncCalculate,
 * whose grouped array a final block stores in the result. The functions run in the queued
 * operation are static and get their input as arguments, so they touch no state of the report. On
 * the way back, a missing list means cancelled, whereas an empty list is a valid outcome. The
 * searched-items table has to be built before the item query that joins it.
 */
#include "AdvancedReports/ZKPItemsReport.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "AdvancedReports/ZKPItemHierarchyObject.h"
#include "AdvancedReports/ZKPItemHierarchyResult.h"
#include "AdvancedReports/ZKPItemReportSection.h"
#include "base/BlockOperation.h"
#include "base/CharacterSet.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/accounting/ZKPItem.h"
#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArray.h"
#include "utilities/ZKPPerformanceTimer.h"

namespace {

const base::Class& kClass =
    base::ClassBuilder<ZKPItemsReport, ZKPAdvancedReport>::lazy("ZKPItemsReport", [](auto&) {});

using Item = std::shared_ptr<ZKPItemHierarchyObject>;

bool isItemKey(std::string_view key) {
    return key == kSharedResultKey_ItemHierarchy || key == kSharedResultKey_ItemHierarchyWithDescription ||
           key == kSharedResultKey_SectionedItemHierarchy;
}

// The set is built on first use and never destroyed, so it stays usable even while other statics
// are being torn down at exit.
const base::CharacterSet& alphanumerics() {
    static const base::CharacterSet* const set = new base::CharacterSet(base::CharacterSet::alphanumericCharacterSet());
    return *set;
}

base::Array asArray(const ZKPItemsReport::Items& items) {
    base::Array objects;
    objects.reserve(items.size());
    for (const auto& item : items) objects.emplace_back(std::static_pointer_cast<base::Object>(item));
    return objects;
}

}  // namespace

const ZKPAdvancedReport::ResultKeySet& ZKPItemsReport::allResultKeys() const {
    static const ResultKeySet* const keys = new ResultKeySet{std::string(kSharedResultKey_ItemHierarchy),
                                                             std::string(kSharedResultKey_ItemHierarchyWithDescription),
                                                             std::string(kSharedResultKey_SectionedItemHierarchy)};
    return *keys;
}

ZKPAdvancedReportResultKlass ZKPItemsReport::reportResultKlass() const {
    return [] { return std::make_shared<ZKPItemHierarchyResult>(); };
}

std::shared_ptr<ZKPAdvancedReportResult> ZKPItemsReport::newResultValueForKey(std::optional<std::string_view> key) const {
    if (!key || !isItemKey(*key)) return nullptr;
    return std::make_shared<ZKPItemHierarchyResult>();
}

// The full-text table knows an item by its rowid, kept as docid, not by its id. The join back to
// item_table_v3 is what yields the id that searchJoinStr later matches on.
std::string ZKPItemsReport::ftsSearchQueryForTerm(std::string_view) {
    return "SELECT item_table_v3.id AS " + std::string(kTempSearchedItemsIndexFieldName) +
           " FROM item_table_v3 JOIN item_fts_table_v3 ON item_fts_table_v3.docid = item_table_v3.rowid "
           "WHERE item_table_v3.active = 1 AND item_fts_table_v3 MATCH ?";
}

std::string ZKPItemsReport::searchJoinStr(std::string_view term) {
    if (term.empty()) return {};
    const std::string table(kTempSearchedItemsIndexTableName);
    return " JOIN " + table + " ON " + table + "." + std::string(kTempSearchedItemsIndexFieldName) +
           " = item_table_v3.id ";
}

void ZKPItemsReport::beginCalculationForResultWithKey(const std::string& key) {
    reportProcessingDidBeginForKey(key);
    // These three stay empty unless there is a usable term. asyncCalculate reads an empty query as
    // "build no table" and an empty join as "compose the hierarchy", so the query and the join
    // must be set together.
    std::string term, searchQuery, join;
    if (const auto filter = currentFilter(); filter && filter->searchTerm() && !filter->searchTerm()->empty()) {
        term = convertToFTSSearchTerm(*filter->searchTerm());
        // A text of symbols only converts to nothing: no search.
        if (!term.empty()) {
            searchQuery = ftsSearchQueryForTerm(term);
            join = searchJoinStr(term);
        }
    }
    // The two blocks share this holder: the calculation fills it and the block that receives the
    // result value reads it. The calculation returns false when there is no array to hand over.
    auto outcome = std::make_shared<std::shared_ptr<TAVRMutableGroupedArray>>();
    calculateOnDatabaseQueue(
        key,
        [key, searchQuery, term, join, outcome](base::Operation& running) {
            *outcome = asyncCalculate(key, searchQuery, term, join, running);
            return *outcome != nullptr;
        },
        [outcome](const std::shared_ptr<ZKPAdvancedReportResult>& value) {
            if (auto result = std::dynamic_pointer_cast<ZKPItemHierarchyResult>(value))
                result->setGroupedArray(*outcome);
        });
}

void ZKPItemsReport::cancelCalculationForResultWithKey(std::optional<std::string> key) {
    cancelFiledOperations(key, /*filedKeysOnly=*/false);
}

void ZKPItemsReport::filterChangedFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) {
    if (!currentFilterDiffersFrom(previous)) return;
    reportResultExpiredForKey(std::nullopt);
}

void ZKPItemsReport::memoryCacheMayBeStale(const base::Notification& notification) {
    // A sender that is not a list of updated entities says nothing about what changed, so it is
    // treated like a list that names items.
    const auto list = std::dynamic_pointer_cast<ZKPUpdatedEntitiesList>(notification.senderObject());
    if (!list || list->checkEmpty() || list->containsEntityType(ZKPEntityBase::entityTypeOf<ZKPItem>()))
        reportResultExpiredForKey(std::nullopt);
}

// Only the first code point counts: "2x4 board" passes because of its digit, while "#10 screw"
// does not and is listed after the letter-or-digit names among its siblings.
bool ZKPItemsReport::isAlphanumericNamed(std::string_view name) {
    if (name.empty()) return true;
    return alphanumerics().characterIsMember(base::decodeUtf8(name, 0).value);
}

std::shared_ptr<TAVRMutableGroupedArray> ZKPItemsReport::asyncCalculate(std::string_view key,
                                                                        std::string_view searchQuery,
                                                                        std::string_view term, std::string_view join,
                                                                        const base::Operation& operation) {
    if (operation.isCancelled() || !isItemKey(key)) return nullptr;
    auto db = ZKPDBManager::sharedInstance();
    if (!searchQuery.empty()) {
        // A table not built leaves the list empty: its query joins a missing table.
        (void)db->createOrReplaceTableWithName(kTempSearchedItemsIndexTableName, searchQuery,
                                               {base::Value(std::string(term))});
    }
    // The join refers to the table built just above, so this query must come second. A missing
    // value here means cancelled; no matching rows give an empty list, which goes on.
    auto items = asyncGenerateHierarchyInOperation(join, operation);
    if (!items) return nullptr;
    // Matches are not composed into a hierarchy, because composeHierarchy would drop a matching
    // sub-item whose parent does not match. All three keys therefore give the same flat list
    // during a search, without the description entry, and with no section at all when nothing
    // matches.
    if (!join.empty()) {
        auto grouped = TAVRMutableGroupedArray::groupedArray();
        if (!items->empty())
            grouped->addObjectsFromArray(asArray(*items),
                                         base::Value(std::static_pointer_cast<base::Object>(
                                             std::make_shared<ZKPItemReportSection>())));
        return grouped;
    }
    ZKPPerformanceTimer timer(std::string("new Algorithm"), true);
    auto composed = composeHierarchy(*items, &operation);
    if (!composed) return nullptr;
    timer.logLapWithDescription(base::format("finished %lu items", static_cast<unsigned long>(composed->size())));
    if (key == kSharedResultKey_ItemHierarchyWithDescription) {
        // The extra entry is put in after composing, so it takes no part in the name order and
        // always stands first. Its id is the fixed text "Description", not the id of a row.
        auto entry = std::make_shared<ZKPItemHierarchyObject>();
        entry->setItemId("Description");
        entry->setName(ZKPAppConfig::sharedInstance()
                           ->localizedStringForKey(std::string("ITEM.NEW.DESCRIPTION"), std::string("Description"),
                                                   std::nullopt)
                           .value_or("Description"));
        composed->insert(composed->begin(), std::move(entry));
    }
    // Apart from this last cancellation check, the sectioned key gives the same array as the plain
    // hierarchy key.
    if (key == kSharedResultKey_SectionedItemHierarchy && operation.isCancelled()) return nullptr;
    return TAVRMutableGroupedArray::groupedArrayWithArray(asArray(*composed));
}

std::optional<ZKPItemsReport::Items> ZKPItemsReport::asyncGenerateHierarchyInOperation(
    std::string_view join, const base::Operation& operation) {
    if (operation.isCancelled()) return std::nullopt;
    ZKPPerformanceTimer timer;
    // The NULL test on deleted is needed: in SQL, NULL != 1 is not true, so without it the items
    // whose deleted column was never filled would vanish.
    const std::string sql =
        "SELECT item_table_v3.id AS itemId, item_table_v3.name, item_table_v3.parentItemRef AS parentId, "
        "item_table_v3.descriptionText, item_table_v3.unitPrice FROM item_table_v3" +
        std::string(join) +
        " WHERE item_table_v3.active = 1 AND (item_table_v3.deleted IS NULL OR item_table_v3.deleted != 1) "
        "ORDER BY item_table_v3.name ASC";
    Items items;
    // A failed query gives an empty list.
    if (auto rows = ZKPDBManager::sharedInstance()->executeSQLQuery(sql)) {
        while (rows->next()) {
            if (operation.isCancelled()) return std::nullopt;
            auto item = std::make_shared<ZKPItemHierarchyObject>();
            item->setItemId(rows->stringForColumnIndex(0).value_or(""));
            item->setName(rows->stringForColumnIndex(1).value_or(""));
            // A missing parent id stays missing, unlike the id and the name, which become empty
            // texts. composeHierarchy treats a missing and an empty parent id alike, as a root.
            item->setParentId(rows->stringForColumnIndex(2));
            item->setDescriptionText(rows->stringForColumnIndex(3));
            item->setUnitPrice(decimalNumberForColumnIndex(*rows, 4));
            items.push_back(std::move(item));
        }
        rows->close();
    }
    // The query's own order need not match the user's locale, so the names are sorted again here.
    // The sort is stable: names that compare equal, such as "Bolt" and "bolt", keep the order the
    // query gave them.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return base::compareLocalizedCaseInsensitive(a->name(), b->name()) < 0;
    });
    timer.logLapWithDescription("ZKPItemsReport hierarchy array built");
    return items;
}

// Takes parents and children in either order. Say Bolt (id 2, parent 1) comes before Nut (id 1, no
// parent): Bolt becomes node 0 and node 1 is a placeholder for id 1 with child 0. Nut then fills
// node 1 and becomes a root, and the list is Nut at depth 0, Bolt at depth 1. Without an operation
// the work cannot be cancelled.
std::optional<ZKPItemsReport::Items> ZKPItemsReport::composeHierarchy(const Items& nameOrdered,
                                                                       const base::Operation* operation) {
    // One pass: each item joins its parent's letter or other children; a parent not read yet is a
    // placeholder node (no item) that the parent takes over when its row comes.
    struct Node {
        Item item;
        std::vector<std::size_t> letter;
        std::vector<std::size_t> nonLetter;
    };
    std::unordered_map<std::string_view, std::size_t> byId;  // keys view the items' ids and placeholderIds
    // A deque, because adding at its end never moves the strings already there. In a vector,
    // growth would move them and leave the views in byId dangling.
    std::deque<std::string> placeholderIds;
    // Each item adds at most two ids, its own and a placeholder for its parent.
    byId.reserve(nameOrdered.size() * 2);
    // Nodes refer to each other by index, not by pointer or reference, because placeholders can
    // push the vector past its reserved size and move every node.
    std::vector<Node> nodes;
    nodes.reserve(nameOrdered.size() + 16);
    std::vector<std::size_t> letterRoots, nonLetterRoots;
    for (const auto& item : nameOrdered) {
        if (operation && operation->isCancelled()) return std::nullopt;
        const bool letter = isAlphanumericNamed(item->name());
        std::size_t self;
        if (auto found = byId.find(item->itemId()); found != byId.end() && !nodes[found->second].item) {
            // The placeholder's children become the item's.
            self = found->second;
            nodes[self].item = item;
            // A placeholder is created only when a child asks for it, so it has at least one child
            // by now. Those children could not be given a parent object earlier and get it here.
            item->setIsParentItem(true);
            for (const auto* list : {&nodes[self].letter, &nodes[self].nonLetter})
                for (const std::size_t child : *list) nodes[child].item->setParentItemObject(item);
        } else {
            self = nodes.size();
            nodes.push_back({item, {}, {}});
            // If an id occurs twice, the later item takes over the entry: children read afterwards
            // join it, while those already attached stay with the earlier one.
            byId.insert_or_assign(std::string_view(item->itemId()), self);
        }
        const auto parent = item->parentId();
        // Only items without a parent id start a walk below. Items whose parents form a loop, or
        // that name themselves as parent, hang from no root and are left out.
        if (!parent || parent->empty()) {
            (letter ? letterRoots : nonLetterRoots).push_back(self);
            continue;
        }
        std::size_t parentNode;
        if (auto found = byId.find(*parent); found != byId.end()) {
            parentNode = found->second;
            if (const auto& parentItem = nodes[parentNode].item) {
                parentItem->setIsParentItem(true);
                item->setParentItemObject(parentItem);
            }
        } else {
            parentNode = nodes.size();
            nodes.push_back({nullptr, {}, {}});
            // The key must view the stored copy, since `parent` itself ends with this pass of the
            // loop.
            byId.emplace(std::string_view(placeholderIds.emplace_back(*parent)), parentNode);
        }
        (letter ? nodes[parentNode].letter : nodes[parentNode].nonLetter).push_back(self);
    }
    // One depth-first walk from the roots; placeholders are never reached, nor their subtrees. The child
    // lists are handed to the items reached, so that items never reached hold no one.
    Items list;
    list.reserve(nameOrdered.size());
    const auto itemsOf = [&](const std::vector<std::size_t>& indexes) {
        ZKPItemHierarchyObject::Children children;
        children.reserve(indexes.size());
        for (const std::size_t index : indexes) children.push_back(nodes[index].item);
        return children;
    };
    // An explicit stack replaces recursion, so deeply nested items do not use up the call stack.
    std::vector<std::pair<std::size_t, std::int64_t>> stack;
    for (const auto* roots : {&letterRoots, &nonLetterRoots}) {
        for (const std::size_t root : *roots) {
            if (operation && operation->isCancelled()) return std::nullopt;
            stack.emplace_back(root, 0);
            while (!stack.empty()) {
                // The pair is copied, not referenced, because pop_back destroys the entry on the
                // next line.
                const auto [index, depth] = stack.back();
                stack.pop_back();
                // The item is set for each node reached: the root and child lists hold only nodes
                // that were given an item, never a bare placeholder.
                const auto& node = nodes[index];
                node.item->setDepth(depth);
                node.item->setChildrenLetter(itemsOf(node.letter));
                node.item->setChildrenNonLetter(itemsOf(node.nonLetter));
                list.push_back(node.item);
                // The last entry pushed is visited first, so both lists go in backwards and the
                // letter children go in last. With letter children A and B and another child #,
                // the pushes are #, B, A and the visits A, B, #.
                for (auto it = node.nonLetter.rbegin(); it != node.nonLetter.rend(); ++it) stack.emplace_back(*it, depth + 1);
                for (auto it = node.letter.rbegin(); it != node.letter.rend(); ++it) stack.emplace_back(*it, depth + 1);
            }
        }
    }
    return list;
}
