// Performing operations on a device and looking its operations up.

#include <cstdio>
#include <string>

#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/ReasonPool.h"
#include "core/SecretAttributes.h"
#include "core/ZELTMod.h"
#include "foundation/DebugLogger.h"
#include "foundation/Thread.h"

namespace Core {

namespace {

typedef Common::Synchronization::ScopedMutexLock<Device::TreeMutex> TreeLock;
namespace ReturnNames = Interface::ZELTMod::OperationReturn;

} // namespace

void Device::registerPendingWriteOperations() {
    if (m_writeOperationsPending)
        RefreshWriteOperations();
}

OperationList::iterator Device::beginOperation() {
    TreeLock lock(*m_pTreeMutex);
    registerPendingWriteOperations();
    return m_operations.begin();
}

OperationList::iterator Device::endOperation() {
    TreeLock lock(*m_pTreeMutex);
    return m_operations.end();
}

bool Device::hasOperation(const std::string& name) {
    return getOperation(name).get() != nullptr;
}

Common::shared_ptr<DeviceOperation> Device::getOperation(const std::string& name) {
    TreeLock lock(*m_pTreeMutex);
    registerPendingWriteOperations();
    for (OperationList::iterator i = m_operations.begin(); i != m_operations.end(); ++i)
        if (i->get() != nullptr && (*i)->name() == name)
            return *i;
    return Common::shared_ptr<DeviceOperation>();
}

ReasonList::iterator Device::beginUnavailableOperationReason() {
    TreeLock lock(*m_pTreeMutex);
    registerPendingWriteOperations();
    return m_unavailableOperationReasons.begin();
}

ReasonList::iterator Device::endUnavailableOperationReason() {
    TreeLock lock(*m_pTreeMutex);
    return m_unavailableOperationReasons.end();
}

bool Device::hasUnavailableOperationReason(const std::string& name) {
    return getUnavailableOperationReason(name).get() != nullptr;
}

Common::shared_ptr<AttributeSource> Device::getUnavailableOperationReason(const std::string& name) {
    TreeLock lock(*m_pTreeMutex);
    registerPendingWriteOperations();
    for (ReasonList::iterator i = m_unavailableOperationReasons.begin(); i != m_unavailableOperationReasons.end();
         ++i)
        if (i->get() != nullptr && (*i)->getValueFor(ReturnNames::ATTR_NAME_OPERATION_NAME) == name)
            return *i;
    return Common::shared_ptr<AttributeSource>();
}

void Device::ClearUnavailableOperationReasons() { m_unavailableOperationReasons.clear(); }

void Device::addUnavailableReason(AttributeSource& verdict, const std::string& name) {
    Publish(verdict, Attribute(ReturnNames::ATTR_NAME_OPERATION_NAME, AttributeValue(name)), false);
    // Equal reasons are held once per tree, by its top device.
    Device* top = this;
    while (top->m_pParent != nullptr)
        top = top->m_pParent;
    if (!top->m_reasonPool)
        top->m_reasonPool.reset(new ReasonPool);
    m_unavailableOperationReasons.push_back(top->m_reasonPool->share(verdict));
}

OperationReturn Device::perform(Common::shared_ptr<DeviceOperation> operation) {
    TreeLock lock(*m_pTreeMutex);
    Common::Synchronization::Timer timer;
    OperationReturn result(ReturnNames::ATTR_VALUE_STATUS_DEVICE_DELETED);
    if (!operation.get())
        return result;
    const std::string name = operation->name();
    if (!m_deleted) {
        Common::DebugLogger::LogCommand("%s %s", "Performing Operation: ", name.c_str());
        result = operation->visit(*this);
    }
    operation->ClearArgumentList();

    Publish(result, Attribute(ReturnNames::ATTR_NAME_UNIQUE_ID, AttributeValue(toString())), false);
    Publish(result, Attribute(ReturnNames::ATTR_NAME_OPERATION_NAME, AttributeValue(name)), false);
    const bool profiling = Interface::ZELTMod::profilingEnabled();
    if (profiling) {
        char elapsed[153] = {0};
        std::snprintf(elapsed, sizeof(elapsed), "%f", timer.elapsedSeconds());
        Publish(result, Attribute(ReturnNames::ATTR_NAME_PERFORM_TIME, AttributeValue(elapsed)), false);
    }

    if (!result || profiling) {
        for (AttributeSource::const_iterator i = result.beginAttribute(); i != result.endAttribute(); ++i) {
            std::string line = i->first + " = " + loggableValue(i->first, i->second.text());
            Common::DebugLogger::LogMessage(1, line.c_str(), true, true);
        }
        Common::DebugLogger::LogMessage(1, "", true, true);
    }
    return result;
}

} // namespace Core
