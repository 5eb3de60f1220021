#include "data_provider/data_accessor/ZKPUnschematizedRegisterDataAccessor.h"

#include <filesystem>

#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Decimal.h"
#include "base/Files.h"
#include "base/PropertyList.h"
#include "model/accounting/ZKPAccount.h"

namespace {

const base::Class& kClass = base::ClassBuilder<ZKPUnschematizedRegisterDataAccessor, ZKPUnschematizedDataAccessor>::lazy(
    "ZKPUnschematizedRegisterDataAccessor", [](auto&) {});

const base::Dictionary* firstElement(const base::Array& parsed) {
    return parsed.empty() ? nullptr : parsed.front().asDictionary();
}

std::optional<base::Date> modificationDate(const std::string& path) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    const auto system = std::chrono::file_clock::to_sys(written);
    return base::Date::fromTimeIntervalSince1970(
        std::chrono::duration<double>(system.time_since_epoch()).count());
}

}  // namespace

base::Value ZKPUnschematizedRegisterDataAccessor::dataHeaderFromParsedData(const base::Array& parsed) const {
    (void)kClass;
    const base::Dictionary* first = firstElement(parsed);
    const base::Value* header = first ? first->find("RegisterDocInfo") : nullptr;
    return header ? *header : base::Value();
}

std::optional<std::string> ZKPUnschematizedRegisterDataAccessor::dataIDFromParsedData(const base::Array& parsed) const {
    const base::Value header = dataHeaderFromParsedData(parsed);
    const base::Dictionary* dictionary = header.asDictionary();
    const base::Value* id = dictionary ? dictionary->find("AccountId") : nullptr;
    const std::string* text = id ? id->asString() : nullptr;
    if (text) return *text;
    if (id && (id->isInteger() || id->isDecimal())) return id->stringValue();
    return std::nullopt;
}

base::Value ZKPUnschematizedRegisterDataAccessor::dataArrayFromParsedData(const base::Array& parsed) const {
    const base::Dictionary* first = firstElement(parsed);
    const base::Value* lines = first ? first->find("RegisterLine") : nullptr;
    return lines ? *lines : base::Value();
}

base::Value ZKPUnschematizedRegisterDataAccessor::dataForCacheFromParsedData(const base::Array& parsed) const {
    const base::Value lines = dataArrayFromParsedData(parsed);
    const base::Array* array = lines.asArray();
    if (array && array->size() > kMaxLines) {
        base::Dictionary capped;
        capped.set("RegisterDocInfo", dataHeaderFromParsedData(parsed));
        capped.set("RegisterLine", base::Value(base::Array(array->begin(), array->begin() + kMaxLines)));
        return base::Value(base::Array{base::Value(std::move(capped))});
    }
    return base::Value(parsed);
}

std::optional<base::Array> ZKPUnschematizedRegisterDataAccessor::dataForAccount(const ZKPAccount& account,
                                                                                bool& isStale) const {
    isStale = false;
    if (!account.internalId()) return std::nullopt;
    const auto path = dataFilePathForDataType(dataType(), account.internalId());
    if (!path || !base::Files::exists(*path)) return std::nullopt;
    const auto size = base::Files::size(*path);
    const auto modified = modificationDate(*path);
    if (!size || *size == 0 || !modified) return std::nullopt;

    const auto read = base::PropertyList::readFile(*path);
    const base::Array* array = read ? read->asArray() : nullptr;
    if (base::Clock::now().timeIntervalSince(*modified) > kStaleAge) isStale = true;
    if (!array) return std::nullopt;

    base::Array result;
    base::Decimal fileBalance;
    if (!array->empty()) {
        const base::Value lines = dataArrayFromParsedData(*array);
        if (const base::Array* lineArray = lines.asArray()) {
            result = *lineArray;
            const base::Dictionary* firstLine = lineArray->empty() ? nullptr : lineArray->front().asDictionary();
            const base::Value* balance = firstLine ? firstLine->find("Balance") : nullptr;
            if (balance && !balance->isNull()) fileBalance = balance->decimalValue();
        }
    }
    const base::Decimal accountBalance = account.currentBalanceWithSubAccts().value_or(base::Decimal());
    if (fileBalance != accountBalance && account.lastUpdateTime() &&
        modified->timeIntervalSince(*account.lastUpdateTime()) < 0)
        isStale = true;
    return result;
}
