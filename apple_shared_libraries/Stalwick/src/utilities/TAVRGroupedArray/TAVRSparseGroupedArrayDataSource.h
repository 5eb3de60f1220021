#pragma once

#include <cstdint>
#include <optional>

#include "base/Cache.h"
#include "base/IndexPath.h"
#include "base/NotFound.h"
#include "base/Value.h"

// Objects a data source read ahead, keyed by their index paths (section, row).
using TAVRObjectFetchCache = base::Cache<base::IndexPath, base::Value>;

// What a sparse grouped array fetches its sections and objects from.
class TAVRSparseGroupedArrayDataSource {
public:
    virtual ~TAVRSparseGroupedArrayDataSource() = default;

    virtual std::uint64_t countAllSections() = 0;
    // 0 for a section without objects.
    virtual std::uint64_t countObjectsInSectionAtIndex(std::uint64_t sectionIndex) = 0;
    // The section object, or null when there is none (any index may be asked, kNotFound included).
    virtual base::Value fetchSectionAtIndex(std::uint64_t sectionIndex) = 0;
    // The object, or null. Objects read on the way may go into the cache under their own index paths.
    virtual base::Value fetchObjectAtIndexPath(const base::IndexPath& indexPath, TAVRObjectFetchCache& cache) = 0;

    // Optional: answered instead of a search that would fetch every section or object.
    virtual bool answersIndexOfSection() const { return false; }
    virtual std::uint64_t indexOfSection(const base::Value&) { return base::kNotFound; }
    virtual bool answersIndexPathOfObject() const { return false; }
    virtual std::optional<base::IndexPath> indexPathOfObject(const base::Value&) { return std::nullopt; }
};
