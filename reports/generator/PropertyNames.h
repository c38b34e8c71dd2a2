/*
 * Fixes the strings by which nodes and attributes of the report tree are found. The writers
 * compare them exactly, so a node built with another spelling is passed over. Changing one also
 * changes the XML, where the names themselves are written out.
 */
#ifndef VEK_REPORTS_GENERATOR_PROPERTYNAMES_H
#define VEK_REPORTS_GENERATOR_PROPERTYNAMES_H

// Element and attribute names of the report tree; the writers read them back.

namespace VEKSDL_PRIVATE {
namespace ReportElement {

constexpr const char* KDXReport = "KDXReport";
constexpr const char* SSDWearGaugeReport = "SSDWearGaugeReport";
constexpr const char* MetaProperty = "MetaProperty";
constexpr const char* MetaPropertyStructure = "MetaPropertyStructure";
constexpr const char* MetaStructure = "MetaStructure";
constexpr const char* Device = "Device";
// The summaries look for this node among a controller's children and read one message from each of
// its children.
constexpr const char* Errors = "Errors";
constexpr const char* Message = "Message";

} // namespace ReportElement

namespace ReportAttribute {

constexpr const char* Id = "id";
constexpr const char* Value = "value";
constexpr const char* Size = "size";
constexpr const char* Type = "type";
// If not empty, it marks a child of the root as a controller.
constexpr const char* MarketingName = "marketingName";
constexpr const char* DeviceType = "deviceType";
constexpr const char* IsEmbedded = "isEmbedded";
constexpr const char* Port = "port";
constexpr const char* Severity = "severity";
constexpr const char* Message = "message";
constexpr const char* MetaValue = "metaValue";
constexpr const char* StatusLevel = "statusLevel";
// Merged into the id of a MetaStructure in XML.
constexpr const char* Variation = "variation";
constexpr const char* AccessID = "accessID";
constexpr const char* BoxNumber = "boxNumber";
constexpr const char* SerialNumber = "serialNumber";
constexpr const char* DeviceNumber = "deviceNumber";
constexpr const char* SubSystemID = "subSystemID";
constexpr const char* WwnPort = "wwnPort";

// The "type" of a member value.
constexpr const char* CharArrayType = "char []";

} // namespace ReportAttribute
} // namespace VEKSDL_PRIVATE

#endif
