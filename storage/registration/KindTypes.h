#ifndef VEK_STORAGE_REGISTRATION_KINDTYPES_H
#define VEK_STORAGE_REGISTRATION_KINDTYPES_H

// Short names of the kinds' type texts, for the declaration and enabling
// tables of the modules.

#include "core/Device.h"
#include "storage/schema/StorageModNames.h"

namespace Registration {
namespace Kinds {

inline constexpr const char* ROOT = Interface::ZELTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT;
inline constexpr const char* CTRL = Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
inline constexpr const char* EXTC = Interface::StorageMod::ExternalArrayController::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER;
inline constexpr const char* ARR = Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY;
inline constexpr const char* LD = Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE;
inline constexpr const char* PD = Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
inline constexpr const char* NDPD = Interface::StorageMod::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE;
inline constexpr const char* TAPE = Interface::StorageMod::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE;
inline constexpr const char* HBA = Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA;
inline constexpr const char* ENCL = Interface::StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE;
inline constexpr const char* CAGE = Interface::StorageMod::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE;
inline constexpr const char* SEPK = Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP;
inline constexpr const char* EXP = Interface::StorageMod::Expander::ATTR_VALUE_TYPE_EXPANDER;
inline constexpr const char* PORT = Interface::StorageMod::Port::ATTR_VALUE_TYPE_PORT;
inline constexpr const char* TASK = Interface::StorageMod::Tasks::ATTR_VALUE_TYPE_TASK;
inline constexpr const char* MG = Interface::StorageMod::MirrorGroup::ATTR_VALUE_TYPE_MIRROR_GROUP;
inline constexpr const char* PG = Interface::StorageMod::ParityGroup::ATTR_VALUE_TYPE_PARITY_GROUP;
inline constexpr const char* SV = Interface::StorageMod::StorageVolume::ATTR_VALUE_TYPE_STORAGE_VOLUME;
inline constexpr const char* RV = Interface::StorageMod::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME;
inline constexpr const char* SRV = Interface::StorageMod::Server::ATTR_VALUE_TYPE_SERVER;

} // namespace Kinds
} // namespace Registration

#endif
