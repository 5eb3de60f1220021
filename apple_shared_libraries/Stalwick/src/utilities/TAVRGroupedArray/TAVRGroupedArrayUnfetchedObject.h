#pragma once

#include <memory>

#include "base/Coding.h"
#include "base/Object.h"

// Stands in a sparse array's list for an object not fetched yet. There is one instance per process; a
// slot holds a placeholder exactly when it holds that instance, and an archive reads back as it.
class TAVRGroupedArrayUnfetchedObject : public base::Object, public base::Coding {
public:
    static const std::shared_ptr<TAVRGroupedArrayUnfetchedObject>& sharedInstance();
    static bool isPlaceholder(const base::Value& value);

    void encodeWithCoder(base::Coder&) const override {}
    bool initWithCoder(base::Coder&) override { return true; }
};
