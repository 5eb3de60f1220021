#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Value.h"

// Dotted key paths into JSON trees of dictionaries and arrays: "ParentRef.value", "Line[0].Amount",
// "BatchItemRequest[-1].bId". A step is a key, or a name with an index in brackets; -1 is the end of the
// array. There is no escaping: a key holding "." cannot be addressed.

// ---- Writing (ZKPJSONWrapperWriter)

// Writes the value at the path, creating the dictionaries and arrays on the way; no value removes the key
// of a plain last step. Indices past the end (other than -1), negative indices other than -1, a step
// through a value that is not a container of the kind it needs and a malformed step write nothing.
void setJSONValue(base::Dictionary& dictionary, std::optional<base::Value> value, std::string_view keyPath);
// Each pair in order; a pair without a value is skipped.
void setJSONKeyValuePairs(base::Dictionary& dictionary,
                          std::initializer_list<std::pair<std::string_view, std::optional<base::Value>>> pairs);
// The container for the next step, created when missing; null for a malformed step or an index out of
// reach.
base::Value* zkp_getSubObjHash(base::Dictionary& dictionary, std::string_view step);
// Writes the last step.
void zkp_setLeafValue(base::Dictionary& dictionary, std::optional<base::Value> value, std::string_view step);
// The array name of an array step and, when asked, its index (-1 for "[]"); none for a plain or
// malformed step, leaving the index untouched.
std::optional<std::string> zkp_getArrayPropertyForKey(std::string_view step, std::int32_t* outIndex = nullptr);

// ---- Reading (ZKPJSONWrapperReader)

// The value at the path; none for a missing key, an index out of range, a malformed step or a value on
// the way that is not a dictionary. A path without brackets reads as a key-value path, through arrays
// giving the list of each element's value.
std::optional<base::Value> jsonValueForKeyPath(const base::Dictionary& dictionary, std::string_view keyPath);
// The value at a key path without brackets that runs through dictionaries only, where it is held: true with
// `value` set (null for a missing key). False for a path that has brackets or meets something other than a
// dictionary on the way, which jsonValueForKeyPath reads the general way.
bool jsonValueInPlace(const base::Dictionary& dictionary, std::string_view keyPath, const base::Value*& value);
// One entry per path: the value, or the null marker when the path has none.
base::Array jsonValuesForKeyPaths(const base::Dictionary& dictionary, const std::vector<std::string_view>& keyPaths);
// The keys applied one after another as key-value lookups; the receiver itself with no keys.
std::optional<base::Value> valueFromKeySteps(const base::Dictionary& dictionary, const std::vector<std::string_view>& keys);
// One reading step; null when it reaches nothing.
const base::Value* zkp_getValueForKey(const base::Dictionary& dictionary, std::string_view step);
