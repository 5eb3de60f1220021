/*
 * Boils a list of V3 faults down to two answers for the client: the entity type concerned and a
 * single client error. Both searches walk v3Errors_ from the front and skip null entries.
 * Charge-processing faults and the rest are tracked apart until the end of the list, when the two
 * results together decide the final code.
 */
#include "data_transfer/ZKPV3ResponseError.h"

#include "base/Class.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "error_handling/ZKPError.h"
#include "model/accounting/ZKPEntityBase.h"
#include "utilities/ZKPLogger.h"

const base::Class& ZKPV3ResponseError::runtimeClass =
    base::ClassBuilder<ZKPV3ResponseError, ZKPResponseError>::lazy(
        "ZKPV3ResponseError", [](base::ClassBuilder<ZKPV3ResponseError, ZKPResponseError>& c) {
            c.property("operationId", &ZKPV3ResponseError::operationId_);
        });

namespace {

constexpr std::int32_t kGenericFailure = 8;
constexpr std::int32_t kChargeAndOtherFailure = 1583;

}  // namespace

std::optional<std::string> ZKPV3ResponseError::entityType() const {
    for (const auto& error : v3Errors_) {
        if (!error) continue;
        // The class of the fault's own entity wins over the class stored on the fault. A fault
        // with neither, or one whose class gives an empty V3 type, passes the search on to the
        // next.
        const base::Class* cls = error->entity() ? error->entity()->objectClass() : error->entityClass();
        if (!cls) continue;
        std::string type = ZKPEntityBase::v3EntityType(*cls);
        if (!type.empty()) return type;
    }
    return std::nullopt;
}

std::shared_ptr<ZKPError> ZKPV3ResponseError::clientError() const {
    std::int32_t chargeCode = 0;
    std::int32_t generalCode = 0;
    std::int64_t serverCode = 0;
    for (const auto& error : v3Errors_) {
        if (!error) continue;
        if (error->isChargeProcessingError()) {
            if (chargeCode == 0) chargeCode = error->getClientErrorCode();
        } else if (generalCode == 0) {
            // Both codes are taken again until a fault maps to something other than 0. With faults
            // mapping to 0 and then 610, the result is 610 with the second fault's server code.
            serverCode = base::Value(error->code().value_or("")).integerValue();
            generalCode = error->getClientErrorCode();
        }
    }
    std::int32_t clientCode = generalCode;
    // serverCode is not touched here, so a charge fault alone is reported with server code 0.
    if (chargeCode != 0) clientCode = generalCode != 0 ? kChargeAndOtherFailure : chargeCode;
    if (clientCode == 0) clientCode = kGenericFailure;
    auto error = ZKPError::errorWithCode(clientCode, serverCode);
    ZKP_LOG_ERROR(base::format("Error: %@, Client errorCode: %d, Server errorCode: %d", error->description(),
                               clientCode, serverCode));
    return error;
}

std::string ZKPV3ResponseError::description() const {
    base::Array errors;
    errors.reserve(v3Errors_.size());
    // A null fault keeps its place in the list as an empty value.
    for (const auto& error : v3Errors_) errors.push_back(error ? base::Value(error) : base::Value());
    return base::format("<ZKPV3ResponseError v3Errors=%@>", base::Value(std::move(errors)).description());
}
