#ifndef VEK_STORAGE_SCHEMA_SCHEMADEVICE_H
#define VEK_STORAGE_SCHEMA_SCHEMADEVICE_H

// What every device kind of the storage schema shares: a composite device
// that clones as its own class, publishes its type value, and hands itself
// to the operations that visit its kind.
//
// A kind is written as
//
//   VEK_SCHEMA_VISITOR(Server)
//   class Server : public SchemaDevice<Server, VisitorServer>,
//                  /* access mix-ins */
//                  public DeviceOperationRegistry<Server> { ... };
//
// and its constructor calls publishType(...) after setting its members.

#include <string>

#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "foundation/Cloneable.h"
#include "foundation/Containers.h"
#include "storage/registration/DeviceOperationRegistry.h"
#include "storage/schema/StorageModNames.h"
#include "storage/schema/Finders.h"

// The visitor interface of one kind: an operation acts on devices of the
// kind by deriving from it.
#define VEK_SCHEMA_VISITOR(KIND)                                                                        \
    class KIND;                                                                                         \
    class Visitor##KIND {                                                                               \
    public:                                                                                             \
        virtual ~Visitor##KIND() {}                                                                     \
        virtual Core::OperationReturn visit(KIND& device) = 0;                                          \
    };

namespace Schema {

typedef Common::shared_ptr<Core::Device> DevicePtr;

template <class Derived, class Visitor>
class SchemaDevice : public Common::CloneableInherit<Core::DeviceComposite, DevicePtr, Derived> {
public:
    SchemaDevice() = default;
    SchemaDevice(const SchemaDevice&) = default;

    // Hands the device to the operation when it visits this kind; any other
    // operation gets "not reachable" and nothing happens.
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override {
        Visitor* own = dynamic_cast<Visitor*>(&visitor);
        if (own == nullptr)
            return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
        return own->visit(static_cast<Derived&>(*this));
    }

protected:
    void publishType(const char* type) {
        this->Receive(Core::Attribute(Interface::ZELTMod::Device::ATTR_NAME_TYPE, Core::AttributeValue(std::string(type))));
    }
    void publish(const char* name, const std::string& value) {
        this->Receive(Core::Attribute(name, Core::AttributeValue(value)));
    }
    // The text of what the finder finds above the device (its storage
    // system or its controller); empty when it has no parent or nothing is found.
    std::string ownerText(DevicePtr (*finder)(DevicePtr) = storageSystemFinder) const {
        DevicePtr owner = this->hasParent() ? finder(this->pParent()) : DevicePtr();
        return owner.get() ? owner->toString() : std::string();
    }
    // Kinds whose identity is their unique text: the other device is of
    // this kind and names itself the same.
    bool sameKindAndText(const Core::Device& other) const {
        return sameKind(other) != nullptr && other.toString() == this->toString();
    }
    // The other device publishes the type value and both carry the number
    // attribute with the same text (kinds that tell themselves apart by
    // their type attribute rather than by their class).
    bool sameTypeAndNumber(const Core::Device& other, const char* type, const char* number) const {
        return other.hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, type) && this->hasAttribute(number) &&
               other.hasAttribute(number) && this->getValueFor(number) == other.getValueFor(number);
    }
    // The other device when it is of this kind, else null.
    static const Derived* sameKind(const Core::Device& other) { return dynamic_cast<const Derived*>(&other); }
    static Derived* sameKind(const DevicePtr& other) { return dynamic_cast<Derived*>(other.get()); }
};

} // namespace Schema

#endif
