/*
 * Trims the heap when the scene count changes and again on the sixtieth call after that, unless
 * another change restarts the counter first.
 */
#include "app/MemoryTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace furrow {

bool MemoryTrim::frame(unsigned long long sceneStarts) {
  if (sceneStarts != starts_) {
    starts_ = sceneStarts;
    framesIn_ = 0;
    trimNow();
    return true;
  }
  if (framesIn_ >= kSettleFrames || ++framesIn_ < kSettleFrames) return false;
  trimNow();
  return true;
}

void MemoryTrim::trimNow() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace furrow
