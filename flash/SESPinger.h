#ifndef VEK_FLASH_SESPINGER_H
#define VEK_FLASH_SESPINGER_H

// The identity of one enclosure processor taken before an SES download,
// and one search of its controller's enclosure processors for it after.
// Behind a host bus adapter nothing is read and no search finds it.

#include "core/Device.h"
#include "flash/SEPIdentity.h"

namespace Operations {

class SESPinger {
public:
    // Below a controller this sends one identify command.
    explicit SESPinger(Common::shared_ptr<Core::Device> sep);
    ~SESPinger();

    bool Ping();

    bool belowController() const { return m_belowController; }
    const SEPIdentity& identity() const { return m_identity; }

private:
    Common::shared_ptr<Core::Device> m_sep;
    SEPIdentity m_identity;
    bool m_belowController;
};

} // namespace Operations

#endif
