#pragma once

#include "data_transfer/TAVRServiceError.h"

// The error of a bank-feed transaction action (accept, exclude, undo), prefix "ZKW".
class ZKWV4Error : public TAVRServiceError {
public:
    static OptionalString errorPrefix() { return std::string("ZKW"); }
    static std::shared_ptr<ZKWV4Error> errorWithErrorCode(std::string_view code, OptionalString message = {},
                                                          OptionalString detail = {}, OptionalString moreInfo = {});

    // The client code of the table, 8 for a code it does not list.
    std::int64_t getClientErrorCode() const override;

    std::shared_ptr<base::Object> copy() const override;
    std::string description() const override;

    static const base::Class& runtimeClass;
};
