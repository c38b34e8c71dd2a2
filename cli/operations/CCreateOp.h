#ifndef VEK_CLI_OPERATIONS_CCREATEOP_H
#define VEK_CLI_OPERATIONS_CCREATEOP_H

// The create command's operation on one controller or array target: sets
// up the array (building one from drives when the target is a controller),
// creates the logical drive with its options and confirmations, and applies
// the settings that follow a creation. Every operation is performed here;
// the base is left nothing to perform.

#include <string>

#include "cli/facade/CMFacade.h"
#include "cli/operations/CPerformOp.h"
#include "foundation/Map.h"

class CCreateOp : public CPerformOp {
public:
    typedef Common::map<std::string, std::string> NameMap;

    CCreateOp(const std::string& raid, const std::string& numberparitygroups, const std::string& stripsize,
              const std::string& sectors, const std::string& size, const std::string& arrayaccelerator,
              const std::string& drives, const std::string& drivetype, const std::string& parityinitializationmethod,
              const std::string& ssdiobypass, const std::string& plaintextvolume, const std::string& user,
              const std::string& password, const std::string& ssdoverprovisioningoptimization,
              const std::string& volatileencryptionkeys, const std::string& logicaldrivelabel, bool bootArray,
              const NameMap& driveNames, CLIPrinter& printer);
    ~CCreateOp() override;

    // Runs the whole create sequence; always false.
    bool getDeviceOp(DevicePtr device, OperationPtr& operation) override;

    // A controller target becomes the array to create on (a new one from
    // the drives, or the drives' existing one when allowed).
    bool arraySetup(DevicePtr& target, const bool& allowExisting);
    // The new array, or empty when nothing was created.
    DevicePtr CreateArray(DevicePtr target, Core::DeviceList drives);
    // The comma-separated names of the unassigned drives below the device.
    std::string unassignedDrives(DevicePtr device);
    // Creates the logical drive on the array; its number goes to number.
    bool ldSetup(DevicePtr& array, std::string& number);
    // The first two pieces of the text cut at the separator.
    static Common::pair<std::string, std::string> nameValuePair(const std::string& text, const std::string& separator);

    bool m_forced;

private:
    typedef CMFacade::ParameterPairs ParameterPairs;

    // Option checks of the logical-drive setup; each sets stop on a refusal.
    void plainTextCheck(DevicePtr controller, ParameterPairs& arguments, bool& stop);
    void bypassCheck(DevicePtr array, bool& stop);
    void cachingCheck(bool& stop);
    void overProvisioningCheck(DevicePtr array, DevicePtr controller, bool& stop);
    void cacheSizeQuestion(DevicePtr array, DevicePtr controller, bool& stop);
    void arrayLettersWarning(DevicePtr array, int number);
    void reportCreateFailure(const Core::OperationReturn& result, DevicePtr controller);
    void printDriveOptions(DevicePtr controller, const std::string& operation);
    bool queryMode() const;

    // Settings after the creation.
    bool bypassStep(DevicePtr array, DevicePtr controller);
    void cachingStep(DevicePtr array, DevicePtr controller, DevicePtr logicalDrive, bool bypassChanged);
    void volatileKeyStep(DevicePtr target, DevicePtr controller, DevicePtr logicalDrive);
    void loginError(DevicePtr controller);

    // False when the new logical drive was deleted again.
    bool fullStripeChecks(DevicePtr array, DevicePtr controller, DevicePtr logicalDrive);
    void deleteNew(DevicePtr array, DevicePtr logicalDrive);

    static void setArgument(const OperationPtr& operation, const std::string& name, const std::string& value);
    void error(const std::string& message);
    void hbaRefusal(DevicePtr controller);
    bool ask(const std::string& question);
    std::string createArrayName() const;

    std::string m_raid;
    std::string m_numberparitygroups;
    std::string m_stripsize;
    std::string m_sectors;
    std::string m_size;
    std::string m_arrayaccelerator;
    std::string m_drives;
    std::string m_drivetype;
    std::string m_parityinitializationmethod;
    std::string m_ssdiobypass;
    std::string m_plaintextvolume;
    std::string m_user;
    std::string m_password;
    std::string m_ssdoverprovisioningoptimization;
    std::string m_volatileencryptionkeys;
    std::string m_logicaldrivelabel;
    bool m_bootArray;
    NameMap m_driveNames;
    CLIPrinter m_ownPrinter;
    CMFacade m_facade;
};

#endif
