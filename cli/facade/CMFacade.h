#ifndef VEK_CLI_FACADE_CMFACADE_H
#define VEK_CLI_FACADE_CMFACADE_H

// The console's facade over the device model: translations between the
// console's keywords and values and the model's attribute names and values,
// capability queries, device relations, names and the tests the commands
// make on devices. It holds only a printer copy; every member works from its
// arguments and the device tree, and only DeleteArray performs anything.

#include <string>
#include <vector>

#include "cli/language/CLIHelpers.h"
#include "cli/console/CLIPrinter.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "foundation/Map.h"
#include "foundation/Pair.h"
#include "foundation/Vector.h"

class CMFacade {
public:
    typedef Common::shared_ptr<Core::Device> DevicePtr;
    typedef Common::shared_ptr<Core::Capability> CapabilityPtr;
    typedef Common::shared_ptr<Core::DeviceOperation> OperationPtr;
    // (attribute name, value) pairs of one operation, in command order.
    typedef Common::vector<Common::pair<std::string, std::string> > ParameterPairs;

    explicit CMFacade(CLIPrinter& printer);
    CMFacade(const CMFacade& other);
    CMFacade& operator=(const CMFacade& other);
    virtual ~CMFacade();

    // Result texts and display values.

    // Prints the failure block of a failed return (error code 1); nothing
    // for a success.
    void opErrMsg(Core::OperationReturn result);
    // The attribute in display form, trimmed; a block count shows as the
    // marketing size of its bytes. Empty when absent.
    static std::string attrVal(const Core::OperationReturn& result, const std::string& name);
    static std::string attrVal(DevicePtr device, const std::string& name);
    std::string CalcUsedSpace(DevicePtr array);
    std::string CalcUsedSpacePercent(DevicePtr array);
    std::string CalcUnusedSpacePercent(DevicePtr array);
    // Free space in whole MB as a bare number; "0" when unknown.
    std::string CalcUnusedSpace(DevicePtr array);
    // Marks the controller's cache ratio in a listing of ratio options.
    void InsertCacheRatioCurrentValue(std::string& message, DevicePtr controller);
    // Performs the array's deletion; a failure is printed and gives false.
    bool DeleteArray(DevicePtr array);
    bool hasOnlySpaces(const std::string& text);
    bool hasNonAsciiChars(const std::string& text);
    // The number text less (more) one, truncated to a signed 32-bit number.
    static std::string toZeroIndex(const std::string& number);
    static std::string toOneIndex(const std::string& number);

    // Device relations. Each gives back the device itself when the relation
    // does not apply.

    static DevicePtr storagesystem(DevicePtr device);
    static DevicePtr controller(DevicePtr device);
    static DevicePtr array(DevicePtr device);
    static DevicePtr enclosure(DevicePtr device);
    static DevicePtr connector(DevicePtr device);

    // Drive classification.

    // The drive's role, with an unsupported drive resolved by the HBA and
    // mixed modes of its controller and port; empty for no physical drive.
    static std::string physicalDriveType(DevicePtr device);
    // The console keyword of an interface value ("sas"), "" for a value
    // without one.
    static std::string interfaceKeyword(const std::string& value);
    static bool isDriveTypeUnknown(DevicePtr device);
    static bool isDriveArrayType(DevicePtr first, DevicePtr second);
    // A console drive type; otherwise prints a line and the text becomes "?".
    bool IsValidDriveType(std::string& driveType);
    // The console drive-type word of a physical drive's interface, or "".
    static std::string getPDInterface(DevicePtr device);
    static bool isPortBoxBay(DevicePtr device, bool tape);
    static bool isBoxBay(DevicePtr device, bool tape);
    // The one-based number of the logical drive of that unique id below
    // the device's controller, or "".
    static std::string getLDNumberFromUID(DevicePtr device, const std::string& uniqueId);
    // The device's type attribute equals the value exactly.
    static bool isTargetType(DevicePtr device, const std::string& type);
    // -1 for a device that is no array.
    static int ArrayLDCount(DevicePtr device);
    static bool ArrayLDStatusOK(DevicePtr device);
    // -1 for no array or an array without a data-drive association.
    static int ArrayPDCount(DevicePtr device);
    // Drives on mixed port types print an error and set the flag.
    bool ValidateArrayAndDrivesOnSamePortType(DevicePtr array, const Core::DeviceList& drives, bool& error);
    static bool checkRPIRAID(DevicePtr controller, const std::string& method,
                             const CLI_HELPERS::ParameterList& parameters);

    // The device-model value of a console value of the attribute, or the
    // console value when the table has none. Whole texts, exact.
    static std::string toConfigMod(const std::string& name, const std::string& value);

    // Capability queries. Not found is a value: false, an empty node or "".

    // The last direct child of the type holding (name, value), or, for
    // "default", the default marker.
    static CapabilityPtr findTypeWithName(CapabilityPtr node, const std::string& type, const std::string& name,
                                          const std::string& value);
    static CapabilityPtr findInstance(CapabilityPtr node, const std::string& name, const std::string& value);
    static CapabilityPtr findClass(CapabilityPtr node, const std::string& name);
    // The matching instance one argument level down, or the node itself.
    CapabilityPtr capFinder(CapabilityPtr node, const std::string& name, const std::string& value);
    bool hasCapInstanceOption(CapabilityPtr node, const std::string& name, const std::string& value);
    bool hasCapOption(DevicePtr device, OperationPtr operation, const std::string& name, const std::string& value);
    std::string getDefaultOption(CapabilityPtr root, const std::string& name);
    bool capAttrVal(DevicePtr device, OperationPtr operation, const std::string& name, std::string& value);
    // The drive of that unique id among the values four levels below the
    // root's first class.
    bool hasPDCapOption(DevicePtr device, OperationPtr operation, const std::string& uniqueId);

