#include "core/ZELTMod.h"
#include "reports/presenter/CKDXPresenter.h"
#include "reports/generator/PropertyComposite.h"
#include "reports/generator/PropertyNames.h"
#include "reports/generator/ReportGenerator.h"

// The composite dispatcher and the generic converters: one report node per
// diagnostic composite node, with the presenter's names and values.

namespace VEKSDL_PRIVATE {

namespace {

typedef CReportGenerator::Composite Composite;
typedef CReportGenerator::Descriptor Descriptor;
typedef Core::AttributeComposite::ChildList::const_iterator ChildIt;

constexpr const char* Structure = "ATTR_NAME_STRUCTURE";
constexpr const char* Member = "ATTR_NAME_MEMBER";
constexpr const char* MemberStructure = "ATTR_NAME_MEMBER_STRUCTURE";
constexpr const char* Index = "ATTR_NAME_INDEX";
constexpr const char* BitPosition = "ATTR_NAME_BIT_POSITION";
constexpr const char* Error = "ATTR_NAME_ERROR";
constexpr const char* Name = "ATTR_NAME_NAME";
constexpr const char* Status = "ATTR_NAME_STATUS";
constexpr const char* MetaValue = "ATTR_NAME_META_VALUE";

std::string descriptorName(const Composite& node) { return CReportGenerator::descriptorText(node, Name); }

// A descriptor entry's text, read in place when the entry holds one.
const std::string& entryText(const Core::AttributeValue& value, std::string& copy) {
    const std::string* held = value.any().get<std::string>();
    if (held != nullptr)
        return *held;
    copy = value.any().toString();
    return copy;
}

// The node's name entry without a copy when it holds a text; "" when absent.
class NodeName {
public:
    explicit NodeName(const Composite& node) : m_text(&m_copy) {
        const Descriptor& descriptor = CReportGenerator::descriptorOf(node);
        const Descriptor::const_iterator found = descriptor.find(NameKey());
        if (found != descriptor.end())
            m_text = &entryText(found->second, m_copy);
    }
    NodeName(const NodeName&) = delete;
    NodeName& operator=(const NodeName&) = delete;

