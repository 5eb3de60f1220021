#include "web/ScriptHost.h"

namespace web {

ScriptHost::~ScriptHost() = default;

}  // namespace web
