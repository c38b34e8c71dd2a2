#ifndef VEK_TESTS_BROWSING_BROWSINGTREE_H
#define VEK_TESTS_BROWSING_BROWSINGTREE_H

// A built tree below the browsing layer's cloned root on the simulated host:
// two array controllers and a host bus adapter with arrays, logical drives
// and drives. Stand-in operations of the test kind record what the layer
// performs on which device: a read that every re-enumeration runs, and the
// encryption logout, array deletion and device blink, offered on a device
// when it carries the operation's name as an attribute.

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "browsing/core/SALGlobals.h"
#include "browsing/core/SALPerform.h"
#include "common/ControllerSupport.h"
#include "common/Logger.h"
#include "config/ConfigModNames.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "foundation/host/Clock.h"
#include "sim/host/Host.h"
#include "storage/registration/StorageModOperationNames.h"
#include "tests/browsing/SessionState.h"
#include "tests/common/OtherProcess.h"
#include "tests/storage/schema/SchemaTestKinds.h"

namespace BrowsingTree {

namespace SM = Interface::StorageMod;
typedef Schema::DevicePtr DevicePtr;
using VEKSAL_PRIVATE::SALGlobals;

inline const char* const READ = "TEST_READ";
inline const char* const LOGOUT = Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_LOGOUT;
inline const char* const DELETE_ARRAY = Interface::ConfigMod::Array::OPERATION_WRITE_DELETE_ARRAY;
inline const char* const BLINK = SM::ArrayController::OPERATION_WRITE_DEVICE_BLINK;

// "<operation> <device id>[ <argument>=<value>...]", in order of performing.
inline std::vector<std::string>& performed() {
    static std::vector<std::string> log;
    return log;
}

// Of the performed entries, those that start with the text.
inline std::vector<std::string> performedOf(const std::string& start) {
    std::vector<std::string> matching;
    for (const std::string& entry : performed())
        if (entry.compare(0, start.size(), start) == 0)
            matching.push_back(entry);
    return matching;
}

inline Common::vector<std::string> idList(const std::vector<std::string>& ids) {
    Common::vector<std::string> list;
    for (const std::string& id : ids)
        list.push_back(id);
    return list;
}

inline std::vector<std::string> plain(const Common::vector<std::string>& ids) {
    return std::vector<std::string>(ids.begin(), ids.end());
}

class OfferedByAttribute : public Core::Filter {
public:
    explicit OfferedByAttribute(const std::string& name) : m_name(name) {}

protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        if (m_name != READ && !device->hasAttributeAndIs(m_name, "offered"))
            verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        return verdict;
    }

private:
    std::string m_name;
};

class Recording : public Core::DeviceOperation {
public:
    Recording(const char* name, unsigned int type) : Core::DeviceOperation(TYPE_MODIFIER_TOP_DOWN), m_name(name), m_type(type) {}
    Core::OperationReturn visit(Core::Device& device) override {
        std::string entry = m_name + " " + device.getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID);
        for (ArgumentList::const_iterator i = beginArgument(); i != endArgument(); ++i)
            entry += " " + i->second.first + "=" + i->second.second.text();
        performed().push_back(entry);
        return Core::OperationReturn();
    }

protected:
    std::string nameImpl() const override { return m_name; }
    unsigned int eTypeImpl() const override { return m_type; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override {
        return Common::shared_ptr<Core::Filter>(new OfferedByAttribute(m_name));
    }

private:
    std::string m_name;
    unsigned int m_type;
};

// A device that goes when its parent is re-enumerated.
class Vanishing : public TestKinds::Plain {
public:
    using Plain::Plain;
    bool isDeletable() const override { return true; }
};

// Another process that holds the controller's lock until finish().
class HeldByOther : public OtherProcess {
public:
    explicit HeldByOther(DevicePtr controller)
        : OtherProcess([controller](OtherProcess& self) {
              if (!VEKCOMMON::TryLockController(controller))
                  ::_exit(1);
              self.ready();
              self.awaitGo();
              VEKCOMMON::UnlockController(controller);
          }) {}
};

class Collect : public Common::OutputStream {
public:
    void Accept(const char* data, const unsigned int& length) override { text.append(data, length); }
    std::string text;
};

// What the first ClearMasterDevice of the process did, with a drive
// registered below the root.
struct FirstClear {
    bool hadMaster = true;
    bool driveEmptied = false;
    bool rootKept = false;
    bool rootIsMaster = false;
    std::string log;
    std::vector<std::string> performed;
};

