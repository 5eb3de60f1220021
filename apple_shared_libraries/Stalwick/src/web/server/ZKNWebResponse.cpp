#include "web/server/ZKNWebResponse.h"

#include "base/Format.h"

std::string ZKNWebResponse::description() const {
    return base::format("ZKNWebResponse Status='%@' \nData='%@' \nCallbackIndex='%@'", status_, data_,
                        callbackIndex_);
}
