// Re-enumeration of a device's subtree in passes, the predicates that steer
// it, and the registration of write operations.

#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <utility>

#include "core/AssociationPass.h"
#include "core/DebugXmlDump.h"
#include "core/Device.h"
#include "core/DeviceEventPublisher.h"
#include "core/DeviceFinder.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationRegistry.h"
#include "core/ZELTMod.h"
#include "foundation/DebugLogger.h"
#include "foundation/Mutex.h"
#include "foundation/Thread.h"

namespace Core {

namespace {

// The methods below take this lock again while their callers on the same thread already hold it,
// so TreeMutex has to be re-entrant.
typedef Common::Synchronization::ScopedMutexLock<Device::TreeMutex> TreeLock;
typedef Common::Synchronization::ScopedMutexLock<Common::Synchronization::ProcessMutex> ReenumerateLock;
namespace ReturnNames = Interface::ZELTMod::OperationReturn;
namespace DeviceNames = Interface::ZELTMod::Device;

const int REENUMERATE_LOG_LEVEL = 4;
// The value is 4100 and includes the bit of the level above.
const int WRITE_REGISTRATION_LOG_LEVEL = 4096 | 4;

// Given to every read and discovery operation after its pass and to every
// offered write operation.
Common::shared_ptr<OperationContext> DefaultOperationContext(
    new OperationContext(OperationContext::REENUMERATE_CONTEXT_TOP_DOWN));

// The operation list of the device's kind; empty for a device without one.
struct KindOperations {
    // The cast gives null for a device class that does not implement OperationRegistry; begin and
    // end then both come from the same empty list, and the loops over it run zero times.
    explicit KindOperations(Device& device) : registry(dynamic_cast<OperationRegistry*>(&device)) {}
    OperationList::iterator begin() const { return registry ? registry->beginRegisteredOperation() : none().begin(); }
    OperationList::iterator end() const { return registry ? registry->endRegisteredOperation() : none().end(); }
    static OperationList& none() {
        // Made on first use and never freed, so its iterators stay valid even while other statics
        // are being destroyed at exit.
        static OperationList* list = [] {
            OperationList* l = new OperationList();
            l->begin();
            return l;
        }();
        return *list;
    }
    OperationRegistry* registry;
};

// The thread that holds the global re-enumeration mutex, if any.
std::atomic<std::thread::id>& reenumerationOwner() {
    // A default-constructed id belongs to no running thread, so it stands for "nobody holds the
    // mutex".
    static std::atomic<std::thread::id> owner;
    return owner;
}

// Runs step on each child of the device, in order, when the predicate lets
// the walk go below the device.
template <class Step>
void forEachAdmittedChild(const Common::shared_ptr<Device>& device, const Device::ReenumeratePredicate& predicate,
                          bool reporting, Step step) {
    if (!predicate.canReenumerateChildrenFor(device, reporting))
        return;
    // The end is asked for again at each step, and children are visited in list order; step must
    // not remove a child from this device, or the iterator could be left dangling.
    for (DeviceList::iterator child = device->beginChild(); child != device->endChild(); ++child)
        step(*child);
}

// The searches of the association pass that runs on this thread.
struct AssociationPassSearches {
    bool running = false;
    // Keyed by device address and type text. The address is only compared, never followed, and the
    // entries are dropped when the pass ends.
    std::map<std::pair<const Device*, std::string>, DeviceList> found;
};

AssociationPassSearches& passSearches() {
    // Per thread, so no lock is needed and a pass on one thread never sees the searches of
    // another.
    thread_local AssociationPassSearches searches;
    return searches;
}

// Marks the association pass, or a re-enumeration in which none runs yet;
// what was searched goes with it. A re-enumeration started inside a pass
// may change the tree: the outer pass searches again after it.
class AssociationPassScope {
public:
    // Sets the outer state aside and starts with an empty one. A re-enumeration nested in a pass
    // thus begins with running false and searches the tree afresh until its own association pass
    // starts.
    explicit AssociationPassScope(bool running) : m_outer(std::move(passSearches())) {
        passSearches() = AssociationPassSearches();
        passSearches().running = running;
    }
    ~AssociationPassScope() {
        // Only the remembered searches are dropped; the outer running flag comes back, so an
        // interrupted pass goes on remembering from here.
        m_outer.found.clear();
        passSearches() = std::move(m_outer);
    }
    // A copy would restore the outer state a second time, hence no copying.
    AssociationPassScope(const AssociationPassScope&) = delete;
    AssociationPassScope& operator=(const AssociationPassScope&) = delete;

private:
    AssociationPassSearches m_outer;
};

std::string elapsedText(const Common::Synchronization::Timer& timer) {
    char text[153] = {0};
    // Six decimals, so one and a half seconds becomes "1.500000"; snprintf cuts a longer text
    // instead of overrunning the buffer.
    std::snprintf(text, sizeof(text), "%f", timer.elapsedSeconds());
    return text;
}

} // namespace

// One mutex for the whole process: re-enumerations of different trees on different threads run one
// after another. It is taken before any tree lock, and code that needs both must keep that order.
Common::shared_ptr<Common::Synchronization::ProcessMutex> Device::reenumMutex(
    new Common::Synchronization::ProcessMutex());

Device::ReenumeratePredicate::~ReenumeratePredicate() {}

// The base predicate permits every step and defers nothing, so passing it unchanged means a full
// re-enumeration; a subclass overrides just the answers that hold something back.
bool Device::ReenumeratePredicate::canPerformAssociateFor(Common::shared_ptr<Device>, const std::string&) const {
    return true;
}

bool Device::ReenumeratePredicate::canPerformDiscoverFor(Common::shared_ptr<Device>, const std::string&) const {
    return true;
}

bool Device::ReenumeratePredicate::canPerformReadFor(Common::shared_ptr<Device>, const std::string&) const {
    return true;
}

// The bool tells whether the walk is a reporting one; it is false only while associations are
// being deleted.
bool Device::ReenumeratePredicate::canReenumerateChildrenFor(Common::shared_ptr<Device>, bool) const { return true; }

// Answering true leaves the write operations marked as pending, to be registered by a later
// RefreshWriteOperations.
bool Device::ReenumeratePredicate::deferWriteOperationRegistration() const { return false; }

bool Device::ReenumeratePredicate::canRegisterWriteOperationsFor(Common::shared_ptr<Device>,
                                                                 const std::string&) const {
    return true;
}

bool Device::ReenumeratePredicate::canRemoveStaleChildrenFor(Common::shared_ptr<Device>) const { return true; }

// Brings one device up to date. Associations are not held back by the predicate, so the device's
// own are deleted and created again, its reads run, and its write operations are filtered anew.
OperationReturnList Device::Refresh() {
    // Only the device itself: no discovery, no children, nothing removed.
    class RefreshPredicate : public ReenumeratePredicate {
    public:
        bool canPerformDiscoverFor(Common::shared_ptr<Device>, const std::string&) const override { return false; }
        bool canReenumerateChildrenFor(Common::shared_ptr<Device>, bool) const override { return false; }
        bool canRemoveStaleChildrenFor(Common::shared_ptr<Device>) const override { return false; }
    };
    // Reenumerate takes the re-enumeration mutex and then the tree lock;
    // taking the tree lock here first would invert that order.
    return Reenumerate(RefreshPredicate());
}

// Empties the device by way of the normal passes: deletable children are marked as stale, and
// since no operation runs between the mark and the removal, nothing can spare them. A child that
// is not deletable stays.
OperationReturnList Device::Reset() {
    // Nothing runs; every child goes, and no write operation is offered.
    class ResetPredicate : public ReenumeratePredicate {
    public:
        bool canPerformAssociateFor(Common::shared_ptr<Device>, const std::string&) const override { return false; }
        bool canPerformDiscoverFor(Common::shared_ptr<Device>, const std::string&) const override { return false; }
        bool canPerformReadFor(Common::shared_ptr<Device>, const std::string&) const override { return false; }
        bool canRegisterWriteOperationsFor(Common::shared_ptr<Device>, const std::string&) const override {
            return false;
        }
    };
    return Reenumerate(ResetPredicate());
}

OperationReturnList Device::Reenumerate(const ReenumeratePredicate& predicate) {
    // A re-enumeration started from inside another on the same thread (an
    // operation run by a pass, or the first build of the process root for
    // the debug dump) already holds the global mutex; locking it again
    // would hang the thread.
    if (reenumerationOwner().load() == std::this_thread::get_id()) {
        TreeLock lock(*m_pTreeMutex);
        // Called under the tree lock and before any pass touches the device, on both the nested
        // and the outer path.
        OnBeforeReenumerate();
        return DoReenumerate(predicate);
    }
    ReenumerateLock global(*reenumMutex);
    // Locals are destroyed in reverse order: the tree lock goes first, then the owner id is
    // cleared, then the global mutex is released. Clearing the id while the mutex is still held
    // keeps it from wiping the id of the next thread. It also happens when a pass throws.
    struct Owner {
        Owner() { reenumerationOwner().store(std::this_thread::get_id()); }
        ~Owner() { reenumerationOwner().store(std::thread::id()); }
    } owner;
    TreeLock lock(*m_pTreeMutex);
    OnBeforeReenumerate();
    return DoReenumerate(predicate);
}

// Runs the passes in a fixed order: old associations go, the subtree is rebuilt from the top,
// associations are made between the devices that now exist, the bottom-up reads follow, and write
// operations are filtered last, against the result of all of this. Each pass appends its operation
// results to one list.
OperationReturnList Device::DoReenumerate(const ReenumeratePredicate& predicate) {
    TreeLock lock(*m_pTreeMutex);
    // A 32-bit unsigned value has at most 10 digits, so the text and its terminator fit.
    char major[21] = {0}, minor[21] = {0}, build[21] = {0}, internal[21] = {0};
    std::snprintf(major, sizeof(major), "%u", Interface::ZELTMod::VersionMajor());
    std::snprintf(minor, sizeof(minor), "%u", Interface::ZELTMod::VersionMinor());
    std::snprintf(build, sizeof(build), "%u", Interface::ZELTMod::VersionBuild());
    std::snprintf(internal, sizeof(internal), "%u", Interface::ZELTMod::VersionInternal());
    Common::DebugLogger::Log(REENUMERATE_LOG_LEVEL, "Reenumerate Start: %s.%s.%s.%s", major, minor, build, internal);

    Common::Synchronization::Timer timer;
    OperationReturnList returns;
    // One context object serves both the top-down and the bottom-up pass and is switched between
    // them. Operations are given the default context after their turn, so none keeps pointing at
    // this one.
    Common::shared_ptr<OperationContext> context(new OperationContext(OperationContext::REENUMERATE_CONTEXT_TOP_DOWN));
    // Names the device the re-enumeration started from, which an operation running on a deeper
    // device could not tell from that device alone.
    context->addContextItem(OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID,
                            getPublicValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID).text());

