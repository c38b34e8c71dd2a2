#ifndef VEK_TESTS_STORAGE_SCHEMATREES_H
#define VEK_TESTS_STORAGE_SCHEMATREES_H

// Small device trees for the schema kinds: a root owned through its self
// handle, so every device below can reach its parent.

#include <initializer_list>
#include <string>

#include "storage/schema/DriveMap.h"
#include "storage/schema/ModRoot.h"
#include "tests/storage/schema/SchemaFakes.h"
#include "tests/storage/schema/SchemaTestKinds.h"

namespace SchemaTrees {

struct Tree {
    Schema::DevicePtr root = Schema::ModRoot::Create();

    // A stand-in device of the given type and text below the parent (the root by default).
    Schema::DevicePtr add(const std::string& type, const std::string& text, Schema::DevicePtr parent = Schema::DevicePtr()) {
        Schema::DevicePtr device = TestKinds::plain(type, text);
        (parent.get() ? parent : root)->receive(device);
        return device;
    }
    Schema::DevicePtr controller(const std::string& text = "AC:X") {
        return add(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, text);
    }
};

// A drive map of a controller with up to 128 drives with the given drive numbers set.
inline PhysicalDriveMap driveMap(std::initializer_list<unsigned int> numbers) {
    return TestKinds::mapOf<PhysicalDriveMap>(numbers);
}

} // namespace SchemaTrees

#endif
