#ifndef VEK_CORE_DEVICE_H
#define VEK_CORE_DEVICE_H

// The device tree: attributed devices with parents, children, associations,
// offered operations and one recursive lock shared by the whole tree.

#include <memory>
#include <string>

#include "core/AttributeSource.h"
#include "core/OperationReturn.h"
#include "foundation/Containers.h"
#include "foundation/Mutex.h"

namespace Interface {
namespace ZELTMod {
namespace Device {

inline constexpr const char* ATTR_NAME_UNIQUE_ID = "ATTR_NAME_UNIQUE_ID";
inline constexpr const char* ATTR_NAME_TYPE = "ATTR_NAME_TYPE";
inline constexpr const char* OPERATION_DEVICE_INTERFACE = "OPERATION_DEVICE_INTERFACE";

} // namespace Device

namespace ModRoot {

inline constexpr const char* ATTR_VALUE_TYPE_MOD_ROOT = "ATTR_VALUE_TYPE_MOD_ROOT";

} // namespace ModRoot
} // namespace ZELTMod
} // namespace Interface

namespace Core {

class Device;
class DeviceAssociation;
class DeviceOperation;
class DeviceEventSubscriber;
class OperationContext;
class VisitorDevice;
class ReasonPool;

typedef Common::list<Common::shared_ptr<Device> > DeviceList;
typedef Common::list<Common::shared_ptr<DeviceOperation> > OperationList;
typedef Common::list<Common::shared_ptr<DeviceAssociation> > AssociationList;
typedef Common::list<Common::shared_ptr<AttributeSource> > ReasonList;
typedef Common::list<OperationReturn> OperationReturnList;

// Whatever takes published devices.
class DeviceSubscriber {
public:
    virtual ~DeviceSubscriber();
    virtual bool receive(Common::shared_ptr<Device> device) = 0;
    // Returns the position after the removed entry.
    virtual DeviceList::iterator clear(Common::shared_ptr<Device> device) = 0;
};

// Publishes a device to a subscriber.
class DevicePublisher {
public:
    virtual ~DevicePublisher();
    bool publish(DeviceSubscriber& subscriber, Common::shared_ptr<Device> device) const;
};

// Whatever takes associations.
class DeviceAssociationSubscriber {
public:
    virtual ~DeviceAssociationSubscriber();
    virtual bool receive(Common::shared_ptr<DeviceAssociation> association) = 0;
    virtual AssociationList::iterator clear(Common::shared_ptr<DeviceAssociation> association) = 0;
};

// Marks the association operations.
class DeviceAssociationPublisher {
public:
    virtual ~DeviceAssociationPublisher();
};

// The operations offered on a device.
class OperationSource {
public:
    virtual OperationList::iterator beginOperation() = 0;
    virtual OperationList::iterator endOperation() = 0;
    virtual bool hasOperation(const std::string& name) = 0;
    virtual Common::shared_ptr<DeviceOperation> getOperation(const std::string& name) = 0;
    virtual ~OperationSource();
    virtual OperationReturn performImpl(VisitorDevice& visitor) = 0;
};

class Device : public AttributePublisher,
               public AttributeSource,
               public DeviceSubscriber,
               public DeviceAssociationSubscriber,
               public OperationSource {
public:
    typedef Common::Synchronization::RecursiveProcessMutex TreeMutex;

    // What a re-enumeration may do, asked per device and operation.
    class ReenumeratePredicate {
    public:
        virtual ~ReenumeratePredicate();
        virtual bool canPerformAssociateFor(Common::shared_ptr<Device> device, const std::string& name) const;
        virtual bool canPerformDiscoverFor(Common::shared_ptr<Device> device, const std::string& name) const;
        virtual bool canPerformReadFor(Common::shared_ptr<Device> device, const std::string& name) const;
        // The flag is false only for the association-removal walk.
        virtual bool canReenumerateChildrenFor(Common::shared_ptr<Device> device, bool reporting) const;
        virtual bool deferWriteOperationRegistration() const;
        virtual bool canRegisterWriteOperationsFor(Common::shared_ptr<Device> device, const std::string& name) const;
        virtual bool canRemoveStaleChildrenFor(Common::shared_ptr<Device> device) const;
    };

    Device();
    // Copies the attributes and the mutex-sharing flag only.
    Device(const Device& other);
    ~Device() override = 0;

    virtual bool isValid() const;
    virtual bool hasParent() const;
    virtual Common::shared_ptr<Device> pParent() const;
    // The parent, read under the tree lock without taking a share of it.
    const Device* parentDevice() const;
    virtual DeviceList::iterator beginChild() const;
    virtual DeviceList::iterator endChild() const;
    // Children first, then the device itself.
    virtual void Accept(VisitorDevice& visitor);
    virtual bool hasChild(Common::shared_ptr<Device> device) const;
    virtual std::string toString() const;
    virtual bool operator==(const Device& other) const;
    virtual Common::shared_ptr<Device> getDevicePtr() const;

    virtual ReasonList::iterator beginUnavailableOperationReason();
    virtual ReasonList::iterator endUnavailableOperationReason();
    virtual bool hasUnavailableOperationReason(const std::string& name);
    virtual Common::shared_ptr<AttributeSource> getUnavailableOperationReason(const std::string& name);

    OperationList::iterator beginOperation() override;
    OperationList::iterator endOperation() override;
    bool hasOperation(const std::string& name) override;
    Common::shared_ptr<DeviceOperation> getOperation(const std::string& name) override;

    virtual AssociationList::iterator beginAssociation() const;
    virtual AssociationList::iterator endAssociation() const;
    virtual bool hasAssociation(const std::string& name) const;

    virtual OperationReturn perform(Common::shared_ptr<DeviceOperation> operation);
    virtual OperationReturnList Refresh();
    virtual void RefreshOperations();
    virtual OperationReturnList Reset();
    virtual OperationReturnList Reenumerate(const ReenumeratePredicate& predicate);
    // Called when a rediscovered device matches this one.
    virtual void UpdateWith(Common::shared_ptr<Device> fresh);
    virtual OperationReturnList DoReenumerate(const ReenumeratePredicate& predicate);

    bool receive(Common::shared_ptr<Device> child) override;
    DeviceList::iterator clear(Common::shared_ptr<Device> child) override;
    bool receive(Common::shared_ptr<DeviceAssociation> association) override;
    AssociationList::iterator clear(Common::shared_ptr<DeviceAssociation> association) override;

    virtual std::string toStringImpl() const = 0;
    virtual Common::shared_ptr<Device> cloneImpl() const = 0;
    virtual bool isDeletable() const;
    virtual bool addChildImpl(Common::shared_ptr<Device> child);
    virtual DeviceList::iterator removeChildImpl(Common::shared_ptr<Device> child);

    // First position in [first, last) whose element the device equals.
    static DeviceList::iterator findDevice(DeviceList::iterator first, DeviceList::iterator last,
                                           const Device& device);
    // Removes every child of the device with its subtree, marking each deleted.
    static void ClearChildrenFor(Common::shared_ptr<Device> device);

    Common::shared_ptr<DeviceAssociation> getAssociation(const std::string& name) const;
    void removeAssociation(const std::string& name);
    void DeleteAssociations(OperationReturnList& returns, bool recursive);

    void ClearUnavailableOperationReasons();

    // A note one reader keeps of what it worked out of the device's whole
    // subtree; it reads back only for that key and while neither the
    // device's parent nor any device of the subtree changed its attributes
    // or its children.
    bool readSubtreeNote(std::uint64_t key, unsigned int& value) const;
    void writeSubtreeNote(std::uint64_t key, unsigned int value) const;
    // A key no reader had before.
    static std::uint64_t newSubtreeNoteKey();

    // Deep copy of the device and its subtree, with a lock of its own.
    Common::shared_ptr<Device> clone() const;

    // Enables a declared (device type, operation) pair.
    static void RegisterOperation(const std::string& type, const std::string& operation);

    static bool AddDeviceEventSubscriber(const std::string& eventType,
                                         Common::shared_ptr<DeviceEventSubscriber> subscriber);
    void OnBeforeReenumerate();

    // One re-enumeration at a time in the process; taken before any tree lock.
    static Common::shared_ptr<Common::Synchronization::ProcessMutex> reenumMutex;

    // Passes of a re-enumeration, each on the given device of this tree.
    void ReenumerateChildrenFor(Common::shared_ptr<Device> device, const ReenumeratePredicate& predicate,
                                Common::shared_ptr<OperationContext> context, OperationReturnList& returns);
    void BottomUpReenumerateFor(Common::shared_ptr<Device> device, const ReenumeratePredicate& predicate,
                                Common::shared_ptr<OperationContext> context, OperationReturnList& returns);
    void DeleteAssociationsFor(Common::shared_ptr<Device> device, const ReenumeratePredicate& predicate,
                               OperationReturnList& returns);
    void CreateAssociationsFor(Common::shared_ptr<Device> device, const ReenumeratePredicate& predicate,
                               OperationReturnList& returns);
    void CreateAssociations(OperationReturnList& returns, const ReenumeratePredicate& predicate);
    void RegisterWriteOperationsFor(Common::shared_ptr<Device> device, const ReenumeratePredicate& predicate,
                                    OperationReturnList& returns);
    void RegisterWriteOperations(OperationReturnList& returns, const ReenumeratePredicate& predicate);
    void RefreshWriteOperations();

    // The tree lock of this device (for tests and diagnostics).
    const TreeMutex* treeMutex() const { return m_pTreeMutex.get(); }

private:
    friend class DeviceComposite;

    void attributesChanged() override;
    // Drops the subtree notes that a change of this device's children or
    // attributes makes stale.
    void dropSubtreeNotes(bool children) const;

    // Joins the subtree of the device to the given lock, down through every
    // device that shares its parent's lock.
    static void shareTreeMutex(Device& device, const Common::shared_ptr<TreeMutex>& mutex);
    void setParent(Device* parent);
    // Offers a refused operation's verdict as an unavailable-operation reason.
    void addUnavailableReason(AttributeSource& verdict, const std::string& name);
    void registerPendingWriteOperations();

    Common::shared_ptr<TreeMutex> m_pTreeMutex;
    bool m_shareParentMutex;
    Device* m_pParent;
    // The parent's entry that holds this device, once getDevicePtr found it;
    // reset whenever the entry may go or the parent changes.
    mutable DeviceList::Node* m_parentEntry;
    OperationList m_operations;
    bool m_writeOperationsPending;
    AssociationList m_associations;
    ReasonList m_unavailableOperationReasons;
    bool m_deleted;
    // The subtree note: key 0 when there is none. A device with a note has
    // one on every device it was worked out of, so a change drops the notes
    // from the changed device up to the first device without one.
    mutable std::uint64_t m_subtreeNoteKey = 0;
    mutable unsigned int m_subtreeNote = 0;
    mutable bool m_childNoted = false;
    // Held by the top of a tree: the reasons its devices share.
    std::unique_ptr<ReasonPool> m_reasonPool;
};

// A device that holds children, in insertion order.
class DeviceComposite : public Device {
public:
    DeviceComposite();
    // Children are not copied.
    DeviceComposite(const DeviceComposite& other);
    ~DeviceComposite() override;

    DeviceList::iterator beginChild() const override;
    DeviceList::iterator endChild() const override;

    bool addChildImpl(Common::shared_ptr<Device> child) override;
    DeviceList::iterator removeChildImpl(Common::shared_ptr<Device> child) override;

protected:
    // Adds the child in front of the given one of this device's children.
    bool insertChildBefore(DeviceList::iterator position, Common::shared_ptr<Device> child);

private:
    mutable DeviceList m_children;
};

// The process-wide root, built and refreshed on first use.
class DeviceFactory {
public:
    typedef Common::shared_ptr<Device> (*RootCreator)();

    virtual Common::shared_ptr<Device> pRoot() const;
    virtual ~DeviceFactory();

    // The schema installs the maker of its root kind before the first pRoot.
    static void SetRootCreator(RootCreator creator);
};

// Marks the holders of cloned trees.
class CloneConsumer {
public:
    virtual ~CloneConsumer();
};

} // namespace Core

#endif