    // The passes need the device's own pointer; a device detached from its
    // tree has none and is left as it is.
    Common::shared_ptr<Device> self = getDevicePtr();
    AssociationPassScope notYet(false);
    if (self.get()) {
        DeleteAssociationsFor(self, predicate, returns);
        Common::DebugLogger::Log(REENUMERATE_LOG_LEVEL, "Top-Down Reenumerate");
        ReenumerateChildrenFor(self, predicate, context, returns);
        Common::DebugLogger::Log(REENUMERATE_LOG_LEVEL, "CreateAssociations");
        {
            // Searches are remembered only inside these braces, so the bottom-up reads and the
            // write filters never work with a remembered result.
            AssociationPassScope pass(true);
            CreateAssociationsFor(self, predicate, returns);
        }
        Common::DebugLogger::Log(REENUMERATE_LOG_LEVEL, "Bottom-Up Reenumerate");
        context->SetReenumerateContext(OperationContext::REENUMERATE_CONTEXT_BOTTOM_UP);
        BottomUpReenumerateFor(self, predicate, context, returns);
        Common::DebugLogger::Log(REENUMERATE_LOG_LEVEL, "RegisterWriteOperations");
        RegisterWriteOperationsFor(self, predicate, returns);
    }

    // Written after the passes, so the dump shows the new state.
    if (Interface::ZELTMod::debugXMLFileEnabled())
        VisitorDebugXML::WriteProcessTree();

