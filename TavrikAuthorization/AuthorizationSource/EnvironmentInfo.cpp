#include "EnvironmentInfo.h"

std::string EnvironmentInfo::className() const { return "EnvironmentInfo"; }
