#pragma once

// Whether a debugger traces this process.
class DebugUtility {
public:
    // Reads the tracer of this process from the kernel's process record (/proc/self/status).
    static bool isDebuggerAttached();
};
