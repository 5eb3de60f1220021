/*
 * Implements sorting, mapping, filtering, quoting and grouping over arrays of dynamically typed
 * values. Sorting rests on one comparison that orders values of any kinds, and both partition
 * functions share one grouping helper. The mapping functions pass each result through a null
 * check, so one element without a result makes the whole call throw. Set and map lookups rely on
 * the hash and equality of base::Value.
 */
#include "framework_extensions/Array+ZKPArrayExtensions.h"

#include <algorithm>
#include <compare>
#include <unordered_map>
#include <unordered_set>

#include "base/Error.h"
#include "base/Object.h"

namespace {

// The rank decides the order between different kinds, so the number 7 sorts before the text "1";
// the values themselves matter only when the ranks are equal.
int kindRank(const base::Value& v) {
    if (v.isNull()) return 0;
    if (v.isNumber()) return 1;
    if (v.isString()) return 2;
    if (v.isDate()) return 3;
    return 4;
}

std::weak_ordering compareValues(const base::Value& a, const base::Value& b) {
    const int ra = kindRank(a), rb = kindRank(b);
    if (ra != rb) return ra <=> rb;
    switch (ra) {
        case 0: return std::weak_ordering::equivalent;
        case 1:
            // Integers and truth values are compared as integers; as soon as one side is another
            // number, as with 2 and 2.5, both go through decimalValue.
            if ((a.isInteger() || a.isBool()) && (b.isInteger() || b.isBool())) return a.integerValue() <=> b.integerValue();
            return a.decimalValue() <=> b.decimalValue();
        case 2: return a.stringValue() <=> b.stringValue();
        // Plain <=> on floating-point values gives a partial ordering, which does not convert to
        // the weak ordering returned here; std::weak_order does, and gives NaN a place too.
        case 3: return std::weak_order(a.asDate()->timeIntervalSince1970(), b.asDate()->timeIntervalSince1970());
        default: return a.description() <=> b.description();
    }
}

// Returns the reference it was given, so a temporary argument has to be used within the same
// expression, as collectWithBlock does.
const base::Value& required(const base::Value& value) {
    if (value.isNull()) throw base::InternalInconsistency("An element yielded no object");
    return value;
}

std::string quoted(const base::Value& value) {
    const std::string text = value.description();
    std::string out = "\"";
    for (char c : text) {
        // The text a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// Groups in one pass, with indexOfKey recording where each key's group stands. Keys x, y, x give
// two groups: the first and third elements, then the second.
base::Array partition(const base::Array& array, const std::function<base::Value(const base::Value&)>& keyOf) {
    base::Array groups;
    std::unordered_map<base::Value, std::size_t> indexOfKey;
    for (const base::Value& element : array) {
        base::Value key = keyOf(element);
        if (key.isNull()) continue;
        // groups.size() is the index a new group is about to take; for a known key it is ignored
        // and the stored index is used. An index stays valid when groups reallocates, which a
        // pointer to a group would not.
        auto [at, inserted] = indexOfKey.try_emplace(std::move(key), groups.size());
        if (inserted) groups.emplace_back(base::Array{});
        groups[at->second].asArray()->push_back(element);
    }
    return groups;
}

}  // namespace

base::Array sortByProperty(const base::Array& array, std::string_view keyPath, bool ascending) {
    std::vector<std::pair<base::Value, std::size_t>> keyed;
    keyed.reserve(array.size());
    // Reads each key once, ahead of the sort, and pairs it with the element's original index so
    // that the elements can be fetched afterwards.
    for (std::size_t i = 0; i < array.size(); ++i) keyed.emplace_back(base::valueForKeyPath(array[i], keyPath), i);
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        const auto order = compareValues(a.first, b.first);
        // Descending order reverses the test, not the finished array, so elements with equal keys
        // keep their original order in both directions. Null keys then come last.
        return ascending ? order < 0 : order > 0;
    });
    base::Array sorted;
    sorted.reserve(array.size());
    for (const auto& [key, index] : keyed) sorted.push_back(array[index]);
    return sorted;
}

base::Array collect(const base::Array& array, std::string_view selector) {
    return collectWithBlock(array, [selector](const base::Value& element) {
        // An element that is not an object yields a null value, which collectWithBlock turns into
        // an exception.
        auto object = element.asObject();
        return object ? object->perform(selector) : base::Value();
    });
}

base::Array collectWithBlock(const base::Array& array, const std::function<base::Value(const base::Value&)>& block) {
    base::Array out;
    out.reserve(array.size());
    for (const base::Value& element : array) out.push_back(required(block(element)));
    return out;
}

base::Array zkp_filteredArrayUsingBlock(const base::Array& array, const std::function<bool(const base::Value&)>& block) {
    base::Array out;
    for (const base::Value& element : array)
        if (block(element)) out.push_back(element);
    return out;
}

base::Array zkp_arrayByInsertingObjects(const base::Array& array, const base::Array& objects, std::size_t index) {
    // An index equal to the size is allowed and appends. Inserting [8, 9] into [1, 2] at 1 gives
    // [1, 8, 9, 2].
    if (index > array.size()) throw base::InternalInconsistency("Index out of bounds!");
    base::Array out = array;
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(index), objects.begin(), objects.end());
    return out;
}

base::Array toV3Map(const base::Array& array) { return collect(array, "toV3Map"); }

base::Array quotedArray(const base::Array& array) {
    base::Array out;
    out.reserve(array.size());
    for (const base::Value& element : array) out.emplace_back(quoted(element));
    return out;
}

std::string quotedAndCommaSeparatedValues(const base::Array& array) {
    std::string out;
    for (const base::Value& element : array) {
        // out is empty only before the first element, because even an empty text contributes its
        // two quotes.
        if (!out.empty()) out += ',';
        out += quoted(element);
    }
    return out;
}

void enumerateObjectsInGroupsOfLength(const base::Array& array, std::size_t length,
                                      const std::function<bool(const base::Array&)>& block) {
    if (length == 0) throw base::InternalInconsistency("Group length must be 1 or more");
    for (std::size_t start = 0; start < array.size(); start += length) {
        // Cuts the last group at the end of the array: 5 elements in groups of 2 give the ranges 0
        // to 2, 2 to 4 and 4 to 5, with the end excluded.
        const std::size_t end = std::min(array.size(), start + length);
        const base::Array group(array.begin() + static_cast<std::ptrdiff_t>(start),
                                array.begin() + static_cast<std::ptrdiff_t>(end));
        if (!block(group)) return;
    }
}

base::Array arrayWithElementsInReverseOrder(const base::Array& array) { return base::Array(array.rbegin(), array.rend()); }

base::Array intersectionWithArray(const base::Array& array, const base::Array& other) {
    const std::unordered_set<base::Value> present(other.begin(), other.end());
    // insert reports true just the first time an element is seen, which drops repeats: [3, 1, 3,
    // 2] with [2, 3] gives [3, 2].
    std::unordered_set<base::Value> taken;
    base::Array out;
    for (const base::Value& element : array)
        if (present.contains(element) && taken.insert(element).second) out.push_back(element);
    return out;
}

base::Array partitionUsingKey(const base::Array& array, std::string_view key) {
    // The block may hold the key as a view because partition finishes with it before returning.
    return partition(array, [key](const base::Value& element) { return base::valueForKey(element, key); });
}

base::Array partitionUsingBlock(const base::Array& array, const std::function<base::Value(const base::Value&)>& block) {
    return partition(array, block);
}
