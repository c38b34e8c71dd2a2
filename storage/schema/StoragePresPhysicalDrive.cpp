#include "storage/schema/StoragePresPhysicalDrive.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/Containers.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/PhysicalDrive.h"

namespace {

// Exact total block counts of known drives and their marketing block counts.
Common::map<std::string, std::string> s_MarketingBlockList;

void fillMarketingBlockList() {
    static const struct {
        const char* marketing;
        const char* exact[4];
    } rows[] = {
        {"675840", {"644700", "636508"}},
        {"1126400", {"1091000", "1082808"}},
        {"2202010", {"2051000", "2042808"}},
        {"4404020", {"4110000"}},
        {"9017758", {"8386000", "8380080", "8377808", "8371888"}},
        {"19084088", {"17765332", "17765308"}},
        {"75497478", {"71132960"}},
        {"125829120", {"117210240", "117231408"}},
        {"150994948", {"143374738"}},
        {"251658240", {"234441648"}},
        {"306184198", {"286749488"}},
        {"314572800", {"292968750"}},
        {"335544320", {"312581808"}},
        {"524288000", {"488397168"}},
        {"629145600", {"585937500", "585929308"}},
        {"838860800", {"781250000"}},
        {"943718400", {"879097968"}},
        {"1048576000", {"976773168"}},
        {"1258291200", {"1172123568"}},
        {"1572864000", {"1465149168"}},
        {"2147483648", {"1953525168"}},
        {"4294967296", {"3907029168"}},
        {"6442450944", {"5860533168"}},
        {"8589934592", {"7814037168"}},
    };
    for (const auto& row : rows)
        for (const char* exact : row.exact)
            if (exact != nullptr)
                s_MarketingBlockList[exact] = row.marketing;
}

} // namespace

namespace StoragePres {
namespace PhysicalDrive {

std::string marketingBlocksFor(Core::Device& drive) {
    using namespace Interface::StorageMod::PhysicalDrive;
    if (s_MarketingBlockList.empty())
        fillMarketingBlockList();
    if (!drive.hasAttribute(ATTR_NAME_TOTAL_BLOCKS))
        return std::string();
    const std::string total = drive.getValueFor(ATTR_NAME_TOTAL_BLOCKS);
    Common::map<std::string, std::string>::iterator known = s_MarketingBlockList.find(total);
    if (known != s_MarketingBlockList.end())
        return known->second;

    unsigned short blockSize = 512;
    if (drive.hasAttribute(ATTR_NAME_BLOCK_SIZE))
        blockSize = static_cast<unsigned short>(std::strtol(drive.getValueFor(ATTR_NAME_BLOCK_SIZE).c_str(), nullptr, 10));
    // No block size, no capacity to present.
    if (blockSize == 0)
        return std::string();

    double exact = std::atof(total.c_str());
    // "inf" and "nan" read as numbers but are no block count.
    if (!std::isfinite(exact))
        exact = 0;
    double value = exact * blockSize;
    unsigned int divisions = 0;
    while (value >= 1000.0) {
        value /= 1000.0;
        ++divisions;
    }
    char text[512];
    std::snprintf(text, sizeof text, "%f", value);
    std::string printed(text);
    std::string::size_type point = printed.find('.');
    if (point != std::string::npos && point + 2 < printed.size())
        printed.erase(point + 2);
    double marketed = std::atof(printed.c_str());
    for (unsigned int i = 0; i < divisions; ++i)
        marketed *= 1024.0;
    unsigned long long blocks = static_cast<unsigned long long>(marketed / blockSize);
    blocks = blocks + 10 - blocks % 10;
    return std::to_string(blocks);
}

std::string locationHintFor(Common::shared_ptr<Core::Device> controller, Schema::PhysicalDrive& drive) {
    using namespace Interface::StorageMod::PhysicalDrive;
    using Interface::StorageMod::ArrayController::ATTR_NAME_CONTROLLER_NAME;
    using Interface::StorageMod::ArrayController::ATTR_VALUE_CONTROLLER_NAME_MDL010;
    std::string hint = ATTR_VALUE_LOCATION_HINT_NONE;
    if (controller.get() == nullptr ||
        !controller->hasAttributeAndIs(ATTR_NAME_CONTROLLER_NAME, ATTR_VALUE_CONTROLLER_NAME_MDL010))
        return hint;
    if (!drive.hasAttribute(ATTR_NAME_BOX) || !drive.hasAttribute(ATTR_NAME_BAY))
        return hint;
    if (drive.getValueFor(ATTR_NAME_BOX) != "0")
        return hint;
    const std::string bay = drive.getValueFor(ATTR_NAME_BAY);
    if (bay == "6")
        hint = ATTR_VALUE_LOCATION_HINT_FARTHEST_FROM_MEMORY;
    else if (bay == "7")
        hint = ATTR_VALUE_LOCATION_HINT_CLOSEST_TO_MEMORY;
    return hint;
}

} // namespace PhysicalDrive
} // namespace StoragePres
