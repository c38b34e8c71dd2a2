#include "flash/WriteFlashSEPFirmware.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/EnclosureCommands.h"
#include "core/Filter.h"
#include "flash/FlashImage.h"
#include "flash/FlashModNames.h"
#include "flash/SEPFlashThreadable.h"
#include "flash/WriteFlashArrayControllerFirmware.h"
#include "foundation/Conversion.h"
#include "foundation/DebugLogger.h"
#include "foundation/Thread.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/SEPProductIds.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace FSEP = Interface::FlashMod::SEP;
namespace SP = Interface::StorageMod::SEP;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef std::unique_ptr<SEPFlashThreadable> Job;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const char* const UNIQUE_ID = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;
const char* const PRODUCT_ID = SP::ATTR_NAME_PRODUCT_ID;
const char* const kUnknown = "UNKNOWN";
const unsigned int kResetPauseMs = 2000;
const std::uint16_t kResetCapableParallelLimit = 8;

// The controller families whose controllers find restarted processors
// without a rescan.
const char* const kNoRescanFamilies[] = {
    AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MILTROVA,
    AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SORVANI,
    AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OEM1, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN,
};

// One selected processor and its job; none when the checks turn it down.
struct Entry {
    DevicePtr sep;
    Job job;
};

template <class Trait>
void sendIgnored(BMICDevice& device, unsigned int address) {
    NoTransferControllerCommand<Trait> command;
    command.SetAddress(address);
    command(device);
}

bool isAdapter(const DevicePtr& system) {
    return system && system->hasAttributeAndIs(TYPE, Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA);
}

// A flag argument: true when absent or given its true value.
bool flagOrDefault(const Core::DeviceOperation& operation, const char* name, const char* trueValue) {
    return !operation.hasArgument(name) || operation.hasArgumentAndIs(name, trueValue);
}

void pauseController(BMICDevice& bmic, unsigned int hotplug) {
    Common::DebugLogger::Log(2, "Issuing pause background activity");
    sendIgnored<PauseBackgroundActivityTrait>(bmic, hotplug);
    Common::DebugLogger::Log(2, "Pause background activity completed");
}

void resumeController(BMICDevice& bmic) {
    Common::DebugLogger::Log(2, "Issuing resume background activity");
    sendIgnored<ResumeBackgroundActivityTrait>(bmic, 0);
    Common::DebugLogger::Log(2, "Resume background activity completed");
}

// Processors of products that need it go in ascending device number;
// others by box, the highest first, when every one has that box.
void orderSeps(std::vector<DevicePtr>& seps, const std::string& runProduct) {
    if (isProductOneOf(runProduct, {PRODUCT_ID_PN11, PRODUCT_ID_PN39, PRODUCT_ID_PN25})) {
        std::stable_sort(seps.begin(), seps.end(), [](const DevicePtr& a, const DevicePtr& b) {
            return Common::toWord(a->getValueFor(SP::ATTR_NAME_DEVICE_NUMBER)) <
                   Common::toWord(b->getValueFor(SP::ATTR_NAME_DEVICE_NUMBER));
        });
        return;
    }
    for (const char* name : {SP::ATTR_NAME_ACTIVE_PATH_BOX, SP::ATTR_NAME_BOX}) {
        if (!std::all_of(seps.begin(), seps.end(), [name](const DevicePtr& s) { return s->hasAttribute(name); }))
            continue;
        std::stable_sort(seps.begin(), seps.end(), [name](const DevicePtr& a, const DevicePtr& b) {
            return Common::toWord(a->getValueFor(name)) > Common::toWord(b->getValueFor(name));
        });
        return;
    }
}

// The returns of the failed jobs in selection order; a processor without
// a job has no entry.
Core::OperationReturnList failures(const std::vector<Entry>& entries) {
    Core::OperationReturnList failed;
    for (const Entry& e : entries)
        if (e.job && !e.job->operationReturn())
            failed.push_back(e.job->operationReturn());
    return failed;
}

Core::OperationReturn listReturn(const Core::OperationReturnList& failed) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_OPERATION_RETURN_LIST);
    Core::AttributePublisher::Publish(result, Core::Attribute(Status::ATTR_NAME_OPERATION_RETURN_LIST,
                                                              Core::AttributeValue(failed)),
                                      true);
    return result;
}


// The steps after the downloads: resets, the waits, the rescan and the searches.
struct ResetPhase {
    const FlashProductInfo& info;
    const std::string& runProduct;
    bool belowAdapter;
    bool skipRescan;
    SCSIDevice& scsi;

