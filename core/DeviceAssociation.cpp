#include "core/DeviceAssociation.h"

namespace Core {

namespace {

typedef Common::Synchronization::ScopedMutexLock<Device::TreeMutex> TreeLock;

} // namespace

DeviceAssociation::DeviceAssociation(const std::string& name) : m_name(name), m_devices() {}

DeviceAssociation::~DeviceAssociation() {}

bool DeviceAssociation::receive(Common::shared_ptr<Device> device) {
    m_devices.push_back(device);
    return true;
}

DeviceList::iterator DeviceAssociation::clear(Common::shared_ptr<Device> device) {
    return Common::eraseFirstHolding(m_devices, device.get());
}

AssociationList::iterator Device::beginAssociation() const {
    TreeLock lock(*m_pTreeMutex);
    return const_cast<AssociationList&>(m_associations).begin();
}

AssociationList::iterator Device::endAssociation() const {
    TreeLock lock(*m_pTreeMutex);
    return const_cast<AssociationList&>(m_associations).end();
}

bool Device::hasAssociation(const std::string& name) const {
    return getAssociation(name).get() != nullptr;
}

Common::shared_ptr<DeviceAssociation> Device::getAssociation(const std::string& name) const {
    TreeLock lock(*m_pTreeMutex);
    for (AssociationList::const_iterator i = m_associations.begin(); i != m_associations.end(); ++i)
        if (i->get() != nullptr && (*i)->name() == name)
            return *i;
    return Common::shared_ptr<DeviceAssociation>();
}

bool Device::receive(Common::shared_ptr<DeviceAssociation> association) {
    TreeLock lock(*m_pTreeMutex);
    if (!association.get())
        return false;
    Common::shared_ptr<DeviceAssociation> old = getAssociation(association->name());
    if (old.get())
        clear(old);
    if (association->size() == 0)
        return false;
    m_associations.push_back(association);
    return true;
}

AssociationList::iterator Device::clear(Common::shared_ptr<DeviceAssociation> association) {
    TreeLock lock(*m_pTreeMutex);
    return Common::eraseFirstHolding(m_associations, association.get());
}

void Device::removeAssociation(const std::string& name) {
    TreeLock lock(*m_pTreeMutex);
    if (hasAssociation(name))
        clear(getAssociation(name));
}

void Device::DeleteAssociations(OperationReturnList& returns, bool recursive) {
    TreeLock lock(*m_pTreeMutex);
    AssociationList::iterator i = m_associations.begin();
    while (i != m_associations.end()) {
        Common::shared_ptr<DeviceAssociation> association = *i;
        i = clear(association);
    }
    if (recursive)
        for (DeviceList::iterator c = beginChild(); c != endChild(); ++c)
            (*c)->DeleteAssociations(returns, true);
}

} // namespace Core
