/*
 * Holds the codes, texts, error flag and sync date of one sync state as independent values. The
 * setters store what they get without comparing fields, so the error flag does not follow from
 * either code and must be set along with them. Archiving and the XML mapping work on the same
 * fields.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Coding.h"
#include "base/Date.h"
#include "base/Object.h"

// The sync state of an entity in the older v2 XML protocol. Only the v2 mapping and archive decoding
// make one (element "entityState").
class ZKPEntityState : public base::Object, public base::Coding {
public:
    std::int32_t messageCode() const { return messageCode_; }
    void setMessageCode(std::int32_t code) { messageCode_ = code; }
    const std::optional<std::string>& messageDescription() const { return messageDescription_; }
    void setMessageDescription(std::optional<std::string> text) { messageDescription_ = std::move(text); }
    std::int32_t stateCode() const { return stateCode_; }
    void setStateCode(std::int32_t code) { stateCode_ = code; }
    const std::optional<std::string>& stateDescription() const { return stateDescription_; }
    void setStateDescription(std::optional<std::string> text) { stateDescription_ = std::move(text); }
    bool isError() const { return isError_; }
    void setIsError(bool error) { isError_ = error; }
    const std::optional<base::Date>& syncDate() const { return syncDate_; }
    void setSyncDate(std::optional<base::Date> date) { syncDate_ = date; }

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    // The codes have no absent form: 0 is both the value of a new object and a possible stored
    // code, whereas the texts and the date can be missing.
    std::int32_t messageCode_ = 0;
    std::optional<std::string> messageDescription_;
    std::int32_t stateCode_ = 0;
    std::optional<std::string> stateDescription_;
    bool isError_ = false;
    std::optional<base::Date> syncDate_;
};
