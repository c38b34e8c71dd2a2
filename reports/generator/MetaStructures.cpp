#include "core/DeviceFinder.h"
#include "core/ZELTMod.h"
#include "reports/presenter/CKDXPresenter.h"
#include "reports/generator/PropertyComposite.h"
#include "reports/generator/ReportGenerator.h"
#include "storage/registration/KindTypes.h"

// Decoded bits and index entries as rows of meta properties, and the
// members that hold them as structured properties.

namespace VEKSDL_PRIVATE {

namespace {

typedef CReportGenerator::Composite Composite;
typedef CReportGenerator::Descriptor Descriptor;
typedef Core::AttributeComposite::ChildList::const_iterator ChildIt;
typedef Common::pair<std::string, Core::AttributeValue> MetaPair;

// The element name of a member, looked up once.
const std::string& memberElement() {
    static const std::string element = CKDXPresenter::displayName("ATTR_NAME_MEMBER");
    return element;
}

// The element name of a decoded entry's row, looked up once.
const std::string& instanceElement() {
    static const std::string element = CKDXPresenter::displayName("ATTR_NAME_MEMBER_STRUCTURE_INSTANCE");
    return element;
}

// The texts of status values, found once.
const CKDXPresenter::AttributeTexts& statusTexts() {
    static const CKDXPresenter::AttributeTexts texts("ATTR_NAME_STATUS");
    return texts;
}

void addItem(const PropertyPtr& parent, const std::string& label, const std::string& text,
             const std::string& size = "") {
    static const std::string Id("id");
    static const std::string Size("size");
    static const std::string Type("type");
    static const std::string Value("value");
    static const std::string CharArray("char []");
    PropertyPtr item(new PropertyComposite(memberElement()));
    item->AddAttribute(Id, label);
    item->AddAttribute(Size, size.empty() ? std::to_string(text.size()) : size);
    item->AddAttribute(Type, CharArray);
    item->AddAttribute(Value, text);
    parent->AddChild(item);
}

std::string textOf(const Composite& node, const char* key) { return CReportGenerator::descriptorText(node, key); }

} // namespace

void CReportGenerator::AddMetaProperties(const Common::map<std::string, Core::AttributeValue>& attributes,
                                         PropertyPtr parent) {
    static const std::string ValueKey("ATTR_NAME_VALUE");
    static const std::string BitValueKey("ATTR_NAME_BIT_VALUE");
    std::string position;
    std::string bit;
    bool hasBit = false;
    Descriptor::const_iterator found = attributes.find(ValueKey);
    if (found != attributes.end())
        position = found->second.any().toString();
    found = attributes.find(BitValueKey);
    if (found != attributes.end()) {
        hasBit = true;
        bit = found->second.any().toString();
    }

    static const std::string MetaValueKey("ATTR_NAME_META_VALUE");
    static const std::string StatusKey("ATTR_NAME_STATUS");
    static const std::string AssociationKey("ATTR_NAME_ASSOCIATION");
    static const std::string Informational = statusTexts().value("ATTR_VALUE_STATUS_INFORMATIONAL", "");
    static const std::string Empty;
    bool statusSeen = false;
    for (Descriptor::const_iterator entry = attributes.begin(); entry != attributes.end(); ++entry) {
        if (entry->first == MetaValueKey) {
            const std::string pairName =
                entry->second.any().is<MetaPair>() ? static_cast<MetaPair>(entry->second).first : std::string();
            if (pairName != "ATTR_NAME_ASSOCIATION" && pairName != "ATTR_NAME_PARITY_GROUP") {
                addItem(parent, "Position", position);
                if (hasBit)
                    addItem(parent, "Value", bit);
            }
            addItem(parent, CKDXPresenter::zeltMetaName(entry->second),
                    CKDXPresenter::zeltMetaValue(entry->second, m_pCurrentDevice));
        } else if (entry->first == StatusKey) {
            addItem(parent, "Status", statusTexts().value(entry->second.any().toString(), Empty));
            statusSeen = true;
        } else if (entry->first == AssociationKey) {
            addItem(parent, "Position", position);
            const Descriptor key =
                entry->second.any().is<Descriptor>() ? static_cast<Descriptor>(entry->second) : Descriptor();
            const std::string name = CKDXPresenter::findAssociatedDevice(key, m_pCurrentDevice);
            if (!name.empty())
                addItem(parent, "Device", name);
        }
    }
    if (!statusSeen)
        addItem(parent, "Status", Informational, "13");
}

PropertyPtr CReportGenerator::createMetaPropertyStructure(const Composite& member) {
    const std::string name = textOf(member, "ATTR_NAME_NAME");
    const std::string value = textOf(member, "ATTR_NAME_VALUE");
    PropertyPtr node(new PropertyComposite(CKDXPresenter::displayName("ATTR_NAME_MEMBER_STRUCTURE")));
    node->AddAttribute("id", CKDXPresenter::displayValue("ATTR_NAME_NAME", name, ""));
    node->AddAttribute("size", CKDXPresenter::displayValue("ATTR_NAME_NAME", std::to_string(value.size()), ""));
    node->AddAttribute("type", "char []");
    node->AddAttribute("value", CKDXPresenter::displayValue("ATTR_NAME_VALUE", value, ""));
    return node;
}

Common::shared_ptr<Core::Device> CReportGenerator::associatedDevice(const Composite& entry) {
    const Descriptor& attributes = descriptorOf(entry);
    Descriptor::const_iterator association = attributes.find("ATTR_NAME_ASSOCIATION");
    if (association == attributes.end() || !m_root)
        return Common::shared_ptr<Core::Device>();
    const Descriptor key =
        association->second.any().is<Descriptor>() ? static_cast<Descriptor>(association->second) : Descriptor();
    Core::DeviceFinder finder(m_root);
    for (Descriptor::const_iterator k = key.begin(); k != key.end(); ++k)
        finder.AddAttribute(MetaPair(k->first, k->second));
    const Common::shared_ptr<Core::Device> found = finder.find(Core::DeviceFinder::DOWN);
    if (!found || !found->hasAttribute(Interface::ZELTMod::Device::ATTR_NAME_TYPE) ||
        found->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, Registration::Kinds::ROOT))
        return Common::shared_ptr<Core::Device>();
    return found;
}

