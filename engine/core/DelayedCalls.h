#pragma once
// Calls that come due at a time on a clock and are run, together, when their
// owner says the time has come: the stand-in services answer this way at the
// start of a frame, on the real clock, as a device's SDK answers from its own
// threads onto the main one. Due calls run in the order they are due, calls
// due together in the order they were added; a call added while others run
// waits for the next run.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace furrow {

class DelayedCalls {
public:
    void add(double due, std::function<void()> call);
    // Runs every call due at `now` or before.
    void runDue(double now);
    std::size_t pending() const { return calls_.size(); }
    // How many calls were ever added (a running number for names).
    std::uint64_t added() const { return added_; }

private:
    struct Call {
        double due;
        std::uint64_t order;
        std::function<void()> run;
    };
    std::vector<Call> calls_;
    std::vector<Call> due_;  // kept from run to run, so a frame with nothing due allocates nothing
    std::uint64_t added_ = 0;
};

}  // namespace furrow