    // The summary is the last entry, also when the device was detached and no pass ran. Its
    // success does not speak for the single operations; their own entries do.
    OperationReturn summary(ReturnNames::ATTR_VALUE_STATUS_SUCCESS);
    Publish(summary, Attribute(ReturnNames::ATTR_NAME_UNIQUE_ID, AttributeValue(toString())), false);
    Publish(summary,
            Attribute(ReturnNames::ATTR_NAME_OPERATION_NAME, AttributeValue(DeviceNames::OPERATION_DEVICE_INTERFACE)),
            false);
    if (Interface::ZELTMod::profilingEnabled())
        Publish(summary, Attribute(ReturnNames::ATTR_NAME_PERFORM_TIME, AttributeValue(elapsedText(timer))), false);
    returns.push_back(summary);

    Common::DebugLogger::Log(REENUMERATE_LOG_LEVEL, "Reenumerate Complete");
    return returns;
}

// Handles the device itself first and then its children. Because the children are walked after the
// discoveries have run, a child found here is processed in the same pass.
void Device::ReenumerateChildrenFor(Common::shared_ptr<Device> device, const ReenumeratePredicate& predicate,
                                    Common::shared_ptr<OperationContext> context, OperationReturnList& returns) {
    TreeLock lock(*m_pTreeMutex);
    if (!device.get())
        return;
    Device& d = *device;
    TreeLock deviceLock(*d.m_pTreeMutex);
    Common::DebugLogger::Log(REENUMERATE_LOG_LEVEL, "Processing device: %s", d.toString().c_str());

    // Offers and refusals are rebuilt from nothing; read and discovery operations return in this
    // pass, write operations only in the registration pass.
    d.m_operations.clear();
    d.ClearUnavailableOperationReasons();

    // Marks first and removes later: only children still marked after the operations below have
    // run are taken out. Without permission no new mark is set.
    if (predicate.canRemoveStaleChildrenFor(device))
        for (DeviceList::iterator c = d.beginChild(); c != d.endChild(); ++c)
            if ((*c)->isDeletable())
                (*c)->m_deleted = true;

    KindOperations kind(d);
    for (OperationList::iterator o = kind.begin(); o != kind.end(); ++o) {
        Common::shared_ptr<DeviceOperation> operation = *o;
        if (!operation.get())
            continue;
        const unsigned int type = operation->eType();
        // Associate and write operations are left to their own passes.
        if (type != DeviceOperation::TYPE_READ && type != DeviceOperation::TYPE_DISCOVER)
            continue;
        const std::string name = operation->name();
        // The filter is asked before the predicate, so a refusal is recorded with its reason even
        // when the predicate would not have let the operation run.
        FilterReturn verdict = operation->pFilter()->apply(device);
        if (!verdict) {
            d.addUnavailableReason(verdict, name);
            continue;
        }
        if (operation->typeModifier() & (DeviceOperation::TYPE_MODIFIER_TOP_DOWN | DeviceOperation::TYPE_MODIFIER_TOP_DOWN_ALSO)) {
            const bool run = type == DeviceOperation::TYPE_READ ? predicate.canPerformReadFor(device, name)
                                                                : predicate.canPerformDiscoverFor(device, name);
            if (run) {
                operation->SetOperationContext(context);
                returns.push_back(d.perform(operation));
            }
        }
        // Reached also when the operation was not run: a discovery that Refresh holds back is
        // still offered on the device.
        operation->SetOperationContext(DefaultOperationContext);
        d.m_operations.push_back(operation);
    }

    DeviceList::iterator c = d.beginChild();
    while (c != d.endChild()) {
        if ((*c)->m_deleted) {
            // This copy keeps the child alive while it is taken out of the list. clear returns the
            // position to go on from, since the old iterator may no longer be used.
            Common::shared_ptr<Device> stale = *c;
            c = d.clear(stale);
        } else {
            ++c;
        }
    }

    forEachAdmittedChild(device, predicate, true, [&](const Common::shared_ptr<Device>& child) {
        d.ReenumerateChildrenFor(child, predicate, context, returns);
    });
}

