#pragma once
// Hands freed heap memory back to the operating system after each scene
// starts. Starting a scene builds and throws away a lot (its JSON, the CPU
// copies of meshes once they are on the GPU, shader compiles); the C library
// keeps freed memory for reuse, so without this the game would stay at its
// loading high-water mark for the whole level. The window loop calls frame()
// once per frame with the number of scene starts so far, so a level started
// again (the same scene, as the attract mode's next level is) counts too.
namespace furrow {

class MemoryTrim {
 public:
  // Frames after a scene starts before the second trim: by then the
  // first-use work (uploads, the driver's shader variants) is done.
  static constexpr int kSettleFrames = 60;

  // True when it trimmed this frame: the frame a scene changes and
  // kSettleFrames later.
  bool frame(unsigned long long sceneStarts);
  // Returns what the allocator can give back now (nothing where the C
  // library has no such call).
  static void trimNow();

 private:
  unsigned long long starts_ = ~0ull;  // none seen yet
  int framesIn_ = 0;  // frames since the scene started, up to kSettleFrames
};

}  // namespace furrow