    // Capability value checks and size limits.

    // The instance of the class that admits the value (a special word or a
    // number of a ranged class included), or an empty node.
    CapabilityPtr hasCapOption2(CapabilityPtr classNode, const std::string& name, const std::string& value);
    // Prints the range below the parent value's instance when the number
    // lies outside it (or is "?"); true when fine or not testable.
    bool validateRange(DevicePtr device, const std::string& operation, const std::string& name,
                       const std::string& value, const std::string& keyword, const std::string& parentName,
                       const std::string& parentValue);
    // A size in KiB from MB or a special word, resolved in the tree.
    std::string capLunSize(CapabilityPtr root, const std::string& raid, const std::string& parityGroups,
                           const std::string& stripSize, const std::string& sectors, const std::string& size,
                           const std::string& operation);

    // Names and titles.

    // Zeros in front up to width - 1 characters; width 0 changes nothing.
    static std::string padDigits(const std::string& text, unsigned int width);
    static std::string arrayName(DevicePtr device, unsigned int width);
    static std::string ldName(DevicePtr device, unsigned int width);
    static std::string portName(DevicePtr device);
    static std::string sepName(DevicePtr device, unsigned int width);
    static std::string enclosureName(DevicePtr device, bool indented);
    static std::string backplaneName(DevicePtr device, bool indented);
    // Empty when the drive has no box and bay.
    static std::string pdName(DevicePtr device, unsigned int width, bool prefix);
    // By the device's type; the unique id when no builder names it.
    static std::string deviceName(DevicePtr device, unsigned int width);

    // The console word of an attribute-name or attribute-value text, or the
    // text itself when it has none. Keys match exactly (case, length). The
    // device serves only the SSD acceleration keyword, whose word follows
    // the brand of the device's controller; it may be empty.
    static std::string attrNameToKeyword(DevicePtr device, const std::string& name);

    // Option listings. Every option line is a line feed, three blanks and
    // the option; a listing is printed with one print_ln.

    // "Available options are:" and the lines of the class's values or
    // range; the no-options line for an empty class.
    std::string capOptions(CapabilityPtr capability, const std::string& name, DevicePtr device, std::string raid,
                           std::string parityGroups, bool driveNames);
    // Lines of the class's values with their default and, when asked,
    // current marks; no heading.
    std::string CapClassInstanceOptionsWithDefaults(DevicePtr device, CapabilityPtr capability,
                                                    std::string className, bool markCurrent);
    // One line per drive below the controller that the class offers, in
    // drive order.
    std::string pdCapOptions(DevicePtr device, CapabilityPtr driveClass);
    std::string capOptionsEx(DevicePtr device, OperationPtr operation, const std::string& name);
    // True when the value is offered; prints the listing for "?" and the
    // refusal otherwise.
    bool hasCapOptionAndShowMessage(DevicePtr device, OperationPtr operation, const std::string& name,
                                    const std::string& value, const std::string& errorText);
    // The value within the class below one instance: "OK" (or "" without
    // messages) when offered; the listing or refusal printed or returned.
    std::string showCapOptionForInstanceString(CapabilityPtr classNode, const std::string& instanceAttribute,
                                               const std::string& instanceValue, const std::string& nestedClass,
                                               const std::string& value, bool showMessages);
    bool showCapOptionForInstance(CapabilityPtr classNode, const std::string& instanceAttribute,
                                  const std::string& instanceValue, const std::string& nestedClass,
                                  const std::string& value);
    // "\"keyword=value\" is not a valid option for " and the device's name.
    static std::string capError(DevicePtr device, const std::string& name, const std::string& value);

    // Checks the pairs against the operation's capability on the device and
    // rewrites each value into the operation's text; answers one "?". True
    // when every pair stands.
    bool processParams(DevicePtr device, const std::string& operation, ParameterPairs& pairs,
                       bool continueOnError);

    // Drive lists.

    // The drives a "drives" value names below the controller: a wildcard or
    // names separated by ",". A name that cannot be resolved or a drive
    // named twice sets the error text and ends the list.
    Core::DeviceList getPDList(DevicePtr controller, std::string& error, const std::string& drives,
                               const std::string& driveType, bool& allUnassigned, bool& skippableUnassigned,
                               Common::map<std::string, std::string>& aliases);
    // The drive of the location fields below the device; on an array, its
    // data drives only.
    static DevicePtr findDrive(DevicePtr device, const std::vector<std::string>& fields, bool unassignedOnly);
    // The bare location of the drive of that unique id, or "".
    static std::string getPDNameFromUID(DevicePtr device, const std::string& uniqueId);

    // Array selection.

    static bool IsHBAModeNotCurrentAndHBAModePending(DevicePtr device);
    // The array whose data drives the list names exactly; a refusal sets
    // the error text (or prints the HBA refusal).
    DevicePtr getArray(Core::DeviceList drives, std::string& error);

    // Drive types.

    // Tests the console drive type against the types present below the
    // device; answers "?" with the listing.
    bool driveTypeCheck(DevicePtr device, const std::string& driveType, bool unassignedOnly);
    static std::string ArrayDriveType(DevicePtr device);

private:
    CLIPrinter m_printer;
};

// The text before its first "*".
std::string StripSkippableTag(const std::string& text);

#endif
