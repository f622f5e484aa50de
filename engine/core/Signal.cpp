/*
 * Reports an emission that Signal::emit refused because of its calling thread.
 */
#include "engine/core/Signal.h"

#include "engine/platform/Log.h"

namespace furrow {

void logSignalFromOtherThread() {
    logError("signal: emitted from a thread other than the main one; no listener was called");
}

}  // namespace furrow