// Goes down before it acts, so by the time a device's reads run, those of the children it may
// descend to are done.
void Device::BottomUpReenumerateFor(Common::shared_ptr<Device> device, const ReenumeratePredicate& predicate,
                                    Common::shared_ptr<OperationContext> context, OperationReturnList& returns) {
    TreeLock lock(*m_pTreeMutex);
    if (!device.get())
        return;
    Device& d = *device;
    TreeLock deviceLock(*d.m_pTreeMutex);
    forEachAdmittedChild(device, predicate, true, [&](const Common::shared_ptr<Device>& child) {
        d.BottomUpReenumerateFor(child, predicate, context, returns);
    });

    KindOperations kind(d);
    for (OperationList::iterator o = kind.begin(); o != kind.end(); ++o) {
        Common::shared_ptr<DeviceOperation> operation = *o;
        if (!operation.get() || operation->eType() != DeviceOperation::TYPE_READ)
            continue;
        // A refusal is passed over without recording a reason; this pass changes neither the
        // offered operations nor the reasons.
        if (!operation->pFilter()->apply(device))
            continue;
        const std::string name = operation->name();
        // An operation with both TYPE_MODIFIER_TOP_DOWN_ALSO and TYPE_MODIFIER_BOTTOM_UP can run
        // twice in one re-enumeration, once in each pass.
        if ((operation->typeModifier() & DeviceOperation::TYPE_MODIFIER_BOTTOM_UP) &&
            predicate.canPerformReadFor(device, name)) {
            operation->SetOperationContext(context);
            returns.push_back(d.perform(operation));
        }
        operation->SetOperationContext(DefaultOperationContext);
    }
}

