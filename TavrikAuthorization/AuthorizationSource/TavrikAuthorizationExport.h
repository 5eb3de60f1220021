#pragma once

// Marks what the shared library exports; everything else is compiled with hidden visibility.
#define TAVRIK_EXPORT __attribute__((visibility("default")))
