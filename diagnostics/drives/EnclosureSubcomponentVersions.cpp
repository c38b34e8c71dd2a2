// An enclosure's subcomponent versions in the diagnostic tree, in either
// form an enclosure model reports them: the vendor READ BUFFER list over
// seven subcomponents, or the SES configuration and element descriptor
// pages over twenty-two element types. Both buffers start zeroed, so bytes
// an enclosure did not return read as zero.

#include "command/EnclosureCommands.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;

// Both forms use this one name for their structure node and for the failure block of a failed
// read, so versions and errors are found under the same name.
const char kVersions[] = "SUBCOMPONENT_VERSIONS";

// Entry i names read.versions[i] of the first form, so the order must match the positions that
// command fills. The static_assert below checks the count only, not the order. Entry 0 also labels
// the SEP revision in the second form.
const char* const kSubcomponents[] = {
    "SEP",
    "BackplaneModule(BPM)",
    "FanControlModule(FCM)",
    "HealthMonitorModule(HMM)",
    "SevenSegmentLEDDisplay",
    "OVRAK(BladeEnclosureSwitchModule)",
    "PowerSupply",
};
static_assert(sizeof kSubcomponents / sizeof kSubcomponents[0] == ReadEnclosureSubcomponentVersions::SUBCOMPONENT_TYPES,
              "one name per subcomponent");

// Parallel to the versions array of the second form: swapping two names would still compile but
// would label versions wrongly.
const char* const kElementTypes[] = {
    "DriveBay",
    "DriveBayConnector",
    "Enclosure",
    "PowerSupply",
    "FanModule1",
    "FanModule2",
    "PortAEnclosureLinkModule",
    "PortA1 SASExternalConnector",
    "PortA2 SASExternalConnector",
    "PortA SASExpander",
    "PortAAlphanumericDisplay",
    "PortATemperatureSensor",
    "PortBEnclosureLinkModule",
    "PortB1 SASExternalConnector",
    "PortB2 SASExternalConnector",
    "PortB SASExpander",
    "PortBAlphanumericDisplay",
    "PortBTemperatureSensor",
    "MidplaneLogic",
    "LEDControlPSOC",
    "MidplaneTemperatureSensor",
    "PowerConverterBox",
};
static_assert(sizeof kElementTypes / sizeof kElementTypes[0] == ReadEnclosureSubcomponentVersions2::TYPE_POSITIONS,
              "one name per element type");

// The type BYTE and the size 1 are the same for every version, however long its text is.
void versionMember(DiagnosticNode structure, const char* name, const std::string& text) {
    handMember(structure, name, "BYTE", 1, text);
}

// One member per subcomponent with a text, in table order.
void versionMembers(DiagnosticNode structure, const char* const* names, const std::string* texts, unsigned int count) {
    // An empty text gives no member. With only texts 0 and 6 filled, the first form shows just SEP
    // and PowerSupply.
    for (unsigned int i = 0; i < count; ++i)
        if (!texts[i].empty())
            versionMember(structure, names[i], texts[i]);
}

// The node joins the parent before it has members, so it stays in the tree even when none follow.
DiagnosticNode versionsStructure(DiagnosticNode parent) {
    DiagnosticMap map;
    map[Tree::ATTR_NAME_NAME] = std::string(kVersions);
    DiagnosticNode structure = diagnosticNode(Tree::ATTR_NAME_STRUCTURE, map);
    parent->Receive(structure);
    return structure;
}

} // namespace

void ReadDeviceDiagnosticInfo::GetEnclosureSubcomponentVersions(SCSIDevice& device, DiagnosticNode parent) {
    if (!parent.get())
        return;
    MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_PARAMETER_DATA page = {};
    ReadEnclosureSubcomponentVersions read(page);
    // On failure the parent gets the failure block alone, because the versions structure is
    // created only after a successful read and decode.
    if (!read(device)) {
        ProcessCommandError(kVersions, read, parent);
        return;
    }
    if (!read.getEnclosureSubcomponentVersions())
        return;
    versionMembers(versionsStructure(parent), kSubcomponents, read.versions,
                   ReadEnclosureSubcomponentVersions::SUBCOMPONENT_TYPES);
}

// Two reads in a fixed order: the configuration page comes first because decoding the element
// descriptors needs it as input.
void ReadDeviceDiagnosticInfo::GetEnclosureSubcomponentVersions2(SCSIDevice& device, DiagnosticNode parent) {
    if (!parent.get())
        return;
    ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA configuration = {};
    ReadEnclosureConfigurationDiagnosticPage readConfiguration(configuration);
    if (!readConfiguration(device)) {
        ProcessCommandError(kVersions, readConfiguration, parent);
        return;
    }
    // Created between the two reads so that the SEP revision survives a failure of the second one.
    // The parent then holds both this structure and a failure block of the same name.
    DiagnosticNode structure = versionsStructure(parent);
    // The revision comes from the configuration page and gets a fixed prefix: a revision of 1.20
    // is shown as "(1) 1.20".
    versionMember(structure, kSubcomponents[0], "(1) " + readConfiguration.getSEPRevisionLevel());
    ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE descriptors = {};
    ReadEnclosureSubcomponentVersions2 read(descriptors);
    if (!read(device)) {
        ProcessCommandError(kVersions, read, parent);
        return;
    }
    // When the descriptors cannot be matched to the configuration, the structure keeps its SEP
    // member alone.
    if (!read.getEnclosureSubcomponentVersions(configuration))
        return;
    versionMembers(structure, kElementTypes, read.versions, ReadEnclosureSubcomponentVersions2::TYPE_POSITIONS);
}

} // namespace Operations
