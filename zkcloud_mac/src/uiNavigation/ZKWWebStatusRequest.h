#pragma once

// The page status request lives with the web container's bridge commands.
#include "zkw/ZKWWebStatusRequest.h"
