// The simulated host's random source: a splitmix sequence from the
// scenario's seed, so that runs repeat; a scenario budget makes it fail.

#include "sim/host/Host.h"

namespace Sim {

bool Host::RandomBytes(void* buffer, std::size_t length) {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    if (scenario_.randomBudget && randomGiven_ + length > *scenario_.randomBudget)
        return false;
    if (randomGiven_ == 0)
        randomState_ = scenario_.randomSeed;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    for (std::size_t i = 0; i < length; ++i) {
        randomState_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = randomState_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        out[i] = static_cast<unsigned char>((z ^ (z >> 31)) >> 56);
    }
    randomGiven_ += length;
    return true;
}

} // namespace Sim