    void pauseBeforeResets() const {
        if (isResetCapableProduct(runProduct))
            Common::Synchronization::Sleep(kResetPauseMs);
    }
    void waitAndRescan() const {
        Common::DebugLogger::Log(2, "Waiting for the SEP to come back online after reset");
        Common::Synchronization::Sleep(info.resetWaitMs);
        if (belowAdapter || skipRescan)
            return;
        Common::DebugLogger::Log(2, "Scanning for the devices");
        CISSScan scan;
        scan(scsi);
        Common::DebugLogger::Log(2, "Scan completed");
    }
};

void flashSerially(std::vector<Entry>& entries, bool resetSEPs, const ResetPhase& phase) {
    Common::DebugLogger::Log(2, "Serial flash started");
    Core::OperationReturn runReturn(Status::ATTR_VALUE_STATUS_SUCCESS);
    for (Entry& e : entries) {
        if (!e.job)
            continue;
        SEPFlashThreadable& job = *e.job;
        job.PauseDeviceActivity();
        job.Flash();
        if (!job.operationReturn())
            runReturn = job.operationReturn();
        if (!resetSEPs || !canPerformReset(phase.info, runReturn)) {
            job.ResumeDeviceActivity();
            continue;
        }
        phase.pauseBeforeResets();
        job.Reset();
        job.ResumeDeviceActivity();
        phase.waitAndRescan();
        if (!phase.belowAdapter)
            job.Ping();
    }
}

void flashInParallel(std::vector<Entry>& entries, bool resetSEPs, std::uint16_t limit, const ResetPhase& phase) {
    Common::DebugLogger::Log(2, "Parallel flash started");
    {
        std::vector<std::unique_ptr<Common::Synchronization::Thread>> threads;
        Common::Synchronization::ThreadGroup group;
        unsigned int started = 0;
        for (Entry& e : entries) {
            if (!e.job)
                continue;
            threads.emplace_back(new Common::Synchronization::Thread(*e.job));
            group.Add(threads.back().get());
            ++started;
            if (limit != 0 && started % limit == 0) {
                group.JoinAll();
                group.Clear();
            }
        }
        group.JoinAll();
        // The list owns the threads, not the group.
        group.Clear();
    }
    Core::OperationReturn decision(Status::ATTR_VALUE_STATUS_SUCCESS);
    const Core::OperationReturnList failed = failures(entries);
    if (!failed.empty())
        decision = listReturn(failed);
    if (phase.runProduct == kUnknown || !resetSEPs || !canPerformReset(phase.info, decision)) {
        for (Entry& e : entries)
            if (e.job && e.job->ActivatesSeparately())
                e.job->ResumeDeviceActivity();
        return;
    }
    phase.pauseBeforeResets();
    for (Entry& e : entries)
        if (e.job) {
            e.job->Reset();
            e.job->ResumeDeviceActivity();
        }
    phase.waitAndRescan();
    if (!phase.belowAdapter)
        for (Entry& e : entries)
            if (e.job)
                e.job->Ping();
}

} // namespace

WriteFlashSEPFirmware::WriteFlashSEPFirmware() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteFlashSEPFirmware::~WriteFlashSEPFirmware() {}

std::string WriteFlashSEPFirmware::nameImpl() const { return FSEP::OPERATION_WRITE_FLASH_SEP_FIRMWARE; }

unsigned int WriteFlashSEPFirmware::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteFlashSEPFirmware::pFilterImpl() const { return makeWriteFlashSEPFirmwareFilter(); }

Core::OperationReturn WriteFlashSEPFirmware::visit(Schema::ArrayController& controller) {
    return visit(controller, &controller, controller);
}

Core::OperationReturn WriteFlashSEPFirmware::visit(Schema::HostBusAdapter& adapter) {
    return visit(adapter, nullptr, adapter);
}

