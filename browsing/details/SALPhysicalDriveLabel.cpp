// Labels of a physical drive: a key with its "|" arguments naming size,
// protocol, format suffixes, media and location or serial number.

#include "browsing/details/SALDetailPages.h"

#include "common/MarketingSize.h"
#include "core/DeviceAssociation.h"
#include "foundation/Conversion.h"

namespace VEKSAL_PRIVATE {

namespace {

struct Suffix {
    const char* value;
    const char* text;
};

// First match; any other value than none gives " SMR".
const Suffix shingledSuffixes[] = {
    {"ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_DM", " SMR-DM"},
    {"ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_HM", " SMR-HM"},
    {"ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_HA", " SMR-HA"},
};

struct SanitizeTime {
    const char* pattern;
    const char* key;
    const char* attribute;
    int divisor;
};

const SanitizeTime sanitizeTimes[] = {
    {"ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE", "STR_PDRIVE_LABEL_WITH_SANITIZE_TIME_BLOCK",
     "ATTR_NAME_SANITIZE_ESTIMATED_TIME", 60},
    {"ATTR_VALUE_ERASE_PATTERN_OVERWRITE", "STR_PDRIVE_LABEL_WITH_SANITIZE_TIME_OVERWRITE",
     "ATTR_NAME_SANITIZE_ESTIMATED_TIME", 60},
    {"ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE", "STR_PDRIVE_LABEL_WITH_SANITIZE_TIME_CRYPTO_SCRAMBLE",
     "ATTR_NAME_SANITIZE_CRYPTO_SCRAMBLE_ESTIMATED_TIME", 1000},
};

std::string valueOr(const Common::shared_ptr<Core::Device>& drive, const char* name, const char* fallback) {
    return drive->hasAttribute(name) ? drive->getValueFor(name) : std::string(fallback);
}

// Port, box and bay go in as the drive gives them.
std::string location(const Common::shared_ptr<Core::Device>& drive) {
    const std::string port = drive->getValueFor("ATTR_NAME_PORT");
    const std::string box = drive->getValueFor("ATTR_NAME_BOX");
    const bool usable = drive->hasAttribute("ATTR_NAME_BOX") && drive->hasAttribute("ATTR_NAME_PORT") &&
                        port != "ATTR_VALUE_PORT_UNKNOWN";
    if (!usable)
        return std::string();
    if (box != "0" && box != "ATTR_VALUE_BOX_UNKNOWN")
        return "STR_PORT_BOX_BAY|" + port + "|" + box + "|" + drive->getValueFor("ATTR_NAME_BAY");
    if (drive->hasAttribute("ATTR_NAME_BAY"))
        return "STR_PORT_NOBOX_BAY|" + port + "|" + drive->getValueFor("ATTR_NAME_BAY");
    return "STR_PORT_NOBOX_NOBAY|" + port;
}

// Size, protocol, the three suffixes and the media type, each after "|".
std::string described(const PhysicalDriveLabelPieces& pieces) {
    return "|" + pieces.size + "|" + pieces.protocol + "|" + pieces.blockFormat + "|" + pieces.shingled + "|" +
           pieces.encryption + "|" + pieces.mediaType;
}

std::string shingledSuffix(const Common::shared_ptr<Core::Device>& drive) {
    const char* const name = "ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT";
    if (!drive->hasAttribute(name) || drive->hasAttributeAndIs(name, "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE"))
        return std::string();
    for (const Suffix& suffix : shingledSuffixes)
        if (drive->hasAttributeAndIs(name, suffix.value))
            return suffix.text;
    return " SMR";
}

} // namespace

std::string _SALGetPhysicalDriveLabel(Common::shared_ptr<Core::Device> drive, PhysicalDriveLabelPieces& pieces) {
    pieces.size = "0 GB";
    pieces.interfaceName = drive->getValueFor("ATTR_NAME_INTERFACE");
    pieces.protocol = drive->getValueFor("ATTR_NAME_PROTOCOL");
    pieces.mediaType = drive->getValueFor("ATTR_NAME_MEDIA_TYPE");
    const std::string blockSize = valueOr(drive, "ATTR_NAME_BLOCK_SIZE", "512");
    const std::string nativeBlockSize = valueOr(drive, "ATTR_NAME_NATIVE_BLOCK_SIZE", "512");
    if (drive->hasAttribute("ATTR_NAME_TOTAL_KB"))
        pieces.size = VEKCOMMON::ByteToMarketingSize(_KiBToBytes(drive->getValueFor("ATTR_NAME_TOTAL_KB")));
    pieces.location = location(drive);
    pieces.bayNumber = drive->hasAttribute("ATTR_NAME_BAY") ? "STR_BAY_NUMBER|" + drive->getValueFor("ATTR_NAME_BAY")
                                                            : std::string();
    if (blockSize == "4096")
        pieces.blockFormat += " 4Kn";
    else if (blockSize == "512" && nativeBlockSize != "512")
        pieces.blockFormat += " 512e";
    pieces.shingled += shingledSuffix(drive);
    if (drive->hasAttributeAndIsTrue("ATTR_NAME_DRIVE_FEATURE_SED"))
        pieces.encryption += " SED";
    if (!pieces.location.empty())
        return "STR_PDRIVE_LABEL_WITH_LOCATION" + described(pieces) + "|[" + pieces.location + "]";
    if (drive->hasAttribute("ATTR_NAME_SERIAL_NUMBER"))
        return "STR_PDRIVE_LABEL_WITH_SN" + described(pieces) + "|" + drive->getValueFor("ATTR_NAME_SERIAL_NUMBER");
    return "STR_PDRIVE_LABEL" + described(pieces);
}

std::string _SALGetPhysicalDriveLabel(Common::shared_ptr<Core::Device> drive, std::string& location,
                                      std::string& bayNumber, std::string& size, std::string& interfaceName,
                                      std::string& protocol, std::string& mediaType, std::string& blockFormat,
                                      std::string& shingled, std::string& encryption) {
    PhysicalDriveLabelPieces pieces;
    pieces.blockFormat = blockFormat;
    pieces.shingled = shingled;
    pieces.encryption = encryption;
    const std::string label = _SALGetPhysicalDriveLabel(drive, pieces);
    location = pieces.location;
    bayNumber = pieces.bayNumber;
    size = pieces.size;
    interfaceName = pieces.interfaceName;
    protocol = pieces.protocol;
    mediaType = pieces.mediaType;
    blockFormat = pieces.blockFormat;
    shingled = pieces.shingled;
    encryption = pieces.encryption;
    return label;
}

std::string _SALGetPhysicalDriveLabel(Common::shared_ptr<Core::Device> drive) {
    PhysicalDriveLabelPieces pieces;
    return _SALGetPhysicalDriveLabel(drive, pieces);
}

std::string _SALGetPhysicalDriveLabelWithTime(Common::shared_ptr<Core::Device> drive, const std::string& pattern) {
    PhysicalDriveLabelPieces pieces;
    const std::string label = _SALGetPhysicalDriveLabel(drive, pieces);
    for (const SanitizeTime& time : sanitizeTimes) {
        if (pattern != time.pattern)
            continue;
        if (!drive->hasAttribute(time.attribute))
            return label;
        const int seconds = Conversion::toNumber<int>(drive->getValueFor(time.attribute));
        if (seconds == 0)
            return label;
        std::string text = time.key;
        if (!pieces.location.empty())
            text += "_WITH_LOCATION";
        text += described(pieces);
        if (!pieces.location.empty())
            text += "|[" + pieces.location + "]";
        return text + "|" + std::to_string(seconds / time.divisor) + "|" + std::to_string(seconds % time.divisor);
    }
    return label;
}

std::string _SALGetPhysicalDriveMappedSpareLabel(Common::shared_ptr<Core::Device> drive) {
    if (!drive->hasAttributeAndIs("ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA") ||
        !drive->hasAssociation("ASSOCIATION_ACTIVE_SPARE"))
        return std::string();
    Common::shared_ptr<Core::DeviceAssociation> spares = drive->getAssociation("ASSOCIATION_ACTIVE_SPARE");
    if (!spares || spares->beginDevice() == spares->endDevice())
        return std::string();
    Common::shared_ptr<Core::Device> spare = *spares->beginDevice();
    return _SALGetPhysicalDriveLabel(spare) + "|" + spare->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID);
}

} // namespace VEKSAL_PRIVATE
