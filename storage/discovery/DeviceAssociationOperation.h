#ifndef VEK_STORAGE_DISCOVERY_DEVICEASSOCIATIONOPERATION_H
#define VEK_STORAGE_DISCOVERY_DEVICEASSOCIATIONOPERATION_H

// The base of the association operations: it finds the devices of one kind
// inside a scope, asks a predicate about each and links the accepted ones
// to the visited device under the predicate's name, in one or both
// directions. It only adds links, never twice the same device under one
// name; the re-enumeration removes the old ones before its association pass.

#include <string>

#include "core/DeviceAssociation.h"
#include "core/DeviceOperation.h"
#include "foundation/Containers.h"

namespace Core {

class DeviceAssociationOperation : public DeviceOperation, public DeviceAssociationPublisher {
public:
    // Asked about (visited device, candidate). Direction bit 2 links the
    // visited device to the candidate, bit 1 the candidate back to it.
    class AssociationPredicate {
    public:
        enum : int { TO_CANDIDATE = 2, TO_VISITED = 1, BOTH = 3 };
        AssociationPredicate(const std::string& name, int direction) : m_name(name), m_direction(direction) {}
        virtual ~AssociationPredicate() {}
        virtual bool operator()(Common::shared_ptr<Device> first, Common::shared_ptr<Device> second) const = 0;
        const std::string& name() const { return m_name; }
        int direction() const { return m_direction; }

    private:
        std::string m_name;
        int m_direction;
    };
    typedef Common::list<AssociationPredicate*> PredicateList;

    explicit DeviceAssociationOperation(const std::string& targetType);
    ~DeviceAssociationOperation() override;

    // Each predicate in order over the candidates of the target type below
    // root (the whole tree when root is empty); the links requested.
    int buildAssociations(Common::shared_ptr<Device> device, const PredicateList& predicates, Common::shared_ptr<Device> root);
    int buildAssociation(Common::shared_ptr<Device> device, const AssociationPredicate* predicate, const std::string& type,
                         Common::shared_ptr<Device> root);
    int buildAssociation(Common::shared_ptr<Device> device, const AssociationPredicate* predicate, Common::shared_ptr<Device> root);
    int DoBuild(Common::shared_ptr<Device> device, const AssociationPredicate* predicate, const std::string& type,
                Common::shared_ptr<Device> root);
    // Appends `to` to from's association of that name unless it is there.
    static void AddAssociationFor(const std::string& name, Common::shared_ptr<Device> from, Common::shared_ptr<Device> to);

protected:
    unsigned int eTypeImpl() const override;
    const std::string& targetType() const { return m_targetType; }

private:
    std::string m_targetType;
};

} // namespace Core

#endif
