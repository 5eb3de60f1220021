#pragma once

#include "base/Object.h"
#include "base/Value.h"

// Every declared property of the object's class and its superclasses (the root's excepted) with its
// value; an unset value is stored as null, and a superclass's entry replaces a subclass's of the same name.
base::Dictionary allPropertiesAndValues(const base::Object& object);
