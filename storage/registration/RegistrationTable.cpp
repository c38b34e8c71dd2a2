#include "storage/registration/RegistrationTable.h"

#include "storage/registration/StorageModOperationNames.h"
#include "storage/schema/Array.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/DiskExtent.h"
#include "storage/schema/DriveCage.h"
#include "storage/schema/Expander.h"
#include "storage/schema/ExternalArrayController.h"
#include "storage/schema/HostBusAdapter.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/MirrorGroup.h"
#include "storage/schema/ModRoot.h"
#include "storage/schema/NonDravinPhysicalDrive.h"
#include "storage/schema/ParityGroup.h"
#include "storage/schema/PhysicalDrive.h"
#include "storage/schema/Port.h"
#include "storage/schema/RemoteVolume.h"
#include "storage/schema/SEP.h"
#include "storage/schema/Server.h"
#include "storage/schema/StorageEnclosure.h"
#include "storage/schema/StorageVolume.h"
#include "storage/schema/TapeDrive.h"
#include "storage/schema/Tasks.h"

namespace Registration {

namespace {

namespace SM = Interface::StorageMod;

struct Kind {
    const char* type;
    Core::OperationList* operations;
};

template <class K>
constexpr Core::OperationList* listOf() {
    return &DeviceOperationRegistry<K>::sm_operations;
}

// The kinds the modules file, each with its one list.
const Kind kKinds[] = {
    {Interface::ZELTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT, listOf<Schema::ModRoot>()},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>()},
    {SM::Array::ATTR_VALUE_TYPE_ARRAY, listOf<Schema::Array>()},
    {SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, listOf<Schema::LogicalDrive>()},
    {SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, listOf<Schema::PhysicalDrive>()},
    {SM::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE, listOf<Schema::NonDravinPhysicalDrive>()},
    {SM::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE, listOf<Schema::TapeDrive>()},
    {SM::Port::ATTR_VALUE_TYPE_PORT, listOf<Schema::Port>()},
    {SM::SEP::ATTR_VALUE_TYPE_SEP, listOf<Schema::SEP>()},
    {SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, listOf<Schema::StorageEnclosure>()},
    {SM::Expander::ATTR_VALUE_TYPE_EXPANDER, listOf<Schema::Expander>()},
    {SM::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE, listOf<Schema::DriveCage>()},
    {SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA, listOf<Schema::HostBusAdapter>()},
    {SM::ExternalArrayController::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER, listOf<Schema::ExternalArrayController>()},
    {SM::StorageVolume::ATTR_VALUE_TYPE_STORAGE_VOLUME, listOf<Schema::StorageVolume>()},
    {SM::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME, listOf<Schema::RemoteVolume>()},
    {SM::MirrorGroup::ATTR_VALUE_TYPE_MIRROR_GROUP, listOf<Schema::MirrorGroup>()},
    {SM::ParityGroup::ATTR_VALUE_TYPE_PARITY_GROUP, listOf<Schema::ParityGroup>()},
    {SM::Server::ATTR_VALUE_TYPE_SERVER, listOf<Schema::Server>()},
    {SM::Tasks::ATTR_VALUE_TYPE_TASK, listOf<Schema::Tasks>()},
};

StandInMaker s_standInMaker = nullptr;

CreatorPtr creatorFor(const Row& row) {
    if (row.creator != nullptr)
        return row.creator();
    return s_standInMaker != nullptr ? s_standInMaker(row) : CreatorPtr();
}

} // namespace

Core::OperationList* kindList(const std::string& type) {
    for (const Kind& kind : kKinds)
        if (type == kind.type)
            return kind.operations;
    return nullptr;
}

void declare(const RowTable& rows) {
    for (const Row& row : rows) {
        if (Core::OperationList* list = kindList(row.type))
            RegisterSchema(row.type, list);
        CreatorPtr creator = creatorFor(row);
        if (creator.get())
            RegisterOperation(row.type, creator, row.attach);
    }
}

bool firstTime(bool& flag) {
    if (flag)
        return false;
    flag = true;
    return true;
}

void declareOnce(bool& flag, const RowTable& rows) {
    if (firstTime(flag))
        declare(rows);
}

void enable(const PairTable& pairs) {
    for (const Pair& pair : pairs)
        Core::Device::RegisterOperation(pair.type, pair.operation);
}

void SetStandInMaker(StandInMaker maker) { s_standInMaker = maker; }

} // namespace Registration