    const std::string& text() const { return *m_text; }

private:
    static const std::string& NameKey() {
        static const std::string key(Name);
        return key;
    }
    std::string m_copy;
    const std::string* m_text;
};

bool oneOf(const std::string& text, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (text == name)
            return true;
    return false;
}

bool anyChild(const Composite& node, bool (*test)(const Composite&)) {
    for (ChildIt c = node->beginChild(); c != node->endChild(); ++c)
        if (test(*c))
            return true;
    return false;
}

bool isBit(const Composite& node) { return node->first == BitPosition; }
bool isIndexWithBits(const Composite& node) { return node->first == Index && anyChild(node, isBit); }

} // namespace

const CReportGenerator::Descriptor& CReportGenerator::descriptorOf(const Composite& node) {
    static const Descriptor none;
    const Descriptor* held = node ? node->second.any().get<Descriptor>() : nullptr;
    return held != nullptr ? *held : none;
}

std::string CReportGenerator::descriptorText(const Composite& node, const char* key) {
    const Descriptor& descriptor = descriptorOf(node);
    if (descriptor.empty())
        return std::string();
    Descriptor::const_iterator found = descriptor.find(key);
    return found != descriptor.end() ? found->second.any().toString() : std::string();
}

Common::pair<std::string, Core::AttributeValue> CReportGenerator::extractDescriptor(const Composite& node,
                                                                                    const std::string& key) {
    const Descriptor& descriptor = descriptorOf(node);
    Descriptor::const_iterator found = descriptor.find(key);
    if (found == descriptor.end())
        return Common::pair<std::string, Core::AttributeValue>("", Core::AttributeValue(std::string()));
    return Common::pair<std::string, Core::AttributeValue>(found->first, found->second);
}

bool CReportGenerator::hasMetaFlatStructure(const Composite& node) { return anyChild(node, isBit); }

bool CReportGenerator::hasMetaStructure(const Composite& node) { return anyChild(node, isIndexWithBits); }

bool CReportGenerator::isEmptyStructure(const Composite& node) {
    return node->first == Structure && node->beginChild() != node->endChild() && (*node->beginChild())->first == Error;
}

bool CReportGenerator::isSurfaceStatusSection(const Composite& node) {
    return node->first == Structure && descriptorName(node) == "SURFACE_STATUS";
}

bool CReportGenerator::isDriveErrorLog(const Composite& node) {
    return node->first == Structure &&
           oneOf(descriptorName(node), {"PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", "SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG"});
}

bool CReportGenerator::isCollapsable(const Composite& node) {
    return node->first == MemberStructure && oneOf(descriptorName(node), {"boxInquiryData", "alarmData"});
}

PropertyPtr CReportGenerator::createProperty(const Composite& node, bool isDevice) {
    // Keys as texts, so each test compares lengths first.
    static const std::string StatusKey(Status);
    static const std::string TypeKey(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
    static const std::string MetaValueKey(MetaValue);
    static const std::string OffsetKey("ATTR_NAME_OFFSET");
    static const std::string AssociationKey("ATTR_NAME_ASSOCIATION");
    static const std::string NameKey(Name);
    static const std::string MetaValueAttribute(ReportAttribute::MetaValue);
    static const std::string ValueAttribute(ReportAttribute::Value);
    static const std::string Empty;

    PropertyPtr property(new PropertyComposite(CKDXPresenter::displayName(node->first)));
    std::string memberName;
    std::string offset;
    std::string copy;
    const Descriptor& descriptor = descriptorOf(node);
    for (Descriptor::const_iterator entry = descriptor.begin(); entry != descriptor.end(); ++entry) {
        const std::string& key = entry->first;
        if (key == MetaValueKey) {
            property->AddAttribute(MetaValueAttribute, CKDXPresenter::zeltMetaValue(entry->second, m_pCurrentDevice));
            continue;
        }
        const std::string& text = entryText(entry->second, copy);
        if (key == StatusKey) {
            property->AddAttribute(CKDXPresenter::displayName(StatusKey),
                                   CKDXPresenter::displayValue(StatusKey, text, Empty));
        } else if (isDevice && key == TypeKey) {
            property->AddAttribute("deviceType", CKDXPresenter::displayValue(key, text, Empty));
        } else if (key == OffsetKey) {
            offset = text;
        } else if (key != AssociationKey) {
            if (key == NameKey)
                memberName = text;
            property->AddAttribute(CKDXPresenter::displayName(key), CKDXPresenter::displayValue(key, text, node->first));
        }
    }
    if (!memberName.empty() && property->attributeText(MetaValueAttribute).empty()) {
        std::string meaning = CKDXPresenter::guiMetaValue(memberName, property->attributeText(ValueAttribute), offset);
        if (!meaning.empty())
            property->AddAttribute(MetaValueAttribute, std::move(meaning));
    }
    if (node->first == Error)
        property->AddAttribute(CKDXPresenter::displayName(Status), CKDXPresenter::displayValue(Status, "Critical", ""));
    return property;
}

void CReportGenerator::ProcessAttribute(const Composite& node, PropertyPtr parent) {
    if (!node)
        return;
    const std::string& kind = node->first;
    const NodeName held(node);
    const std::string& name = held.text();
    const bool hasChildren = node->beginChild() != node->endChild();
    if (kind == Structure) {
        if (hasChildren && isEmptyStructure(node))
            AddProperties(node, parent);
        else if (isDriveErrorLog(node))
            AddDriveErrorLog(node, parent);
        else if (isSurfaceStatusSection(node)) {
            if (parent->getAttribute("deviceType") == "ArrayController")
                AddProperties(node, parent);
        } else if (name != "CREATED_BY_DATA")
            AddProperties(node, parent);
    } else if (kind == Member && hasChildren) {
        if (hasMetaStructure(node))
            AddMetaStructure(node, parent);
        else if (hasMetaFlatStructure(node) ||
                 oneOf(name, {"pwPairedDrive", "wExtendedPairedDrive", "wDeviceNumber", "wPhysicalDriveEraseState",
                              "wLogicalDriveEraseState"}))
            AddMetaFlatStructure(node, parent);
        else
            AddProperties(node, parent);
    } else if (kind == Member) {
        if (oneOf(name, {"bBuffer", "bNVRAMRawHexDump"}))
            AddRISDump(node, parent);
        else
            AddProperties(node, parent);
    } else if (kind == MemberStructure) {
        if (isCollapsable(node))
            AddCollapsedStructure(node, parent);
        else if (oneOf(name, {"internalPortInfo", "externalPortInfo", "additionalInternalPortInfo",
                              "additionalExternalPortInfo"}))
            AddMemberStructureArray(node, parent);
        else
            AddProperties(node, parent);
    } else {
        AddProperties(node, parent);
    }
}

PropertyPtr CReportGenerator::AddProperties(const Composite& node, PropertyPtr parent) {
    PropertyPtr property = createProperty(node, false);
    for (ChildIt c = node->beginChild(); c != node->endChild(); ++c) {
        if ((*c)->first == Index || (*c)->first == BitPosition)
            continue;
        ChildIt next = c;
        ++next;
        // The sense code before its qualifier, although the entry stores the
        // qualifier first.
        if (next != node->endChild() && NodeName(*c).text() == "bQualifier" && NodeName(*next).text() == "bSenseCode") {
            AddProperties(*next, property);
            AddProperties(*c, property);
            c = next;
            continue;
        }
        ProcessAttribute(*c, property);
    }
    parent->AddChild(property);
    return property;
}

void CReportGenerator::AddCollapsedStructure(const Composite& node, PropertyPtr parent) {
    if (node->beginChild() == node->endChild())
        return;
    const Composite& first = *node->beginChild();
    for (ChildIt c = first->beginChild(); c != first->endChild(); ++c)
        ProcessAttribute(*c, parent);
}

} // namespace VEKSDL_PRIVATE