Core::OperationReturn WriteFlashSEPFirmware::visit(Core::Device& device, BMICDevice* bmic, SCSIDevice& scsi) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    const DevicePtr self = device.getDevicePtr();
    const DevicePtr system = storageSystemFinder(self);
    const bool belowAdapter = isAdapter(system);

    // The arguments.
    for (const char* name : {FSEP::ATTR_NAME_BUFFER_ADDRESS, FSEP::ATTR_NAME_BUFFER_SIZE})
        if (!hasArgument(name))
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, name, result);
    FlashImage image;
    if (HasImageArguments(*this))
        TakeImageArgument(*this, kMaxImageBytes, image, result);
    const bool byUniqueId = hasArgument(UNIQUE_ID);
    const std::string product = getArgValue(PRODUCT_ID);
    const bool byProduct = hasArgument(PRODUCT_ID) && product != kUnknown;
    if (!byUniqueId && !hasArgument(PRODUCT_ID))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, PRODUCT_ID, result);
    if (!byProduct && !byUniqueId)
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, UNIQUE_ID, result);
    if (byUniqueId && byProduct) {
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        Core::AttributePublisher::Publish(result, Status::ATTR_NAME_OPERATION_FAILURE_REASON,
                FSEP::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT_COMBINATION);
    }
    const bool resetSEPs = flagOrDefault(*this, FSEP::ATTR_NAME_RESET_SEP, FSEP::ATTR_VALUE_RESET_SEP_TRUE);
    const unsigned int hotplug =
        flagOrDefault(*this, FSEP::ATTR_NAME_DISABLE_HOTPLUG_EVENTS, FSEP::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE) ? 1u : 0u;
    const bool serial = !hasArgumentAndIs(FSEP::ATTR_NAME_FLASH_TYPE, FSEP::ATTR_VALUE_FLASH_TYPE_PARALLEL);

    // The processors.
    std::vector<DevicePtr> selected;
    std::string runProduct = kUnknown;
    if (result && byProduct) {
        Core::DeviceList seps;
        Schema::findDown(self, TYPE, SP::ATTR_VALUE_TYPE_SEP, seps);
        for (Core::DeviceList::iterator s = seps.begin(); s != seps.end(); ++s)
            if ((*s)->hasAttributeAndIs(PRODUCT_ID, product) || getFlashProductID(*s) == product)
                selected.push_back(*s);
        // A product that names no processor selects nothing.
        if (!selected.empty())
            runProduct = getFlashProductID(selected.front());
    } else if (result) {
        for (ArgumentList::const_iterator a = beginArgument(); a != endArgument() && result; ++a) {
            if (a->first != ACTION_SET || a->second.first != UNIQUE_ID)
                continue;
            Core::DeviceList found;
            Schema::findDown(self, TYPE, SP::ATTR_VALUE_TYPE_SEP, UNIQUE_ID, a->second.second.text(), found);
            if (found.empty()) {
                DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, UNIQUE_ID, result);
                break;
            }
            selected.push_back(found.front());
            runProduct = getFlashProductID(found.front());
        }
    }

    std::uint16_t limit = static_cast<std::uint16_t>(selected.size());
    if (hasArgument(FSEP::ATTR_NAME_MAX_SEPS_PARALLEL_FLASHABLE))
        limit = Conversion::toNumber<unsigned short>(getArgValue(FSEP::ATTR_NAME_MAX_SEPS_PARALLEL_FLASHABLE));
    else if (isResetCapableProduct(runProduct))
        limit = kResetCapableParallelLimit;

    // Also when the selection failed after a processor was found.
    const bool talksToController = runProduct != kUnknown && !belowAdapter && bmic != nullptr;
    if (result && talksToController)
        pauseController(*bmic, hotplug);

    if (result) {
        FlashProductInfo info = kDefaultFlashProductInfo;
        if (!selected.empty())
            lookupFlashInfo(selected.front(), info);
        if (runProduct != kUnknown) {
            // Seconds to milliseconds in 32 bits, as the row keeps them.
            if (hasArgument(FSEP::ATTR_NAME_RESCAN_DELAY))
                info.resetWaitMs =
                    Conversion::toNumber<unsigned int>(getArgValue(FSEP::ATTR_NAME_RESCAN_DELAY)) * 1000u;
            if (info.orderMode > 1)
                orderSeps(selected, runProduct);
        }
        std::vector<Entry> entries;
        for (const DevicePtr& sep : selected) {
            Entry e;
            e.sep = sep;
            if (sepFlashRefusal(sep) == nullptr)
                e.job = makeSEPFlashJob(info, sep, runProduct, image.data, static_cast<std::uint32_t>(image.length), !belowAdapter);
            entries.push_back(std::move(e));
        }
        bool skipRescan = belowAdapter;
        for (const char* family : kNoRescanFamilies)
            skipRescan = skipRescan || (system && system->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, family));
        const ResetPhase phase{info, runProduct, belowAdapter, skipRescan, scsi};
        if (serial)
            flashSerially(entries, resetSEPs, phase);
        else
            flashInParallel(entries, resetSEPs, limit, phase);
        const Core::OperationReturnList failed = failures(entries);
        if (!failed.empty())
            result = listReturn(failed);
    }

    if (talksToController)
        resumeController(*bmic);
    return result;
}

