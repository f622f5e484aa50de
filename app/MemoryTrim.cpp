#include "app/MemoryTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace furrow {

bool MemoryTrim::frame(int activeScene) {
  if (activeScene != scene_) {
    scene_ = activeScene;
    untilSecond_ = kSettleFrames;
    trimNow();
    return true;
  }
  if (untilSecond_ < 0 || untilSecond_-- > 0) return false;
  trimNow();
  return true;
}

void MemoryTrim::trimNow() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace furrow
