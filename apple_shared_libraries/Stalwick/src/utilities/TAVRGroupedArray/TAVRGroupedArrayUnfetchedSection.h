#pragma once

#include <cstdint>
#include <memory>

#include "base/Coding.h"
#include "base/Object.h"

// Stands as the section object of a sparse array's record whose section has not been fetched yet.
class TAVRGroupedArrayUnfetchedSection : public base::Object, public base::Coding {
public:
    TAVRGroupedArrayUnfetchedSection() = default;
    explicit TAVRGroupedArrayUnfetchedSection(std::uint64_t index) : index_(index) {}
    static std::shared_ptr<TAVRGroupedArrayUnfetchedSection> unfetchedSectionAtIndex(std::uint64_t index);

    std::uint64_t index() const { return index_; }
    void setIndex(std::uint64_t index) { index_ = index; }

    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override { return static_cast<std::size_t>(index_); }
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

private:
    std::uint64_t index_ = 0;
};
