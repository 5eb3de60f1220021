/*
 * Wraps a single optional id, so a link without one can be represented.
 */
#pragma once

#include <optional>
#include <string>

#include "base/Object.h"

// A linked transaction: <TxnId><id>..</id></TxnId>.
class V3TxnIdDTO : public base::Object {
public:
    std::optional<std::string> id;

    std::string description() const override;
    static const base::Class& runtimeClass;
};
