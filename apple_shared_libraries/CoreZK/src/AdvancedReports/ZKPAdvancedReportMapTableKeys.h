#pragma once

#include <set>

// The set of all keys of a map (nothing in the engine needs it; kept for diagnostics).
template <class Map>
std::set<typename Map::key_type> zkpAdvancedReport_allKeys(const Map& map) {
    std::set<typename Map::key_type> keys;
    for (const auto& entry : map) keys.insert(entry.first);
    return keys;
}
