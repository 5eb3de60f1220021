#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "utilities/TAVRGroupedArray/TAVRGroupedArray.h"
#include "utilities/TAVRGroupedArray/TAVRSparseGroupedArrayDataSource.h"

// A read-only grouped array whose counts come from a data source and whose sections and objects are
// fetched from it the first time they are read, then kept. Slots not fetched yet hold placeholders
// (TAVRGroupedArrayUnfetchedSection, TAVRGroupedArrayUnfetchedObject). Counting never fetches. Reads
// change the records, so an array belongs to one thread at a time, its data source calls included.
class TAVRSparseGroupedArray : public TAVRGroupedArray {
public:
    TAVRSparseGroupedArray();

    static std::shared_ptr<TAVRSparseGroupedArray> groupedArray();
    static std::shared_ptr<TAVRSparseGroupedArray> groupedArrayWithDataSource(
        std::shared_ptr<TAVRSparseGroupedArrayDataSource> dataSource);
    // Refused.
    [[noreturn]] static void literal(const base::Value& list);
    [[noreturn]] static void makeWithGroupedArray(const TAVRGroupedArray& other);
    [[noreturn]] static void makeWithGroupedArray(const TAVRGroupedArray& other, bool copyItems);

    const std::shared_ptr<TAVRSparseGroupedArrayDataSource>& dataSource() const { return dataSource_; }
    void setDataSource(std::shared_ptr<TAVRSparseGroupedArrayDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    // Made on first use.
    std::shared_ptr<TAVRObjectFetchCache> objectFetchCache() const;
    void setObjectFetchCache(std::shared_ptr<TAVRObjectFetchCache> cache) { objectFetchCache_ = std::move(cache); }
    bool disableMassFetchAssertions() const { return disableMassFetchAssertions_; }
    void disableMassFetchAssertionsAndPerform(const std::function<void()>& block);
    std::vector<TAVRSectionContainerRef>& mutableSectionContainers() { return sectionContainers_; }
    void setSectionContainers(std::vector<TAVRSectionContainerRef> containers) override;

    // ---- Primitives
    std::uint64_t countAllSections() const override;
    base::Value sectionAtIndex(std::uint64_t index) const override;
    std::uint64_t countObjectsInSectionAtIndex(std::uint64_t index) const override;
    const base::Value& _objectAtIndexPair(TAVRIndexPair pair) const override;
    base::Value objectAtIndexPath(const std::optional<base::IndexPath>& indexPath) const override;
    std::uint64_t indexOfSection(const base::Value& section) const override;
    std::optional<base::IndexPath> indexPathOfObject(const base::Value& object) const override;

    // A new sparse array with its own copies of the records held, the same data source, no cache.
    std::shared_ptr<base::Object> copy() const override;
    // Refused.
    std::shared_ptr<base::Object> mutableCopy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

protected:
    TAVRSectionContainerRef makeContainer(base::Value section, base::Array objects) const override;
    bool fetchesOnRead() const override { return true; }

private:
    // The record of section s, fetching the section (and padding before it) when it is not held yet.
    TAVRGroupedArraySectionContainer& recordForObjectsOf(std::uint64_t section) const;
    const base::Value& fetchObject(std::uint64_t section, std::uint64_t row) const;
    // Whether the object at the path (section, row) is fetched into its record.
    bool holds(const base::IndexPath& path) const;

    std::shared_ptr<TAVRSparseGroupedArrayDataSource> dataSource_;
    mutable std::shared_ptr<TAVRObjectFetchCache> objectFetchCache_;
    bool disableMassFetchAssertions_ = false;
};
