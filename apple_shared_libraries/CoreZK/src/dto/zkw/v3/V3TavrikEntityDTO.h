#pragma once

#include <memory>
#include <optional>
#include <string>

#include "dto/zkw/v3/V3EntityBaseDTO.h"

class V3ModificationMetaDataDTO;

// The base of the V3 list entities: domain, status, sparse flag, keys and modification metadata.
class V3TavrikEntityDTO : public V3EntityBaseDTO {
public:
    std::optional<std::string> domain;
    std::optional<std::string> status;
    // A new entity is sparse.
    bool sparse = true;
    std::optional<std::string> externalKey;
    std::optional<std::string> syncToken;
    std::shared_ptr<V3ModificationMetaDataDTO> metaData;

    // The status is exactly "Deleted".
    bool isDeleted() const;

    std::string description() const override;
    static const base::Class& runtimeClass;
};
