#pragma once

#include <memory>

#include "base/Class.h"
#include "base/Copying.h"
#include "base/Object.h"
#include "model/protocol/ZKPAttachableInterface.h"

// The attachable entity (a file or photo stored with the service) as the contacts hold it. The service
// side of attachables builds on this class; a copy is a new attachable of the same class and content.
class ZKPAttachable : public base::Object, public base::Copying, public ZKPAttachableInterface {
public:
    std::shared_ptr<base::Object> copy() const override = 0;

    static const base::Class& runtimeClass;
};