Core::OperationReturn WriteFlashSEPFirmware::visit(Schema::SEP& sep) {
    if (HasImageArguments(*this))
        return visitOld(sep);
    return flashOne(sep, true);
}

Core::OperationReturn WriteFlashSEPFirmware::visitOld(Schema::SEP& sep) { return flashOne(sep, false); }

namespace {

const unsigned int kPingWaitMs = 15000;
const unsigned int kPings = 25;

bool flashErrorIn(const Core::OperationReturn& result) {
    return result.getValueFor(Status::ATTR_NAME_STATUS) == Interface::FlashMod::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR;
}

// The reset after a separately activated download and the wait for the
// processor to answer again; a processor that never answers only warns.
void resetAndWait(SEPFlashThreadable& job, bool behindAdapter) {
    if (job.operationReturn() || flashErrorIn(job.operationReturn()))
        job.Reset();
    const Core::OperationReturn& reset = job.operationReturn();
    if (!((!behindAdapter && reset) || flashErrorIn(reset)))
        return;
    Common::DebugLogger::Log(2, "Waiting for the SEP to come back online after reset");
    Common::Synchronization::Sleep(kPingWaitMs);
    for (unsigned int i = 0; i < kPings; ++i) {
        Common::Synchronization::Sleep(kPingWaitMs);
        if (job.Ping())
            return;
    }
    Common::DebugLogger::Log(2, "WARNING: Device did not answer ping after 375 seconds!");
}

} // namespace

Core::OperationReturn WriteFlashSEPFirmware::flashOne(Schema::SEP& sep, bool fromFile) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (fromFile && !hasArgument(FSEP::ATTR_NAME_FIRMWARE_FILE_NAME))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, FSEP::ATTR_NAME_FIRMWARE_FILE_NAME,
                                             result);
    for (const char* name : {FSEP::ATTR_NAME_BUFFER_ADDRESS, FSEP::ATTR_NAME_BUFFER_SIZE})
        if (!fromFile && !hasArgument(name))
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, name, result);
    const DevicePtr self = sep.getDevicePtr();
    const bool behindAdapter = isAdapter(storageSystemFinder(self));
    const bool resetWanted = flagOrDefault(*this, FSEP::ATTR_NAME_RESET_SEP, FSEP::ATTR_VALUE_RESET_SEP_TRUE);
    const unsigned int hotplug =
        flagOrDefault(*this, FSEP::ATTR_NAME_DISABLE_HOTPLUG_EVENTS, FSEP::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE) ? 1u : 0u;
    BMICDevice& bmic = sep;
    const bool paused = result && !behindAdapter;
    if (paused)
        pauseController(bmic, hotplug);

    std::vector<unsigned char> fileImage;
    FlashImage image;
    if (result && fromFile) {
        std::uint32_t size = 0;
        WriteFlashArrayControllerFirmware::ReadFileData(getArgValue(FSEP::ATTR_NAME_FIRMWARE_FILE_NAME), size, fileImage,
                                                        result, kMaxImageBytes);
        image = FlashImage{fileImage.data(), size};
    } else if (result) {
        TakeImageArgument(*this, kMaxImageBytes, image, result);
    }
    if (result) {
        // A processor the checks refuse is not flashed, and that is no success.
        if (const char* reason = sepFlashRefusal(self)) {
            result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
            Core::AttributePublisher::Publish(result, Status::ATTR_NAME_OPERATION_FAILURE_REASON, reason);
        } else {
            const std::string productId = getFlashProductID(self);
            FlashProductInfo info = kDefaultFlashProductInfo;
            lookupFlashInfo(self, info);
            Common::DebugLogger::Log(2, "Flash started");
            std::unique_ptr<SEPFlashThreadable> job = makeSEPFlashJob(
                info, self, productId, image.data, static_cast<std::uint32_t>(image.length), !behindAdapter);
            if (job) {
                job->PauseDeviceActivity();
                job->Flash();
                if (job->ActivatesSeparately() && resetWanted)
                    resetAndWait(*job, behindAdapter);
                job->ResumeDeviceActivity();
                result = job->operationReturn();
            }
        }
    }
    if (paused)
        resumeController(bmic);
    return result;
}

} // namespace Operations
