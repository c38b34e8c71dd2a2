#ifndef VEK_TESTS_STORAGE_OPERATIONS_CONTROLLER_CONTROLLERINFOFIXTURES_H
#define VEK_TESTS_STORAGE_OPERATIONS_CONTROLLER_CONTROLLERINFOFIXTURES_H

// Payloads for the controller information publishers: identify data with
// named fields set, sense-feature data from (page, subpage, length, bytes)
// and cache configuration status, a bare controller to publish on and the
// CISS host's controller.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "command/payload/Structures.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"
#include "tests/command/CissSimHost.h"

namespace Fixtures {

typedef Payload::Layout::_IDENTIFY_CONTROLLER ID;
typedef Payload::Layout::_CACHE_CONFIG_STATUS CS;
typedef Operations::ReadArrayControllerInfo RACI;

inline RACI::Identify Identify() { return RACI::Identify::Raw(1024); }
inline Payload::Typed<ID> Id(const RACI::Identify& identify) { return Payload::typed(identify); }

// Identify data whose extended flag words are present up to fixedLength.
inline RACI::Identify Extended(std::uint32_t fixedLength) {
    RACI::Identify identify = Identify();
    Id(identify).set(ID::dwYetMoreControllerFlags, 1u << 20);
    Id(identify).set(ID::dwFixedStructureLength, fixedLength);
    return identify;
}

struct PageSpec {
    unsigned char page;
    unsigned char subpage;
    unsigned short length;
    std::vector<unsigned char> data;   // the bytes after the header
};

inline RACI::Features Pages(std::initializer_list<PageSpec> pages) {
    RACI::Features features = RACI::Features::Raw(512);
    unsigned char* b = features.bytes();
    std::size_t at = 4;
    for (const PageSpec& p : pages) {
        b[at] = p.page;
        b[at + 1] = p.subpage;
        b[at + 2] = static_cast<unsigned char>(p.length);
        b[at + 3] = static_cast<unsigned char>(p.length >> 8);
        for (std::size_t i = 0; i < p.data.size(); ++i)
            b[at + 4 + i] = p.data[i];
        // A page takes as many bytes as its length says.
        at += 4 + p.length;
    }
    b[2] = static_cast<unsigned char>(at);
    b[3] = static_cast<unsigned char>(at >> 8);
    return features;
}

inline RACI::CacheStatus Cache() { return RACI::CacheStatus::Raw(512); }
inline Payload::Typed<CS> Cs(const RACI::CacheStatus& status) { return Payload::typed(status); }

// A controller of no host, in Dravin mode.
inline Common::shared_ptr<Schema::ArrayController> Bare(const std::string& name = "", const std::string& family = "") {
    Common::shared_ptr<Schema::ArrayController> owned(new Schema::ArrayController("none", false, 32, 128, "S"));
    Schema::ArrayController& c = *owned;
    if (!name.empty())
        c.Receive(Core::Attribute(Interface::StorageMod::ArrayController::ATTR_NAME_CONTROLLER_NAME, Core::AttributeValue(name)));
    if (!family.empty())
        c.Receive(Core::Attribute(Interface::StorageMod::ArrayController::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                  Core::AttributeValue(family)));
    return owned;
}

// Controller S1 behind the CISS host's driver node.
inline Common::shared_ptr<Schema::ArrayController> OnCiss() {
    return Common::shared_ptr<Schema::ArrayController>(new Schema::ArrayController(
        CissSim::Handle("CTRL-S1", "CISS:0000000000000000", "ARRAY_CONTROLLER"), false, 32, 128, "S1"));
}

} // namespace Fixtures

#endif
