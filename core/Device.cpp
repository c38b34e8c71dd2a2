#include "core/Device.h"

#include <atomic>

#include "core/DeviceAssociation.h"
#include "core/DeviceOperation.h"
#include "core/ReasonPool.h"

namespace Core {

namespace {

typedef Common::Synchronization::ScopedMutexLock<Device::TreeMutex> TreeLock;

// The child range of a device without children.
DeviceList& noChildren() {
    static DeviceList* list = [] {
        DeviceList* l = new DeviceList();
        l->begin();
        return l;
    }();
    return *list;
}

DeviceFactory::RootCreator& rootCreator() {
    static DeviceFactory::RootCreator creator = nullptr;
    return creator;
}

} // namespace

DeviceSubscriber::~DeviceSubscriber() {}
DeviceAssociationSubscriber::~DeviceAssociationSubscriber() {}
DeviceAssociationPublisher::~DeviceAssociationPublisher() {}
OperationSource::~OperationSource() {}
CloneConsumer::~CloneConsumer() {}

DevicePublisher::~DevicePublisher() {}

bool DevicePublisher::publish(DeviceSubscriber& subscriber, Common::shared_ptr<Device> device) const {
    return subscriber.receive(device);
}

Device::Device()
    : m_pTreeMutex(new TreeMutex()), m_shareParentMutex(true), m_pParent(nullptr), m_parentEntry(nullptr), m_operations(),
      m_writeOperationsPending(false), m_associations(), m_unavailableOperationReasons(), m_deleted(false) {}

Device::Device(const Device& other)
    : AttributePublisher(other), AttributeSource(other), DeviceSubscriber(other),
      DeviceAssociationSubscriber(other), OperationSource(other), m_pTreeMutex(new TreeMutex()),
      m_shareParentMutex(other.m_shareParentMutex), m_pParent(nullptr), m_parentEntry(nullptr), m_operations(),
      m_writeOperationsPending(false), m_associations(), m_unavailableOperationReasons(), m_deleted(false) {}

Device::~Device() {
    OperationReturnList ignored;
    DeleteAssociations(ignored, false);
    ClearUnavailableOperationReasons();
}

bool Device::isValid() const {
    TreeLock lock(*m_pTreeMutex);
    return !m_deleted;
}

bool Device::hasParent() const {
    TreeLock lock(*m_pTreeMutex);
    return m_pParent != nullptr;
}

const Device* Device::parentDevice() const {
    TreeLock lock(*m_pTreeMutex);
    return m_pParent;
}

Common::shared_ptr<Device> Device::pParent() const {
    TreeLock lock(*m_pTreeMutex);
    if (m_pParent == nullptr)
        return Common::shared_ptr<Device>();
    return m_pParent->getDevicePtr();
}

DeviceList::iterator Device::beginChild() const { return noChildren().begin(); }

DeviceList::iterator Device::endChild() const { return noChildren().end(); }

void Device::Accept(VisitorDevice& visitor) {
    TreeLock lock(*m_pTreeMutex);
    for (DeviceList::iterator i = beginChild(); i != endChild(); ++i)
        (*i)->Accept(visitor);
    visitor.visit(*this);
}

bool Device::hasChild(Common::shared_ptr<Device> device) const {
    TreeLock lock(*m_pTreeMutex);
    if (!device.get())
        return false;
    return findDevice(beginChild(), endChild(), *device) != endChild();
}

std::string Device::toString() const {
    TreeLock lock(*m_pTreeMutex);
    return toStringImpl();
}

bool Device::operator==(const Device&) const { return true; }

Common::shared_ptr<Device> Device::getDevicePtr() const {
    TreeLock lock(*m_pTreeMutex);
    if (m_pParent == nullptr)
        return Common::shared_ptr<Device>();
    if (m_parentEntry != nullptr && m_parentEntry->value.get() == this)
        return m_parentEntry->value;
    m_parentEntry = nullptr;
    for (DeviceList::iterator i = m_pParent->beginChild(); i != m_pParent->endChild(); ++i)
        if (i->get() == this) {
            m_parentEntry = i.node;
            return *i;
        }
    return Common::shared_ptr<Device>();
}

void Device::setParent(Device* parent) {
    m_pParent = parent;
    m_parentEntry = nullptr;
    m_subtreeNoteKey = 0;
}

void Device::UpdateWith(Common::shared_ptr<Device>) {}

bool Device::readSubtreeNote(std::uint64_t key, unsigned int& value) const {
    TreeLock lock(*m_pTreeMutex);
    if (key == 0 || m_subtreeNoteKey != key)
        return false;
    value = m_subtreeNote;
    return true;
}

void Device::writeSubtreeNote(std::uint64_t key, unsigned int value) const {
    TreeLock lock(*m_pTreeMutex);
    m_subtreeNoteKey = key;
    m_subtreeNote = value;
    if (m_pParent != nullptr)
        m_pParent->m_childNoted = true;
}

std::uint64_t Device::newSubtreeNoteKey() {
    static std::atomic<std::uint64_t> last(0);
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Device::attributesChanged() {
    if (m_subtreeNoteKey != 0 || m_childNoted)
        dropSubtreeNotes(true);
}

void Device::dropSubtreeNotes(bool children) const {
    TreeLock lock(*m_pTreeMutex);
    // A child's note may rest on this device's attributes.
    if (children && m_childNoted) {
        for (DeviceList::iterator i = beginChild(); i != endChild(); ++i)
            if (i->get() != nullptr)
                (*i)->m_subtreeNoteKey = 0;
        m_childNoted = false;
    }
    for (const Device* at = this; at != nullptr && at->m_subtreeNoteKey != 0; at = at->m_pParent)
        at->m_subtreeNoteKey = 0;
}

bool Device::isDeletable() const { return true; }

bool Device::addChildImpl(Common::shared_ptr<Device>) { return false; }

DeviceList::iterator Device::removeChildImpl(Common::shared_ptr<Device>) { return noChildren().end(); }

DeviceList::iterator Device::findDevice(DeviceList::iterator first, DeviceList::iterator last, const Device& device) {
    for (; first != last; ++first)
        if (first->get() != nullptr && device == **first)
            return first;
    return last;
}

void Device::shareTreeMutex(Device& device, const Common::shared_ptr<TreeMutex>& mutex) {
    device.m_pTreeMutex = mutex;
    for (DeviceList::iterator i = device.beginChild(); i != device.endChild(); ++i)
        if (i->get() != nullptr && (*i)->m_shareParentMutex)
            shareTreeMutex(**i, mutex);
}

bool Device::receive(Common::shared_ptr<Device> child) {
    TreeLock lock(*m_pTreeMutex);
    if (!child.get())
        return false;
    DeviceList::iterator existing = findDevice(beginChild(), endChild(), *child);
    if (existing == endChild()) {
        if (child->m_shareParentMutex)
            shareTreeMutex(*child, m_pTreeMutex);
        child->m_deleted = false;
        bool added = addChildImpl(child);
        dropSubtreeNotes(false);
        child->setParent(this);
        child->AttributeSource::Receive(
            Attribute(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, AttributeValue(child->toString())));
        return added;
    }
    Common::shared_ptr<Device> current = *existing;
    TreeLock childLock(*current->m_pTreeMutex);
    current->m_deleted = false;
    current->UpdateWith(child);
    current->AttributeSource::Receive(static_cast<const AttributeSource&>(*child));
    current->AttributeSource::Receive(
        Attribute(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, AttributeValue(current->toString())));
    return false;
}

DeviceList::iterator Device::clear(Common::shared_ptr<Device> child) {
    TreeLock lock(*m_pTreeMutex);
    if (!child.get())
        return endChild();
    TreeLock childLock(*child->m_pTreeMutex);
    ClearChildrenFor(child);
    child->setParent(nullptr);
    dropSubtreeNotes(false);
    return removeChildImpl(child);
}

void Device::ClearChildrenFor(Common::shared_ptr<Device> device) {
    if (!device.get())
        return;
    TreeLock lock(*device->m_pTreeMutex);
    DeviceList::iterator i = device->beginChild();
    while (i != device->endChild()) {
        Common::shared_ptr<Device> child = *i;
        child->m_deleted = true;
        i = device->clear(child);
    }
}

Common::shared_ptr<Device> Device::clone() const {
    TreeLock lock(*m_pTreeMutex);
    Common::shared_ptr<Device> copy = cloneImpl();
    if (!copy.get())
        return copy;
    copy->setParent(nullptr);
    copy->m_associations = AssociationList();
    DeviceList::iterator i = copy->beginChild();
    while (i != copy->endChild()) {
        Common::shared_ptr<Device> stray = *i;
        i = copy->removeChildImpl(stray);
    }
    for (DeviceList::iterator c = beginChild(); c != endChild(); ++c) {
        Common::shared_ptr<Device> childCopy = (*c)->clone();
        if (!childCopy.get())
            continue;
        childCopy->setParent(copy.get());
        // The copy shares one lock throughout, like a discovered tree.
        if (childCopy->m_shareParentMutex)
            shareTreeMutex(*childCopy, copy->m_pTreeMutex);
        copy->addChildImpl(childCopy);
    }
    return copy;
}

DeviceComposite::DeviceComposite() : Device(), m_children() {}

DeviceComposite::DeviceComposite(const DeviceComposite& other) : Device(other), m_children() {}

DeviceComposite::~DeviceComposite() {
    OperationReturnList ignored;
    DeleteAssociations(ignored, true);
    // Children that outlive their parent must not point back to it.
    for (DeviceList::iterator i = m_children.begin(); i != m_children.end(); ++i)
        if (i->get() != nullptr)
            (*i)->setParent(nullptr);
    m_children.clear();
}

DeviceList::iterator DeviceComposite::beginChild() const { return m_children.begin(); }

DeviceList::iterator DeviceComposite::endChild() const { return m_children.end(); }

bool DeviceComposite::addChildImpl(Common::shared_ptr<Device> child) {
    m_children.push_back(child);
    return true;
}

bool DeviceComposite::insertChildBefore(DeviceList::iterator position, Common::shared_ptr<Device> child) {
    m_children.insert(position, child);
    return true;
}

DeviceList::iterator DeviceComposite::removeChildImpl(Common::shared_ptr<Device> child) {
    if (child.get() != nullptr)
        child->m_parentEntry = nullptr;
    return Common::eraseFirstHolding(m_children, child.get());
}

DeviceFactory::~DeviceFactory() {}

void DeviceFactory::SetRootCreator(RootCreator creator) { rootCreator() = creator; }

Common::shared_ptr<Device> DeviceFactory::pRoot() const {
    static Common::shared_ptr<Device> root;
    if (!root.get() && rootCreator() != nullptr) {
        root = rootCreator()();
        if (root.get())
            root->Refresh();
    }
    return root;
}

} // namespace Core
