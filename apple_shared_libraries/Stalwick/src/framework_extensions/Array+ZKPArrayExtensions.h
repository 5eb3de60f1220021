#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "base/Value.h"

// Extensions of the array type. Each operation answers a new array and leaves its argument unchanged. The
// mapping operations require every element to yield a value: a null result fails with
// base::InternalInconsistency.

// Sorted by the values at `keyPath` (stable): numbers by value, texts by their characters, dates by time;
// null values first, then numbers, texts, dates and other kinds.
base::Array sortByProperty(const base::Array& array, std::string_view keyPath, bool ascending);
// The result of performing the named operation, without argument, on each element.
base::Array collect(const base::Array& array, std::string_view selector);
base::Array collectWithBlock(const base::Array& array, const std::function<base::Value(const base::Value&)>& block);
base::Array zkp_filteredArrayUsingBlock(const base::Array& array, const std::function<bool(const base::Value&)>& block);
// `objects` inserted as one block at `index` (0 to the count; beyond it: "Index out of bounds!").
base::Array zkp_arrayByInsertingObjects(const base::Array& array, const base::Array& objects, std::size_t index);
// Each element's V3 map ("toV3Map").
base::Array toV3Map(const base::Array& array);

// Each element's text between double quotes, a double quote inside it doubled, for SQL IN-lists.
base::Array quotedArray(const base::Array& array);
// The quoted texts joined by commas ("\"a\",\"b\""); the empty string for an empty array.
std::string quotedAndCommaSeparatedValues(const base::Array& array);

// Calls `block` with consecutive groups of `length` elements (the last may be shorter) until the array is
// covered or the block answers false. A length of 0 fails with base::InternalInconsistency.
void enumerateObjectsInGroupsOfLength(const base::Array& array, std::size_t length,
                                      const std::function<bool(const base::Array&)>& block);
base::Array arrayWithElementsInReverseOrder(const base::Array& array);
// The elements present in both arrays, each once, in the order of `array`.
base::Array intersectionWithArray(const base::Array& array, const base::Array& other);
// Groups of the elements with equal values for `key` (elements without a value are left out), each in the
// order of the array; the groups in the order of their first element.
base::Array partitionUsingKey(const base::Array& array, std::string_view key);
base::Array partitionUsingBlock(const base::Array& array, const std::function<base::Value(const base::Value&)>& block);
