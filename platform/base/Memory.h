#pragma once

namespace base {

// Blocks of kLargeBlockBytes and more are mapped on their own and given back to the system when freed.
// Otherwise glibc raises that bound to the size of each such block freed (up to 32 MiB) and serves later
// large blocks from its per-thread heaps, where a freed one stays resident among the blocks still in use:
// a process that reads reply after reply on many threads then keeps the sum of their peaks. Called once,
// early in main; a no-op where the allocator is not glibc's (sanitizers replace it).
void keepLargeBlocksMapped();

inline constexpr int kLargeBlockBytes = 128 << 10;  // glibc's own starting bound

}  // namespace base
