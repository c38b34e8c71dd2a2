/*
 * Carries out the linking for operations that associate one device with others. Every build method
 * ends in DoBuild, which settles the scope, collects the candidates of one type, asks the
 * predicate about each and passes accepted pairs to AddAssociationFor. Nothing is kept between
 * calls except the target type given at construction. Predicates are borrowed pointers that the
 * caller keeps alive during the call.
 */
#include "storage/discovery/DeviceAssociationOperation.h"

#include "core/AssociationPass.h"
#include "core/DeviceFinder.h"
#include "storage/schema/StorageModNames.h"

namespace Core {

DeviceAssociationOperation::DeviceAssociationOperation(const std::string& targetType)
    : DeviceOperation(TYPE_MODIFIER_DEFAULT), m_targetType(targetType) {}

DeviceAssociationOperation::~DeviceAssociationOperation() {}

unsigned int DeviceAssociationOperation::eTypeImpl() const { return TYPE_ASSOCIATE; }

// The sum counts requested links over all predicates, so it is not the number of new links.
int DeviceAssociationOperation::buildAssociations(Common::shared_ptr<Device> device, const PredicateList& predicates,
                                                  Common::shared_ptr<Device> root) {
    int count = 0;
    for (PredicateList::const_iterator p = predicates.begin(); p != predicates.end(); ++p)
        count += DoBuild(device, *p, m_targetType, root);
    return count;
}

int DeviceAssociationOperation::buildAssociation(Common::shared_ptr<Device> device, const AssociationPredicate* predicate,
                                                 const std::string& type, Common::shared_ptr<Device> root) {
    return DoBuild(device, predicate, type, root);
}

int DeviceAssociationOperation::buildAssociation(Common::shared_ptr<Device> device, const AssociationPredicate* predicate,
                                                 Common::shared_ptr<Device> root) {
    return DoBuild(device, predicate, m_targetType, root);
}

int DeviceAssociationOperation::DoBuild(Common::shared_ptr<Device> device, const AssociationPredicate* predicate,
                                        const std::string& type, Common::shared_ptr<Device> root) {
    // Without a scope, the search climbs from the device to the root of the tree and covers
    // everything below it. If no root is found, there is nothing to search and the count is 0.
    if (!root.get()) {
        DeviceFinder up(device);
        up.AddAttribute(Attribute(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                  AttributeValue(std::string(Interface::ZELTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT))));
        root = up.find(DeviceFinder::UP);
    }
    if (!root.get())
        return 0;
    DeviceList candidates;
    DevicesOfTypeBelow(root, type, candidates);
    int count = 0;
    // Nothing here leaves out the visited device itself, so a predicate has to refuse it where a
    // link to itself is unwanted.
    for (DeviceList::iterator c = candidates.begin(); c != candidates.end(); ++c) {
        if (!(*predicate)(device, *c))
            continue;
        // The two bits are tested separately: a predicate with BOTH adds 2 to the count for each
        // accepted candidate, even when the links already exist.
        if (predicate->direction() & AssociationPredicate::TO_CANDIDATE) {
            AddAssociationFor(predicate->name(), device, *c);
            ++count;
        }
        if (predicate->direction() & AssociationPredicate::TO_VISITED) {
            AddAssociationFor(predicate->name(), *c, device);
            ++count;
        }
    }
    return count;
}

// Devices are compared by pointer, so two objects that describe the same hardware count as
// different.
void DeviceAssociationOperation::AddAssociationFor(const std::string& name, Common::shared_ptr<Device> from,
                                                   Common::shared_ptr<Device> to) {
    Common::shared_ptr<DeviceAssociation> existing = from->getAssociation(name);
    if (existing.get()) {
        for (DeviceList::iterator d = existing->beginDevice(); d != existing->endDevice(); ++d)
            if (d->get() == to.get())
                return;
        existing->receive(to);
        return;
    }
    // The first link under a name creates the association, which already holds its device when it
    // is handed to from.
    Common::shared_ptr<DeviceAssociation> association(new DeviceAssociation(name));
    association->receive(to);
    from->receive(association);
}

} // namespace Core