// Runs before the top-down pass, so it walks the children as they were before any stale one is
// removed.
void Device::DeleteAssociationsFor(Common::shared_ptr<Device> device, const ReenumeratePredicate& predicate,
                                   OperationReturnList& returns) {
    TreeLock lock(*m_pTreeMutex);
    if (!device.get())
        return;
    device->DeleteAssociations(returns, false);
    // The only walk that tells the predicate it is not reporting.
    forEachAdmittedChild(device, predicate, false, [&](const Common::shared_ptr<Device>& child) {
        device->DeleteAssociationsFor(child, predicate, returns);
    });
}

// Appends to result without clearing it. During an association pass each (root, type) pair is
// searched once: if 50 devices ask for the same pair, the first searches and the other 49 get the
// remembered list in the same order. Outside a pass every call searches.
void DevicesOfTypeBelow(Common::shared_ptr<Device> root, const std::string& type, DeviceList& result) {
    const auto search = [&](DeviceList& into) {
        DeviceFinder down(root);
        down.AddAttribute(Attribute(DeviceNames::ATTR_NAME_TYPE, AttributeValue(type)));
        down.find(into, DeviceFinder::DOWN);
    };
    AssociationPassSearches& searches = passSearches();
    if (!searches.running) {
        search(result);
        return;
    }
    const std::pair<const Device*, std::string> key(root.get(), type);
    auto known = searches.found.find(key);
    if (known == searches.found.end()) {
        // The entry is made first and filled in place; references into a std::map stay valid when
        // other entries are added.
        known = searches.found.emplace(key, DeviceList()).first;
        search(known->second);
    }
    // The caller gets copies of the pointers, so changing its list leaves the remembered one
    // intact.
    for (const Common::shared_ptr<Device>& d : known->second)
        result.push_back(d);
}

// Parents come before their children here, and the whole subtree already exists, so an association
// may reach devices in branches not yet visited by this walk.
void Device::CreateAssociationsFor(Common::shared_ptr<Device> device, const ReenumeratePredicate& predicate,
                                   OperationReturnList& returns) {
    TreeLock lock(*m_pTreeMutex);
    if (!device.get())
        return;
    device->CreateAssociations(returns, predicate);
    forEachAdmittedChild(device, predicate, true, [&](const Common::shared_ptr<Device>& child) {
        device->CreateAssociationsFor(child, predicate, returns);
    });
}

void Device::CreateAssociations(OperationReturnList& returns, const ReenumeratePredicate& predicate) {
    TreeLock lock(*m_pTreeMutex);
    Common::shared_ptr<Device> self = getDevicePtr();
    if (!self.get())
        return;
    KindOperations kind(*this);
    for (OperationList::iterator o = kind.begin(); o != kind.end(); ++o) {
        Common::shared_ptr<DeviceOperation> operation = *o;
        // Both the type and the modifier must say associate; the type alone is not enough.
        if (!operation.get() || operation->eType() != DeviceOperation::TYPE_ASSOCIATE ||
            !(operation->typeModifier() & DeviceOperation::TYPE_MODIFIER_ASSOCIATE))
            continue;
        const std::string name = operation->name();
        // The predicate is asked before the filter, so what it holds back leaves no reason on the
        // device, while a refusal by the filter does.
        if (!predicate.canPerformAssociateFor(self, name))
            continue;
        FilterReturn verdict = operation->pFilter()->apply(self);
        if (!verdict)
            addUnavailableReason(verdict, name);
        else
            returns.push_back(perform(operation));
    }
}