void CReportGenerator::AddMetaStructure(const Composite& member, PropertyPtr parent) {
    PropertyPtr structure = createMetaPropertyStructure(member);
    for (ChildIt e = member->beginChild(); e != member->endChild(); ++e) {
        const std::string index = textOf(*e, "ATTR_NAME_VALUE");
        const Common::shared_ptr<Core::Device> device = associatedDevice(*e);
        const std::string name = device ? CKDXPresenter::marketingName(device) : "";
        const std::string type = device ? device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE) : "";
        for (ChildIt b = (*e)->beginChild(); b != (*e)->endChild(); ++b) {
            PropertyPtr instance(new PropertyComposite(instanceElement()));
            addItem(instance, "Index", index);
            if (type.empty())
                addItem(instance, "Device", "None", "4");
            else
                addItem(instance, "Device", name);
            AddMetaProperties(descriptorOf(*b), instance);
            structure->AddChild(instance);
        }
    }
    parent->AddChild(structure);
}

void CReportGenerator::AddMetaFlatStructure(const Composite& member, PropertyPtr parent) {
    PropertyPtr structure = createMetaPropertyStructure(member);
    for (ChildIt b = member->beginChild(); b != member->endChild(); ++b) {
        PropertyPtr instance(new PropertyComposite(instanceElement()));
        AddMetaProperties(descriptorOf(*b), instance);
        structure->AddChild(instance);
    }
    parent->AddChild(structure);
}

} // namespace VEKSDL_PRIVATE
