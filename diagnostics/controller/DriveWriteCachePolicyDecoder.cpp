// The drive write-cache policy step of the controller parameters decoder:
// one entry per drive class and usage, naming its action.

#include "diagnostics/controller/ControllerParameterMeanings.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/controller/DriveWriteCachePolicy.h"

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace DA = Interface::DiagnosticMod::ArrayController;
typedef Payload::Layout::_CONTROLLER_PARAMETERS P;

// One byte per drive class, in payload order, with the constants of its
// configured drives' first three actions.
const struct {
    const char* word;
    const char* configured[3];
} kClasses[] = {
    {"SAS_HDD",
     {DA::ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SAS_HDD_CONFIGURED_ACTION_IS_DEFAULT,
      DA::ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SAS_HDD_CONFIGURED_ACTION_IS_ENABLE,
      DA::ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SAS_HDD_CONFIGURED_ACTION_IS_DISABLE}},
    {"SAS_SSD",
     {DA::ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SAS_SSD_CONFIGURED_ACTION_IS_DEFAULT,
      DA::ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SAS_SSD_CONFIGURED_ACTION_IS_ENABLE,
      DA::ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SAS_SSD_CONFIGURED_ACTION_IS_DISABLE}},
    {"SATA_HDD",
     {DA::ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SATA_HDD_CONFIGURED_ACTION_IS_DEFAULT,
      DA::ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SATA_HDD_CONFIGURED_ACTION_IS_ENABLE,
      DA::ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SATA_HDD_CONFIGURED_ACTION_IS_DISABLE}},
    {"SATA_SSD",
     {DA::ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SATA_SSD_CONFIGURED_ACTION_IS_DEFAULT,
      DA::ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SATA_SSD_CONFIGURED_ACTION_IS_ENABLE,
      DA::ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SATA_SSD_CONFIGURED_ACTION_IS_DISABLE}},
    {"NVME_HDD",
     {DA::ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_NVME_HDD_CONFIGURED_ACTION_IS_DEFAULT,
      DA::ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_NVME_HDD_CONFIGURED_ACTION_IS_ENABLE,
      DA::ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_NVME_HDD_CONFIGURED_ACTION_IS_DISABLE}},
    {"NVME_SSD",
     {DA::ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_NVME_SSD_CONFIGURED_ACTION_IS_DEFAULT,
      DA::ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_NVME_SSD_CONFIGURED_ACTION_IS_ENABLE,
      DA::ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_NVME_SSD_CONFIGURED_ACTION_IS_DISABLE}},
};

// The drive usages by their two bits, low first.
const char* const kUsages[] = {"CONFIGURED", "UNCONFIGURED", "HBA"};

// Each action code's word and the number its entry stores.
const struct {
    const char* word;
    unsigned char stored;
} kActions[] = {{"DEFAULT", 0}, {"ENABLE", 0}, {"DISABLE", 1}, {"UNCHANGED", 3}};

std::string policyText(std::size_t drive, std::size_t usage, unsigned int code) {
    if (usage == 0 && code < 3)
        return kClasses[drive].configured[code];
    return std::string("ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_") + kClasses[drive].word + "_" + kUsages[usage] +
           "_ACTION_IS_" + kActions[code].word;
}

} // namespace

void driveWriteCachePolicyEntries(DiagnosticNode structure, const unsigned char* parameters) {
    DiagnosticNode node = ReadDeviceDiagnosticInfo::findComposite(structure, "bDriveWriteCachePolicy");
    for (std::size_t drive = 0; drive < sizeof kClasses / sizeof kClasses[0]; ++drive) {
        const unsigned char policy = parameters[P::bDriveWriteCachePolicy.offset + drive];
        for (std::size_t usage = 0; usage < sizeof kUsages / sizeof kUsages[0]; ++usage) {
            const unsigned int code = policy >> (2 * usage) & 3u;
            DiagnosticMap keys;
            keys[Tree::ATTR_NAME_VALUE] = kActions[code].stored;
            keys[Tree::ATTR_NAME_META_VALUE] =
                metaValue(DA::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY, policyText(drive, usage, code));
            node->Receive(diagnosticNode(Tree::ATTR_NAME_BIT_POSITION, std::move(keys)));
        }
    }
}

} // namespace Operations
