#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Object.h"

// One error of the service API's error envelope: <Error code=".." element=".."><Message/><Detail/></Error>.
class ErrorDTO : public base::Object {
public:
    std::optional<std::string> code;
    std::optional<std::string> element;
    std::optional<std::string> message;
    std::optional<std::string> detail;

    // "<#ErrorDTO code=%@; element=%@; message=%@; detail=%@"
    std::string description() const override;
    static const base::Class& runtimeClass;
};

// <Fault type=".."> with its "Error" children in document order.
class FaultDTO : public base::Object {
public:
    std::optional<std::string> type;
    std::vector<std::shared_ptr<ErrorDTO>> errors;

    // "<#FaultDTO type=%@; errors=%@"
    std::string description() const override;
    static const base::Class& runtimeClass;
};

// The service API's error envelope: <TavrikResponse requestId=".." time=".." status=".."><Fault/>.
class TavrikResponseDTO : public base::Object {
public:
    static constexpr std::string_view kNamespace = "http://schema.zelkara.com/tavrik/v1";

    std::optional<std::string> requestId;
    std::optional<base::Date> time;
    std::optional<std::string> status;
    std::shared_ptr<FaultDTO> fault;

    // The envelope read from a reply body; null when nothing could be read.
    [[nodiscard]] static std::shared_ptr<TavrikResponseDTO> parseSerializedTavrikResponse(std::string_view data);

    // "<#TavrikResponseDTO requestId=%@; time=%@; status=%@; fault=%@;"
    std::string description() const override;
    static const base::Class& runtimeClass;
};
