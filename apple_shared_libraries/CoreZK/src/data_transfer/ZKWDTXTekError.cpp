/*
 * Builds a connection error from an account payload and translates its service code into a client
 * code. The payload's number is joined to the prefix and handed to the common factory, and the
 * remaining fields are then set on the new object. The translation works from ranges that are
 * spread out once into a flat map, so each later lookup is a single search.
 */
#include "data_transfer/ZKWDTXTekError.h"

#include <initializer_list>
#include <unordered_map>
#include <utility>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "model/accounting/dtx/ZKPDTXJSONValues.h"

const base::Class& ZKWDTXTekError::runtimeClass =
    base::ClassBuilder<ZKWDTXTekError, TAVRServiceError>::lazy("ZKWDTXTekError", [](auto& c) {
        c.property("helpTopic", &ZKWDTXTekError::helpTopic_)
            .property("userActionable", &ZKWDTXTekError::userActionable_)
            .property("fileableError", &ZKWDTXTekError::fileableError_);
    });

namespace {

constexpr std::int64_t kDefaultClientCode = 9613;

// Service codes by client code; a pair is an inclusive range.
struct Row {
    std::int64_t clientCode;
    std::initializer_list<std::pair<std::int64_t, std::int64_t>> ranges;
};

const std::unordered_map<std::int64_t, std::int64_t>& codeTable() {
    static const std::unordered_map<std::int64_t, std::int64_t> table = [] {
        // The lists inside the rows live only as long as this local array, so the ranges are
        // copied into the map here and no Row is kept.
        const Row rows[] = {
            {0, {{0, 0}}},
            {9600, {{1, 15}, {308, 309}, {9996, 9999}, {99996, 99999}}},
            {9601, {{101, 102}, {104, 105}, {107, 107}, {110, 167}, {170, 178}, {180, 184}, {186, 186},
                    {188, 188}, {190, 192}, {201, 204}, {303, 307}, {311, 320}, {322, 323}, {325, 330},
                    {501, 503}, {508, 511}, {513, 513}, {519, 521}, {524, 527}, {560, 560}, {570, 570},
                    {575, 576}, {579, 580}, {584, 585}, {588, 589}, {591, 591}, {594, 597}, {599, 599},
                    {9596, 9599}, {9992, 9992}}},
            {9602, {{103, 103}, {302, 302}, {310, 310}, {331, 331}}},
            {9603, {{108, 108}}},
            {9604, {{109, 109}}},
            {9605, {{106, 106}, {168, 169}, {324, 324}}},
            {9606, {{179, 179}}},
            {9607, {{185, 185}, {187, 187}}},
            {9608, {{189, 189}}},
            {9609, {{199, 199}}},
            {9610, {{9993, 9993}}},
            {9611, {{9994, 9994}}},
            {9612, {{9995, 9995}}},
        };
        std::unordered_map<std::int64_t, std::int64_t> made;
        for (const Row& row : rows)
            for (const auto& [low, high] : row.ranges)
                for (std::int64_t code = low; code <= high; ++code) made.emplace(code, row.clientCode);
        return made;
    }();
    return table;
}

using ZKPDTXJSONValues::flagOf;
using ZKPDTXJSONValues::textOf;

}  // namespace

std::shared_ptr<ZKWDTXTekError> ZKWDTXTekError::errorWithErrorCode(std::string_view code, OptionalString message,
                                                                   OptionalString detail, OptionalString moreInfo) {
    return make<ZKWDTXTekError>(code, std::move(message), std::move(detail), std::move(moreInfo));
}

std::shared_ptr<ZKWDTXTekError> ZKWDTXTekError::DTXTekErrorWithPayloadDictionary(const base::Dictionary* payload) {
    if (!payload) return nullptr;
    const base::Value* code = payload->find("lastTekErrorCode");
    // Code 0 means there is no error to report, so the caller must expect a null result even for a
    // payload that is present.
    if (!code || code->integerValue() == 0) return nullptr;
    // With a lastTekErrorCode of 103 the text becomes "ZKWTEK-103".
    const std::string codeText = base::format("%@-%@", *errorPrefix(), code->stringValue());
    auto error = errorWithErrorCode(codeText, textOf(*payload, "interactiveUpdateErrorMsg"));
    if (error) {
        error->helpTopic_ = textOf(*payload, "helpTopic");
        error->userActionable_ = flagOf(*payload, "userActionable");
        error->fileableError_ = flagOf(*payload, "fileableError");
    }
    return error;
}

std::int64_t ZKWDTXTekError::getClientErrorCode() const {
    const auto& table = codeTable();
    const auto hit = table.find(code());
    // The test is against end() and not against 0, because 0 is a real result: service code 0 maps
    // to client code 0. Code 106 gives 9605, though its neighbours 105 and 107 give 9601, and 400
    // lies in no range and gives 9613.
    return hit == table.end() ? kDefaultClientCode : hit->second;
}

std::shared_ptr<base::Object> ZKWDTXTekError::copy() const {
    auto made = std::make_shared<ZKWDTXTekError>();
    // The base fields are copied by the base class; the three fields declared here must be added
    // by hand, and so must a new one, or the copy would lose it.
    copyFieldsInto(*made);
    made->helpTopic_ = helpTopic_;
    made->userActionable_ = userActionable_;
    made->fileableError_ = fileableError_;
    return made;
}

std::string ZKWDTXTekError::description() const {
    // The flags are turned into strings first, since %@ is used for them as for the other
    // arguments.
    return base::format("#ZKWDTXTekError: [helpTopic=%@; userActionable=%@; fileableError=%@]: %@", helpTopic_,
                        std::string(userActionable_ ? "YES" : "NO"), std::string(fileableError_ ? "YES" : "NO"),
                        baseDescription());
}
