#ifndef VEK_TESTS_STORAGE_SCHEMATREES_H
#define VEK_TESTS_STORAGE_SCHEMATREES_H

// Small device trees for the schema kinds: a root owned through its self
// handle, so every device below can reach its parent.

#include <initializer_list>
#include <string>

#include "storage/schema/drivemap.h"
#include "storage/schema/schemamodroot.h"
#include "tests/storage/SchemaTestKinds.h"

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

// The unit limits of a controller with up to 128 drives; it sends nothing.
class SmallController : public BMICDevice {
public:
    unsigned short maxLogicalUnits() const override { return 32; }
    unsigned short maxPhysicalUnits() const override { return 128; }
    bool sendBMICCommand(BmicCommand&) const override { return false; }
    unsigned int readSizeFromCacheFor(const unsigned char&) override { return 0; }
    unsigned int WriteSizeToCacheFor(const unsigned char&, const unsigned int& size) override { return size; }
};

// A drive map of such a controller with the given drive numbers set.
inline PhysicalDriveMap driveMap(std::initializer_list<unsigned int> numbers) {
    PhysicalDriveMap map{SmallController()};
    for (unsigned int n : numbers)
        map.set(n);
    return map;
}

} // namespace SchemaTrees

#endif
