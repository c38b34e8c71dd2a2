#ifndef VEK_FLASH_BACKPLANENVRAM_H
#define VEK_FLASH_BACKPLANENVRAM_H

// What the backplane NVRAM write and read share: the I2C ids a controller
// offers (by firmware family and by the backplanes its bus parameters
// report), the capability tree built on them, the argument checks and the
// NVRAM pass-through read (46h).

#include <string>
#include <vector>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

namespace BackplaneNVRAM {

// The bytes one NVRAM holds and one read returns.
const unsigned int kNvramBytes = 256;

// The offered ids in offering order; 8 only when `withEight` and the family
// takes it. Sends two Sense Bus Parameters probes (boxes 0 and 1).
std::vector<unsigned int> OfferedIds(Common::shared_ptr<Core::Device> controller, bool withEight);

// The root with the given classes and the I2C id class of the offered ids,
// or with the not-found reason and no class when none is offered.
Common::shared_ptr<Core::Capability> Tree(const std::vector<Common::shared_ptr<Core::Capability>>& classes,
                                          const std::vector<unsigned int>& ids);

// The family is one of the six that carry backplane NVRAM.
bool FamilyCarriesNvram(const Core::Device& controller);
// The family offers the id 1 (and takes it as an argument).
bool FamilyTakesIdOne(const Core::Device& controller);
// The family takes the id 8.
bool FamilyTakesIdEight(const Core::Device& controller);

// Leading white space, an optional sign and digits, as a signed number; a
// text without leading digits reads 0.
long long SignedNumber(const std::string& text);

// Marks every missing argument of `names`, in order (the last one named),
// then an id 1 on a family that does not take it. False once refused.
bool CheckArguments(const Core::DeviceOperation& operation, const Core::Device& controller,
                    const std::vector<const char*>& names, Core::OperationReturn& result);

// The filter of both: the controller status, the activation (a pending one
// refuses only when `refusePending`), the family, the firmware version when
// `firmwareCheck`, then the offer of the operation's tree, whose reason
// refuses. The filter must not outlive its operation.
class Filter : public Core::Filter {
public:
    Filter(Core::DeviceOperation& operation, bool refusePending, bool firmwareCheck);

protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;

private:
    Core::DeviceOperation& m_operation;
    bool m_refusePending;
    bool m_firmwareCheck;
};

// Reads `length` bytes of the NVRAM of `id` (46h, in); the host buffer is
// never shorter than the transfer. Empty on failure, marked in `result`.
std::vector<unsigned char> Read(Schema::ArrayController& controller, unsigned int id, unsigned int length,
                                Core::OperationReturn& result);

// The failure status with a failure reason.
void Fail(const char* reason, Core::OperationReturn& result);

} // namespace BackplaneNVRAM

} // namespace Operations

#endif
