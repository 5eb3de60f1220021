/*
 * Translates the service code of a transaction action into a client code through a fixed table,
 * and supplies the factory, copy and text for this error type. The table is built at the first
 * lookup and is only read afterwards.
 */
#include "data_transfer/ZKWV4Error.h"

#include <unordered_map>

#include "base/ClassBuilder.h"
#include "base/Format.h"

const base::Class& ZKWV4Error::runtimeClass =
    base::ClassBuilder<ZKWV4Error, TAVRServiceError>::lazy("ZKWV4Error", [](auto&) {});

namespace {

constexpr std::int64_t kDefaultClientCode = 8;

const std::unordered_map<std::int64_t, std::int64_t>& codeTable() {
    // Several service codes may share a client code: 10601 and 10602 both give 39, and 13054 and
    // 13071 both give 9561. Code 10621 gives a negative result, so callers can't take client codes
    // to be positive.
    static const std::unordered_map<std::int64_t, std::int64_t> table{
        {13002, 9550}, {13008, 9551}, {13012, 9552}, {13051, 9560}, {13052, 9553}, {13055, 9554},
        {16343, 9555}, {13004, 1000}, {13006, 1065}, {11200, 527},  {11203, 526},  {10621, -10621},
        {11606, 529},  {10601, 39},   {10602, 39},   {10623, 1182}, {10624, 1034}, {13042, 1045},
        {15805, 1075}, {13024, 1179}, {16407, 9700}, {16406, 9701}, {19612, 9800}, {13010, 1180},
        {13009, 1181}, {14001, 9900}, {14000, 9901}, {13015, 9950}, {11218, 1184}, {13054, 9561},
        {13071, 9561},
    };
    return table;
}

}  // namespace

std::shared_ptr<ZKWV4Error> ZKWV4Error::errorWithErrorCode(std::string_view code, OptionalString message,
                                                           OptionalString detail, OptionalString moreInfo) {
    return make<ZKWV4Error>(code, std::move(message), std::move(detail), std::move(moreInfo));
}

std::int64_t ZKWV4Error::getClientErrorCode() const {
    const auto& table = codeTable();
    const auto hit = table.find(code());
    // Code 13051 gives 9560, while 13053, which has no entry, gives 8.
    return hit == table.end() ? kDefaultClientCode : hit->second;
}

std::shared_ptr<base::Object> ZKWV4Error::copy() const {
    auto made = std::make_shared<ZKWV4Error>();
    // This type has no instance fields of its own, so the base fields make a full copy.
    copyFieldsInto(*made);
    return made;
}

std::string ZKWV4Error::description() const { return base::format("#ZKWV4Error: %@", baseDescription()); }
