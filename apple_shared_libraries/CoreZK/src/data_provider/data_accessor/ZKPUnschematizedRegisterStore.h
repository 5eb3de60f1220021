#pragma once

#include <string>

#include "data_provider/ZKPV3ResponseProcessor.h"

// The account registers of V3 responses, kept by the file cache of the register data type
// (ZKPUnschematizedDataAccessor::accessorForDataType, asked on every write): the store the product installs
// at start. Writes fail silently, as the file cache's do.
class ZKPUnschematizedRegisterStore final : public ZKPV3ResponseProcessor::RegisterStore {
public:
    // The file cache's data type ("register").
    std::string dataType() const override;
    // Writes the parsed "RegisterEntries" array; anything else writes nothing.
    bool updateLocalData(const base::Value& entries) override;
};
