/*
 * Builds small device trees by hand and checks a filter's verdict on them. Tree makes a root and a
 * controller first; array(), logicalDrive() and drive() then create a device, attach it and return
 * it, so a test sets up just what its case needs. An array's drive maps hold numbers, apart from
 * the drive devices, and associate() adds the links between the two for filters that follow them.
 * Detached gives arrays and logical drives with no controller above. expectVerdict compares the
 * outcome with an Expected.
 */
#ifndef VEK_TESTS_CONFIG_FILTERTREES_H
#define VEK_TESTS_CONFIG_FILTERTREES_H

// Hand-built trees for the availability filters: a controller with unit
// limits, arrays with drive maps, and logical and physical drives whose
// attributes each case sets.

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/DeviceAssociation.h"
#include "core/Filter.h"
#include "storage/schema/Array.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/PhysicalDrive.h"
#include "tests/storage/SchemaTrees.h"

namespace FilterTrees {

// Holds pointers, not copies, so the texts must outlive the list; literals and named constants do.
// The value may not be null, since apply() makes a std::string from it.
typedef std::vector<std::pair<const char*, const char*> > Settings;

inline void apply(Schema::DevicePtr device, const Settings& settings) {
    for (const auto& s : settings)
        device->Receive(Core::Attribute(s.first, Core::AttributeValue(std::string(s.second))));
}

inline std::string textOf(const Core::FilterReturn& verdict, const char* name) {
    return verdict.getValueFor(name);
}
inline std::string reasonOf(const Core::FilterReturn& verdict) {
    // An available verdict gives an empty text whatever attributes it has; a test that cares about
    // a leftover reason must ask the verdict itself.
    return verdict ? std::string() : textOf(verdict, Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON);
}
inline std::string commentOf(const Core::FilterReturn& verdict) {
    return textOf(verdict, Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT);
}
inline std::string adviceOf(const Core::FilterReturn& verdict) { return textOf(verdict, Core::FilterReturn::ATTR_NAME_FIX_ADVICE); }

// What a filter is expected to answer: reason (nullptr: available),
// comment and advice ("" when absent).
struct Expected {
    const char* reason;
    const char* comment;
    const char* advice;
};

// The expectations do not stop the test, so one wrong verdict shows all the fields that differ,
// with what naming the case.
inline void expectVerdict(const Core::FilterReturn& verdict, const Expected& e, const char* what) {
    EXPECT_EQ(e.reason == nullptr, static_cast<bool>(verdict)) << what;
    EXPECT_EQ(e.reason ? e.reason : "", reasonOf(verdict)) << what;
    EXPECT_EQ(e.comment, commentOf(verdict)) << what;
    EXPECT_EQ(e.advice, adviceOf(verdict)) << what;
}

struct Tree {
    Schema::DevicePtr root = Schema::ModRoot::Create();
    Schema::DevicePtr controller;

    explicit Tree(unsigned short maxLogicalUnits = 64, unsigned short maxPhysicalUnits = 128) {
        controller = Schema::DevicePtr(new Schema::ArrayController("AC:T", false, maxLogicalUnits, maxPhysicalUnits, "T"));
        root->receive(controller);
    }
    PhysicalDriveMap map(std::initializer_list<unsigned int> numbers) const {
        // The map is built from the controller's BMICDevice side. The cast is to a reference, so a
        // controller without that side would throw std::bad_cast rather than give null.
        const BMICDevice& access = dynamic_cast<const BMICDevice&>(*controller);
        PhysicalDriveMap map(access);
        for (unsigned int n : numbers)
            map.set(n);
        return map;
    }
    Schema::DevicePtr array(unsigned short number, std::initializer_list<unsigned int> data,
                            std::initializer_list<unsigned int> spares = {}) {
        const BMICDevice& access = dynamic_cast<const BMICDevice&>(*controller);
        // Fills the drive-map arguments that the callers of array() have no way to set. The
        // logical-drive map is likewise passed with nothing added to it.
        PhysicalDriveMap none(access);
        Schema::DevicePtr a(new Schema::Array(number, LogicalDriveMap(access), map(data), none, map(spares), none, none,
                                              Schema::Array::LogicalDriveDetailsList(), Schema::Array::SPARE_TYPE_ROAMING,
                                              false));
        controller->receive(a);
        return a;
    }
    Schema::DevicePtr logicalDrive(Schema::DevicePtr array, const Settings& settings) {
        // The counter is raised first, so the names run LD:1, LD:2 and stay distinct within one
        // tree.
        Schema::DevicePtr ld = TestKinds::plain(Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
                                                "LD:" + std::to_string(++m_serial));
        array->receive(ld);
        apply(ld, settings);
        return ld;
    }
    Schema::DevicePtr drive(unsigned short number, Schema::PhysicalDrive::EnDriveType type, const Settings& settings) {
        // The number is not compared here with the maps of the arrays, and this method links
        // nothing; a test that needs the link calls associate().
        Schema::DevicePtr pd(new Schema::PhysicalDrive("PD:" + std::to_string(number), number, type));
        controller->receive(pd);
        apply(pd, settings);
        return pd;
    }
    // Links the drives to the array under the association name.
    static void associate(Schema::DevicePtr array, const char* name, std::initializer_list<Schema::DevicePtr> drives) {
        Common::shared_ptr<Core::DeviceAssociation> link(new Core::DeviceAssociation(name));
        for (const Schema::DevicePtr& d : drives)
            link->receive(d);
        array->receive(link);
    }

private:
    unsigned int m_serial = 0;
};

// Devices with no controller above them: an array with one logical drive,
// and a logical drive with no array.
struct Detached {
    Schema::DevicePtr root = Schema::ModRoot::Create();
    Schema::DevicePtr array = TestKinds::plain(Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, "AR:D");
    Schema::DevicePtr logicalDrive = TestKinds::plain(Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:D");
    Schema::DevicePtr loneLogicalDrive =
        TestKinds::plain(Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:L");

    Detached() {
        // The root is the sole device above the array and the lone logical drive, so a search
        // upward ends without a controller.
        root->receive(array);
        array->receive(logicalDrive);
        root->receive(loneLogicalDrive);
    }
};

} // namespace FilterTrees

#endif
