#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "zkw/services/VexoService.h"

// Creates the signed-in user's first company on the services platform (a POST whose body and headers the
// caller gives). The endpoint is the explicit one when set, else "CREATE_COMPANY_ENDPOINT" of the class's
// own configuration section. A created company is answered with 200 or 201.
class CreateCompanyService : public VexoService {
public:
    static constexpr std::string_view kClassName = "CreateCompanyService";
    static constexpr std::string_view kEndpointKey = "CREATE_COMPANY_ENDPOINT";

    std::string className() const override { return std::string(kClassName); }
    std::optional<std::string> getEndpoint() override;
    bool isSuccessStatusCode(std::int64_t statusCode) const override { return statusCode == 200 || statusCode == 201; }

    const std::optional<std::string>& endpoint() const { return endpoint_; }
    void setEndpoint(std::optional<std::string> endpoint) { endpoint_ = std::move(endpoint); }

private:
    std::optional<std::string> endpoint_;
};