// The host, the log and the started layer, once per test program.
struct Process {
    Process() {
        host.Install();
        log = new Collect();
        VEKCOMMON::Logger::RegisterOutputStream(Common::shared_ptr<Common::OutputStream>(log));
        VEKSAL::SALInitialize("vekcli", false, false, false);
        startLog = log->text;
        clearFirst();
        Core::OperationList& operations = DeviceOperationRegistry<TestKinds::Plain>::sm_operations;
        operations.push_back(Common::shared_ptr<Core::DeviceOperation>(new Recording(READ, Core::DeviceOperation::TYPE_READ)));
        for (const char* name : {LOGOUT, DELETE_ARRAY, BLINK})
            operations.push_back(
                Common::shared_ptr<Core::DeviceOperation>(new Recording(name, Core::DeviceOperation::TYPE_WRITE)));
    }
    void clearFirst() {
        VEKSAL_PRIVATE::_SALDeviceManager& manager = SALGlobals.m_deviceManager;
        DevicePtr root = manager.root();
        DevicePtr drive = TestKinds::plain(SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "PD:first");
        root->receive(drive);
        manager.RegisterDevice("PD:first", drive);
        first.hadMaster = manager.master().get() != nullptr;
        log->text.clear();
        manager.ClearMasterDevice();
        first.log = log->text;
        first.performed = performed();
        first.driveEmptied = manager.GetDevicePtr("PD:first").get() == nullptr;
        first.rootKept = manager.GetDevicePtr("MR:0").get() == root.get();
        first.rootIsMaster = manager.master().get() == root.get();
        root->clear(drive);
    }
    Sim::Host host;
    Collect* log;
    // What start-up logged.
    std::string startLog;
    FirstClear first;
};

inline Process& process() {
    static Process* p = new Process();
    return *p;
}

class Tree : public ::testing::Test {
protected:
    void SetUp() override {
        process();
        root = manager().root();
        // Ids of this process and this test: the device manager keeps the
        // pseudo ids an earlier test registered for its controllers.
        static unsigned int tests = 0;
        const std::string tag = "-" + std::to_string(::getpid()) + "-" + std::to_string(++tests);
        a = add(root, SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "AC" + tag + "-A", {LOGOUT, BLINK});
        a1 = add(a, SM::Array::ATTR_VALUE_TYPE_ARRAY, "AR:A1", {DELETE_ARRAY});
        ld = add(a1, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:A1", {});
        a2 = add(a, SM::Array::ATTR_VALUE_TYPE_ARRAY, "AR:A2", {DELETE_ARRAY});
        a3 = add(a, SM::Array::ATTR_VALUE_TYPE_ARRAY, "AR:A3", {});
        for (const char* drive : {"PD:A1", "PD:A2", "PD:A3"})
            drives.push_back(add(a, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, drive, {BLINK}));
        b = add(root, SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "AC" + tag + "-B", {BLINK});
        b1 = add(b, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "PD:B1", {BLINK});
        hba = add(root, SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA, "HBA" + tag, {});
        h1 = add(hba, SM::Array::ATTR_VALUE_TYPE_ARRAY, "AR:H1", {DELETE_ARRAY});
        // Registers the tree.
        VEKSAL_PRIVATE::gLastRescanTime = 0;
        manager().Rescan();
        VEKSAL_PRIVATE::gMasterDeviceRefreshTimeTable.clear();
        ClearBrowsingSession();
        clearRecords();
    }
    void TearDown() override {
        ClearBrowsingSession();
        manager().ClearMasterDevice();
        SALGlobals.m_ledManager.BlinkOff(true);
        VEKCOMMON::UnlockAllControllers();
        for (const DevicePtr& device : {a, b, hba})
            root->clear(device);
        VEKSAL_PRIVATE::gMasterDeviceRefreshTimeTable.clear();
    }

    static VEKSAL_PRIVATE::_SALDeviceManager& manager() { return SALGlobals.m_deviceManager; }
    static std::string& logText() { return process().log->text; }
    static void clearRecords() {
        performed().clear();
        logText().clear();
    }
    // Steps the simulated clock in force (another suite may have put its host in).
    static void step(unsigned int seconds) { Common::Host::clock().SleepMilliseconds(seconds * 1000); }
    static std::string id(const DevicePtr& device) {
        return device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID);
    }
    // The ids whose subtree a re-enumeration read, in reading order.
    static std::vector<std::string> reads() { return performedOf(std::string(READ) + " "); }
    static std::string read(const DevicePtr& device) { return std::string(READ) + " " + id(device); }
    bool registered(const DevicePtr& device) { return manager().GetDevicePtr(id(device)).get() == device.get(); }

    template <class Kind = TestKinds::Plain>
    static DevicePtr add(const DevicePtr& parent, const char* type, const std::string& text,
                         const std::vector<const char*>& offered) {
        DevicePtr device(new Kind(type, text));
        for (const char* name : offered)
            device->Receive(Core::Attribute(name, Core::AttributeValue("offered")));
        parent->receive(device);
        return device;
    }

    DevicePtr root, a, a1, ld, a2, a3, b, b1, hba, h1;
    std::vector<DevicePtr> drives;
};

} // namespace BrowsingTree

#endif