void Device::RegisterWriteOperationsFor(Common::shared_ptr<Device> device, const ReenumeratePredicate& predicate,
                                        OperationReturnList& returns) {
    TreeLock lock(*m_pTreeMutex);
    if (!device.get())
        return;
    {
        TreeLock deviceLock(*device->m_pTreeMutex);
        // The mark must come before the call below, which does nothing for a device that is not
        // pending. With deferral it simply stays set.
        device->m_writeOperationsPending = true;
    }
    if (!predicate.deferWriteOperationRegistration())
        device->RegisterWriteOperations(returns, predicate);
    forEachAdmittedChild(device, predicate, true, [&](const Common::shared_ptr<Device>& child) {
        device->RegisterWriteOperationsFor(child, predicate, returns);
    });
}

void Device::RegisterWriteOperations(OperationReturnList&, const ReenumeratePredicate& predicate) {
    TreeLock lock(*m_pTreeMutex);
    // Makes a second call harmless: without it each write operation would be appended to the
    // device again.
    if (!m_writeOperationsPending)
        return;
    Common::shared_ptr<Device> self = getDevicePtr();
    // A detached device has no pointer to hand to the filters; it offers no
    // write operation until it is in a tree again.
    if (!self.get())
        return;
    // Cleared first: a filter that looks operations up on this device must
    // not start the registration again.
    m_writeOperationsPending = false;
    KindOperations kind(*this);
    for (OperationList::iterator o = kind.begin(); o != kind.end(); ++o) {
        Common::shared_ptr<DeviceOperation> operation = *o;
        if (!operation.get() || operation->eType() != DeviceOperation::TYPE_WRITE)
            continue;
        const std::string name = operation->name();
        // Skipped without a reason, and since the pending mark is already gone, the operation
        // stays off the device until the mark is set again.
        if (!predicate.canRegisterWriteOperationsFor(self, name))
            continue;
        const std::string id = getValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID);
        Common::DebugLogger::Log(WRITE_REGISTRATION_LOG_LEVEL, "Applying operation filter %s for device %s",
                                 name.c_str(), id.c_str());
        FilterReturn verdict = operation->pFilter()->apply(self);
        if (!verdict) {
            Common::DebugLogger::Log(WRITE_REGISTRATION_LOG_LEVEL, "Operation %s NOT allowed for device %s",
                                     name.c_str(), id.c_str());
            addUnavailableReason(verdict, name);
        } else {
            Common::DebugLogger::Log(WRITE_REGISTRATION_LOG_LEVEL, "Operation %s allowed for device %s", name.c_str(),
                                     id.c_str());
            // The object offered is the one from the kind's list, not a copy, so arguments left
            // from an earlier use are dropped first.
            operation->ClearArgumentList();
            operation->SetOperationContext(DefaultOperationContext);
            m_operations.push_back(operation);
        }
    }
}

// Catches up on a deferred registration with the base predicate, so only the filters decide; when
// nothing is pending it does nothing.
void Device::RefreshWriteOperations() {
    TreeLock lock(*m_pTreeMutex);
    OperationReturnList ignored;
    RegisterWriteOperations(ignored, ReenumeratePredicate());
}

// Drops the device's write operations and has them filtered again later, without running any
// operation. With read A offered, discovery B refused and write C offered, A and the reason for B
// stay, C goes, and the device is pending again.
void Device::RefreshOperations() {
    TreeLock lock(*m_pTreeMutex);
    // While pending, the write operations are still to be filtered, so there is nothing to renew.
    if (m_writeOperationsPending)
        return;
    OperationList operations;
    ReasonList reasons;
    KindOperations kind(*this);
    for (OperationList::iterator o = kind.begin(); o != kind.end(); ++o) {
        Common::shared_ptr<DeviceOperation> operation = *o;
        if (!operation.get())
            continue;
        const unsigned int type = operation->eType();
        if (type != DeviceOperation::TYPE_READ && type != DeviceOperation::TYPE_DISCOVER)
            continue;
        const std::string name = operation->name();
        // Looks in the device's present lists, which is why the new ones are built aside and put
        // in place only after the loop.
        if (hasOperation(name))
            operations.push_back(operation);
        else if (hasUnavailableOperationReason(name))
            reasons.push_back(getUnavailableOperationReason(name));
    }
    m_operations = operations;
    m_unavailableOperationReasons = reasons;
    // Set last: the lookups in the loop must run on a device that is not pending.
    m_writeOperationsPending = true;
}

} // namespace Core
