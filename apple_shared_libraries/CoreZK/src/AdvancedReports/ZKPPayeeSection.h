#pragma once

#include <cstdint>

// A section of a payee list: payee sections order by their title index.
class ZKPPayeeSection {
public:
    virtual ~ZKPPayeeSection() = default;

    virtual std::int64_t sectionTitleIndex() const = 0;
    virtual void setSectionTitleIndex(std::int64_t index) = 0;
};
