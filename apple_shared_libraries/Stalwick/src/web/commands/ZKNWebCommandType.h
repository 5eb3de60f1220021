#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "web/commands/ZKNWebCommand.h"
#include "web/server/ZKNWebRequest.h"

// One row of a command factory's table: a command name, the request subclass it reads and the command that
// serves it, both made from the base request.
struct ZKNWebCommandType {
    std::string_view name;
    std::shared_ptr<ZKNWebRequest> (*makeRequest)(const ZKNWebRequest& base);
    std::shared_ptr<ZKNWebCommand> (*makeCommand)(const ZKNWebRequest& base);
};

template <class Request, class Command>
constexpr ZKNWebCommandType makeWebCommandType(std::string_view name) {
    return {name,
            [](const ZKNWebRequest& base) -> std::shared_ptr<ZKNWebRequest> { return std::make_shared<Request>(base); },
            [](const ZKNWebRequest& base) -> std::shared_ptr<ZKNWebCommand> {
                return std::make_shared<Command>(std::make_shared<Request>(base));
            }};
}

// The first row named exactly `name`; null when none is.
inline const ZKNWebCommandType* findWebCommandType(std::span<const ZKNWebCommandType> types, std::string_view name) {
    for (const ZKNWebCommandType& type : types)
        if (type.name == name) return &type;
    return nullptr;
}
