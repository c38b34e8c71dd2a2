#ifndef VEK_CONFIG_ENCRYPTION_LOCALKEKCACHESETTINGS_H
#define VEK_CONFIG_ENCRYPTION_LOCALKEKCACHESETTINGS_H

// The local master-key cache settings as the controller reports them.

#include <cstdint>

#include "config/encryption/Encryption.h"

namespace Operations {

struct LocalKEKCacheSettings {
    bool supported = false, attemptsValid = false, intervalValid = false, reserved = false, persistenceValid = false,
         persistent = false;
    std::uint16_t minAttempts = 0, maxAttempts = 0, attempts = 0, minInterval = 0, maxInterval = 0, interval = 0;
    std::uint32_t flags = 0;

    // True when the read succeeded and the cache is supported.
    bool sense(Encryption& engine, Core::OperationReturn& ret) {
        engine.SenseLocalKEKCache(supported, attemptsValid, intervalValid, reserved, persistenceValid, persistent,
                                  minAttempts, maxAttempts, attempts, minInterval, maxInterval, interval, flags, ret);
        return static_cast<bool>(ret) && supported;
    }
};

} // namespace Operations

#endif
