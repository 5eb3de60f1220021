#include "base/Memory.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace base {

void keepLargeBlocksMapped() {
#if defined(__GLIBC__)
    // Setting the bounds also stops glibc from moving them; the heap's top is given back from the same
    // size on (a bound raised by blocks freed before the call would otherwise keep it).
    (void)mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    (void)mallopt(M_TRIM_THRESHOLD, kLargeBlockBytes);
#endif
}

}  // namespace base
