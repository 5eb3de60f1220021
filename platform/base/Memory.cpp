#include "base/Memory.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace base {

void keepLargeBlocksMapped() {
#if defined(__GLIBC__)
    // Setting the bound also stops glibc from moving it.
    (void)mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

}  // namespace base
