#ifndef VEK_FLASH_SEPIDENTITY_H
#define VEK_FLASH_SEPIDENTITY_H

// An enclosure processor's identity as its controller reports it (WWID,
// port and box, and the active redundant path), recorded before a flash,
// and the search of the controller's enclosure processors for it after
// the processor restarted.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "command/BMICDevice.h"
#include "core/Device.h"
#include "core/OperationReturn.h"

namespace Operations {

// One identify answer through the controller, left zero when the read fails.
class SEPIdentify {
public:
    SEPIdentify(Common::shared_ptr<Core::Device> system, BMICDevice& bmic, unsigned short index);

    const Core::OperationReturn& result() const { return m_result; }
    std::string text(std::size_t offset, std::size_t size) const;
    std::string port() const;
    std::uint8_t box() const;
    std::string productId() const;
    std::string wwid() const;
    // The active path, when its bit of the present map is set.
    bool activePath(unsigned int& path) const;
    std::string pathPort(unsigned int path) const;
    std::uint8_t pathBox(unsigned int path) const;

private:
    std::vector<unsigned char> m_bytes;
    Core::OperationReturn m_result;
};

bool usableSEPPort(const std::string& port);
bool usableSEPBox(unsigned int box);

// The storage system above the processor's parent.
Common::shared_ptr<Core::Device> sepStorageSystem(const Common::shared_ptr<Core::Device>& sep);

struct SEPIdentity {
    std::string wwid;
    std::string port;
    std::string secondPort;
    std::uint8_t box = 0;
    std::uint8_t secondBox = 0;

    // Takes WWID, port and box from the answer, and the active redundant
    // path when the controller below `system` runs multi-path.
    void record(const Common::shared_ptr<Core::Device>& system, const SEPIdentify& id);
    bool locationKnown() const { return !port.empty() && box != 0; }
    // The entry sits where the processor was: on the recorded redundant
    // path when one was recorded, else at the recorded port and box.
    bool sameLocation(const SEPIdentify& id) const;
};

// Reads the identify answer of every enclosure processor the system lists,
// in list order, until `isIt` accepts one (true); false at the end of the
// list or after the first failed read (whose entry is still judged).
bool searchSEPs(const Common::shared_ptr<Core::Device>& system, const std::function<bool(const SEPIdentify&)>& isIt);

} // namespace Operations

#endif
