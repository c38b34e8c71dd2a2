#ifndef VEK_CORE_DEVICEOPERATION_H
#define VEK_CORE_DEVICEOPERATION_H

// Device operations: named visitors of devices with arguments, a kind, a
// type modifier, a filter, a capability tree and a run context.

#include <string>

#include "core/AttributeSource.h"
#include "core/Device.h"
#include "core/OperationReturn.h"
#include "foundation/Containers.h"

namespace Core {

class Capability;
class Filter;

// Whatever visits a device. The default visit dispatches through the
// device kind.
class VisitorDevice {
public:
    virtual ~VisitorDevice();
    virtual OperationReturn visit(Device& device);
};

// The context a re-enumeration hands to the operations it runs.
class OperationContext {
public:
    enum EnOperationReenumerateContext : unsigned int {
        REENUMERATE_CONTEXT_TOP_DOWN = 1,
        REENUMERATE_CONTEXT_BOTTOM_UP = 2
    };

    static const std::string ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID;

    explicit OperationContext(EnOperationReenumerateContext context);

    void SetReenumerateContext(EnOperationReenumerateContext context);
    bool isReenumerateContext() const;
    bool isBottomUpReenumerateContext() const;

    void addContextItem(const std::string& name, const std::string& value);
    bool hasContextItem(const std::string& name) const;
    std::string getContextItemValue(const std::string& name) const;

private:
    EnOperationReenumerateContext m_context;
    Common::map<std::string, std::string> m_items;
};

class DeviceOperation : public VisitorDevice, public AttributePublisher, public DevicePublisher {
public:
    // Which re-enumeration passes run the operation.
    enum EnTypeModifier : unsigned int {
        TYPE_MODIFIER_NONE = 0,
        TYPE_MODIFIER_TOP_DOWN = 1,
        TYPE_MODIFIER_TOP_DOWN_ALSO = 2,
        TYPE_MODIFIER_ASSOCIATE = 4,
        TYPE_MODIFIER_BOTTOM_UP = 8,
        TYPE_MODIFIER_DEFAULT = 7,
        TYPE_MODIFIER_ALL = 15
    };

    enum EnType : unsigned int { TYPE_READ = 0, TYPE_WRITE = 1, TYPE_DISCOVER = 2, TYPE_ASSOCIATE = 3 };

    // What an argument entry does to a many-valued argument.
    enum EnAction : unsigned int { ACTION_ADD = 1, ACTION_GENERIC = 2, ACTION_REMOVE = 4, ACTION_SET = 8 };

    enum EnSetDefaultArguments : unsigned int {
        SET_DEFAULT_ARGUMENTS_OK = 0,
        SET_DEFAULT_ARGUMENTS_NO_DEFAULT = 1,
        SET_DEFAULT_ARGUMENTS_INVALID = 2
    };

    typedef Common::pair<std::string, AttributeValue> NamedValue;
    typedef Common::pair<EnAction, NamedValue> Argument;
    typedef Common::list<Argument> ArgumentList;

    explicit DeviceOperation(EnTypeModifier modifier);
    ~DeviceOperation() override = 0;

    virtual Common::shared_ptr<Capability> getCapabilityPtr(Common::shared_ptr<Device> device);

    std::string name() const { return nameImpl(); }
    unsigned int eType() const { return eTypeImpl(); }
    EnTypeModifier typeModifier() const { return m_typeModifier; }
    Common::shared_ptr<Filter> pFilter() const;

    // Same name and kind.
    bool operator==(const DeviceOperation& other) const;

    Common::shared_ptr<OperationContext> getOperationContext() const { return m_context; }
    void SetOperationContext(Common::shared_ptr<OperationContext> context);

    EnSetDefaultArguments setDefaultArguments(Common::shared_ptr<Device> device);
    void SetArgumentsFromCapabilityClassParent(EnSetDefaultArguments& outcome, Common::shared_ptr<Capability> parent);

    // Moves an equal entry to the end, or appends a new one.
    void SetArgument(const Argument& argument);
    void ClearArgument(const Argument& argument);
    void ClearArgumentList();
    bool hasArgument(const std::string& name) const;
    std::string getArgValue(const std::string& name) const;
    AttributeValue getArgAnyValue(const std::string& name) const;
    bool hasArgumentAndIs(const std::string& name, const std::string& text) const;
    ArgumentList::const_iterator beginArgument() const { return m_arguments.begin(); }
    ArgumentList::const_iterator endArgument() const { return m_arguments.end(); }

protected:
    virtual std::string nameImpl() const = 0;
    virtual unsigned int eTypeImpl() const = 0;
    virtual Common::shared_ptr<Filter> pFilterImpl() const;

private:
    EnTypeModifier m_typeModifier;
    ArgumentList m_arguments;
    Common::shared_ptr<OperationContext> m_context;
};

} // namespace Core

#endif
