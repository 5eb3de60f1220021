#include "web/ScriptEvaluator.h"

namespace web {

ScriptEvaluator::~ScriptEvaluator() = default;

}  // namespace web
