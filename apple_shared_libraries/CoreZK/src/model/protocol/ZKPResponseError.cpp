#include "model/protocol/ZKPResponseError.h"

#include <algorithm>
#include <array>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "error_handling/ZKPError.h"

const base::Class& ZKPResponseError::runtimeClass =
    base::ClassBuilder<ZKPResponseError, ZKPResponseErrorBase>::lazy("ZKPResponseError", [](auto&) {});

namespace {

struct CodeRow {
    std::int64_t server;
    std::int64_t client;
};

constexpr CodeRow kClientCodes[] = {
    {1007, 2003},   {5003, 2003},    {5004, 2003},    {999995, 2003}, {999997, 2003}, {1008, 31},
    {1009, 1045},   {3112, 1045},    {3212, 1045},    {3512, 1045},   {1017, 1077},   {1018, 1075},
    {3001, 502},    {3002, 500},     {3004, 517},     {3005, 517},    {3007, 507},    {3013, 518},
    {3016, 29},     {3116, 29},      {3216, 29},      {3517, 29},     {3601, 29},     {3701, 29},
    {3801, 29},     {3018, 525},     {3102, 1044},    {3105, 1044},   {3106, 1044},   {3202, 1044},
    {3206, 1044},   {3502, 1044},    {3505, 1044},    {3506, 1044},   {3808, 1044},   {3113, 1000},
    {-13004, 1000}, {3114, 1025},    {3115, 1027},    {3117, 1035},   {3217, 1035},   {3516, 1035},
    {3802, 1035},   {3214, 1026},    {3215, 1028},    {3514, 1030},   {3515, 1029},   {3807, 1073},
    {3810, 1071},   {3812, 1074},    {3904, 3001},    {105002, 1034}, {201001, 2001}, {201002, 2002},
    {-13006, 1065}, {-11606, 529},   {-11203, 526},   {-11200, 527},  {-10621, -10621},
};

constexpr std::array<std::int64_t, 7> kPassThroughCodes = {21, 1035, 1041, 1042, 1043, 1069, 5521};

}  // namespace

std::optional<std::string> ZKPResponseError::entityType() const { return std::nullopt; }

std::optional<std::int64_t> ZKPResponseError::clientCodeForServerCode(std::int64_t serverCode) {
    for (const CodeRow& row : kClientCodes)
        if (row.server == serverCode) return row.client;
    return std::nullopt;
}

std::shared_ptr<ZKPError> ZKPResponseError::clientError() const {
    const std::int64_t code =
        errorCode == kWrappedErrorCode ? (sourceError ? sourceError->subErrorCode : 0) : std::int64_t(errorCode);
    if (const auto client = clientCodeForServerCode(code)) return ZKPError::errorWithCode(*client);
    if (std::ranges::find(kPassThroughCodes, code) != kPassThroughCodes.end()) {
        if (errorCode == ZKPError::kServerErrorCode) return ZKPError::errorWithCode(ZKPError::kServerErrorCode, code);
        return ZKPError::errorWithCode(errorCode);
    }
    return ZKPError::errorWithCode(ZKPError::kServerErrorCode, code);
}

std::string ZKPResponseError::description() const {
    return base::format("<#ZKPResponseError errorCode=%d; errorMessage=%@; subErrorCode=%lld; sourceErrorMessage=%@>",
                        errorCode, errorMessage, sourceError ? static_cast<long long>(sourceError->subErrorCode) : 0LL,
                        sourceError ? sourceError->errorMessage : std::nullopt);
}
