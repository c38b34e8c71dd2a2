/*
 * Turns a tree of diagnostic composite nodes into a tree of report properties. ProcessAttribute
 * picks a converter by the node's kind, name and children; the generic one, AddProperties, makes a
 * property with createProperty and passes the children back to ProcessAttribute, so the two
 * recurse down the tree together. createProperty turns the node's descriptor entries into
 * attributes with the presenter's names and texts. What it needs to know of each key comes from a
 * cache that every thread has for itself, so conversions on several threads share no cache state.
 */
#include <memory>
#include <unordered_map>
#include <vector>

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

// The first six are compared with a node's kind, which is its first; the last three are keys of
// descriptor entries.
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
    // The result points either into value or into copy, so both must outlive it, and a further
    // call with the same copy may overwrite it.
    const std::string* held = value.any().get<std::string>();
    if (held != nullptr)
        return *held;
    copy = value.any().toString();
    return copy;
}

// The node's name entry without a copy when it holds a text; "" when absent.
class NodeName {
public:
    // Starts out on the empty own copy, which serves as the "" of a node without a name. A name
    // found as text is only pointed to, so the node has to outlive this object.
    explicit NodeName(const Composite& node) : m_text(&m_copy) {
        const Descriptor& descriptor = CReportGenerator::descriptorOf(node);
        const Descriptor::const_iterator found = descriptor.find(NameKey());
        if (found != descriptor.end())
            m_text = &entryText(found->second, m_copy);
    }
    // A copied object's m_text could still point into the m_copy of the first one, hence no
    // copies.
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

const std::string& ErrorKey() {
    static const std::string key(Error);
    return key;
}

const std::string& StatusKey() {
    static const std::string key(Status);
    return key;
}

// What createProperty does with a descriptor entry, by its key.
enum EntryRole { ENTRY_META_VALUE, ENTRY_STATUS, ENTRY_TYPE, ENTRY_OFFSET, ENTRY_ASSOCIATION, ENTRY_NAME, ENTRY_OTHER };

// Compares with the rows one by one, which happens once for each kept key, as KeyFacts stores the
// answer. A key without a row becomes a plain attribute.
EntryRole roleOf(const std::string& key) {
    static const struct {
        const char* key;
        EntryRole role;
    } Roles[] = {
        {MetaValue, ENTRY_META_VALUE},
        {Status, ENTRY_STATUS},
        {Interface::ZELTMod::Device::ATTR_NAME_TYPE, ENTRY_TYPE},
        {"ATTR_NAME_OFFSET", ENTRY_OFFSET},
        {"ATTR_NAME_ASSOCIATION", ENTRY_ASSOCIATION},
        {Name, ENTRY_NAME},
    };
    for (const auto& row : Roles)
        if (key == row.key)
            return row.role;
    return ENTRY_OTHER;
}

// A key's role and presenter texts, found once per key.
struct KeyFacts {
    // The members are set in the order of their declaration, so texts has to stay declared before
    // showsMetaValue, which reads it.
    explicit KeyFacts(const std::string& key)
        : texts(key), role(roleOf(key)), showsMetaValue(texts.shownName() == ReportAttribute::MetaValue) {}
    CKDXPresenter::AttributeTexts texts;
    EntryRole role;
    // Whether the key's shown name is the meta value attribute.
    bool showsMetaValue;
};

// Model names share their head: the tail and the length tell them apart.
struct KeyTailHash {
    // "ATTR_NAME_STATUS" is hashed from its length 16 and its last eight characters, "E_STATUS".
    // Keys with equal length and tail only share a bucket; the table still compares them whole.
    std::size_t operator()(const std::string& key) const {
        std::size_t hash = key.size();
        for (std::size_t i = key.size() > 8 ? key.size() - 8 : 0; i < key.size(); ++i)
            hash = hash * 131 + static_cast<unsigned char>(key[i]);
        return hash;
    }
};

// Bound of the keys kept; the facts of others are made per call and live
// until the next call.
constexpr std::size_t kKeptKeys = 4096;

// The facts of every key met, and of the key last met at each place: the
// descriptors of members repeat their keys in the same order.
struct KeyCache {
    typedef std::unordered_map<std::string, KeyFacts, KeyTailHash> KeyTable;
    KeyTable known;
    // Points into known. That holds because a growing unordered_map leaves its elements where they
    // are and no key is ever removed.
    std::vector<const KeyFacts*> lastAt;
    std::unique_ptr<KeyFacts> unkept;
};

KeyCache& keyCache() {
    // One cache per thread needs no lock, but the references it gives out belong to that thread
    // and end with it.
    thread_local KeyCache cache;
    return cache;
}

// The facts of key; place numbers the key's position for the cache.
const KeyFacts& keyFacts(KeyCache& cache, const std::string& key, std::size_t place) {
    if (place < cache.lastAt.size()) {
        // The key is compared in full, so a place last used by another kind of node costs only a
        // table lookup and cannot give wrong facts.
        const KeyFacts* last = cache.lastAt[place];
        if (last != nullptr && last->texts.attribute() == key)
            return *last;
    } else {
        // Makes the place exist before the assignments below write to it; new places hold null
        // until then.
        cache.lastAt.resize(place + 1, nullptr);
    }
    const KeyCache::KeyTable::const_iterator found = cache.known.find(key);
    if (found != cache.known.end()) {
        cache.lastAt[place] = &found->second;
        return found->second;
    }
    if (cache.known.size() < kKeptKeys) {
        const KeyFacts& made = cache.known.emplace(key, KeyFacts(key)).first->second;
        cache.lastAt[place] = &made;
        return made;
    }
    // Facts that are not kept must not be remembered by place, since the next such key replaces
    // them and the pointer would dangle.
    cache.lastAt[place] = nullptr;
    cache.unkept.reset(new KeyFacts(key));
    return *cache.unkept;
}

// Names as texts, so each test compares lengths first.
template <std::size_t N>
bool oneOf(const std::string& text, const std::string (&names)[N]) {
    for (const std::string& name : names)
        if (text == name)
            return true;
    return false;
}

// Looks at direct children only, and the node must not be null.
bool anyChild(const Composite& node, bool (*test)(const Composite&)) {
    for (ChildIt c = node->beginChild(); c != node->endChild(); ++c)
        if (test(*c))
            return true;
    return false;
}

bool isBit(const Composite& node) { return node->first == BitPosition; }
// The bits lie one level deeper here, below an index child. This tells hasMetaStructure from
// hasMetaFlatStructure, where they are direct children.
bool isIndexWithBits(const Composite& node) { return node->first == Index && anyChild(node, isBit); }

} // namespace

// A null node or one whose value is not a descriptor gives a shared empty descriptor, so callers
// can search the result without a test. Otherwise the reference lives as long as the node's value.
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

// An absent key gives a pair with an empty first, which tells it from an entry that is present
// with an empty text.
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

// Empty means that the first child is an error, not that there are no children; a structure
// without any gives false.
bool CReportGenerator::isEmptyStructure(const Composite& node) {
    return node->first == Structure && node->beginChild() != node->endChild() && (*node->beginChild())->first == Error;
}

bool CReportGenerator::isSurfaceStatusSection(const Composite& node) {
    return node->first == Structure && descriptorName(node) == "SURFACE_STATUS";
}

bool CReportGenerator::isDriveErrorLog(const Composite& node) {
    static const std::string ErrorLogs[] = {"PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG",
                                            "SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG"};
    return node->first == Structure &&
           oneOf(descriptorName(node), ErrorLogs);
}

bool CReportGenerator::isCollapsable(const Composite& node) {
    static const std::string Collapsed[] = {"boxInquiryData", "alarmData"};
    return node->first == MemberStructure && oneOf(descriptorName(node), Collapsed);
}

PropertyPtr CReportGenerator::createProperty(const Composite& node, bool isDevice) {
    static const std::string MetaValueAttribute(ReportAttribute::MetaValue);
    static const std::string ValueAttribute(ReportAttribute::Value);
    static const std::string Empty;

    KeyCache& cache = keyCache();
    // Place 0 is the node's own name; its entries follow.
    PropertyPtr property(new PropertyComposite(keyFacts(cache, node->first, 0).texts.shownName()));
    // The meaning and the offset are only collected in the loop. They are used after it, since the
    // value or offset entry may come after the name entry.
    CKDXPresenter::MemberMeaning meaning;
    std::string offset;
    std::string copy;
    // Whether an entry set the meta value attribute; unset it reads "".
    bool metaValueSet = false;
    const Descriptor& descriptor = descriptorOf(node);
    std::size_t place = 1;
    for (Descriptor::const_iterator entry = descriptor.begin(); entry != descriptor.end(); ++entry, ++place) {
        const KeyFacts& facts = keyFacts(cache, entry->first, place);
        if (facts.role == ENTRY_META_VALUE) {
            property->AddAttribute(MetaValueAttribute, CKDXPresenter::zeltMetaValue(entry->second, m_pCurrentDevice));
            metaValueSet = true;
            continue;
        }
        // A key of another role can also be shown under the meta value's name, and it then counts
        // as having set it.
        metaValueSet = metaValueSet || facts.showsMetaValue;
        const std::string& text = entryText(entry->second, copy);
        switch (facts.role) {
        case ENTRY_STATUS:
            property->AddAttribute(facts.texts.shownName(), facts.texts.value(text, Empty));
            break;
        case ENTRY_OFFSET:
            offset = text;
            break;
        case ENTRY_ASSOCIATION:
            break;
        case ENTRY_TYPE:
            if (isDevice) {
                // ProcessAttribute later reads this attribute from the parent to decide whether a
                // surface status section is shown.
                property->AddAttribute("deviceType", facts.texts.value(text, Empty));
                break;
            }
            property->AddAttribute(facts.texts.shownName(), facts.texts.value(text, node->first));
            break;
        case ENTRY_NAME: {
            const CKDXPresenter::MemberName& member = CKDXPresenter::memberName(text, node->first);
            meaning = member.meaning;
            property->AddAttribute(facts.texts.shownName(), member.text);
            break;
        }
        default:
            property->AddAttribute(facts.texts.shownName(), facts.texts.value(text, node->first));
            break;
        }
    }
    // A meta value from the descriptor wins. The member's own meaning fills in only where that is
    // missing or empty, and is made from the value as shown and the offset.
    if (!meaning.none() && (!metaValueSet || property->attributeText(MetaValueAttribute).empty())) {
        std::string shown = meaning.text(property->attributeText(ValueAttribute), offset);
        if (!shown.empty())
            property->AddAttribute(MetaValueAttribute, std::move(shown));
    }
    if (node->first == ErrorKey()) {
        // Error nodes get a status of their own. This lookup reuses place 0, so the next node's
        // first lookup may have to go through the table.
        const KeyFacts& status = keyFacts(cache, StatusKey(), 0);
        property->AddAttribute(status.texts.shownName(), status.texts.value("Critical", Empty));
    }
    return property;
}

void CReportGenerator::ProcessAttribute(const Composite& node, PropertyPtr parent) {
    if (!node)
        return;
    // Keeps the name alive for the whole call below, which takes it by reference.
    const NodeName held(node);
    ProcessAttribute(node, held.text(), parent);
}

// Takes the name from the caller, so AddProperties, which has already read it for its own test,
// does not look it up twice.
void CReportGenerator::ProcessAttribute(const Composite& node, const std::string& name, const PropertyPtr& parent) {
    static const std::string FlatMembers[] = {"pwPairedDrive", "wExtendedPairedDrive", "wDeviceNumber",
                                              "wPhysicalDriveEraseState", "wLogicalDriveEraseState"};
    static const std::string RawDumps[] = {"bBuffer", "bNVRAMRawHexDump"};
    static const std::string PortInfoArrays[] = {"internalPortInfo", "externalPortInfo", "additionalInternalPortInfo",
                                                 "additionalExternalPortInfo"};
    static const std::string ErrorLogs[] = {"PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG",
                                            "SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG"};
    static const std::string Collapsed[] = {"boxInquiryData", "alarmData"};
    static const std::string SurfaceStatus("SURFACE_STATUS");
    static const std::string CreatedBy("CREATED_BY_DATA");
    if (!node)
        return;
    const std::string& kind = node->first;
    const bool hasChildren = node->beginChild() != node->endChild();
    if (kind == Structure) {
        // Comes before the tests by name, so a drive error log whose first child is an error is
        // shown with that error instead of going to AddDriveErrorLog. CREATED_BY_DATA is likewise
        // shown only in this case.
        if (hasChildren && isEmptyStructure(node))
            AddProperties(node, parent);
        else if (oneOf(name, ErrorLogs))
            AddDriveErrorLog(node, parent);
        else if (name == SurfaceStatus) {
            // Under any other parent the section is left out of the report.
            if (parent->attributeText("deviceType") == "ArrayController")
                AddProperties(node, parent);
        } else if (name != CreatedBy)
            AddProperties(node, parent);
    } else if (kind == Member && hasChildren) {
        // Index children with bits are tested first, so a member that has both these and direct
        // bits is treated as indexed. The names in FlatMembers take the flat form even without
        // bits.
        if (hasMetaStructure(node))
            AddMetaStructure(node, parent);
        else if (hasMetaFlatStructure(node) || oneOf(name, FlatMembers))
            AddMetaFlatStructure(node, parent);
        else
            AddProperties(node, parent);
    } else if (kind == Member) {
        // Only members without children get here; a bBuffer with children is handled by the branch
        // above.
        if (oneOf(name, RawDumps))
            AddRISDump(node, parent);
        else
            AddProperties(node, parent);
    } else if (kind == MemberStructure) {
        if (oneOf(name, Collapsed))
            AddCollapsedStructure(node, parent);
        else if (oneOf(name, PortInfoArrays))
            AddMemberStructureArray(node, parent);
        else
            AddProperties(node, parent);
    } else {
        AddProperties(node, parent);
    }
}

PropertyPtr CReportGenerator::AddProperties(const Composite& node, PropertyPtr parent) {
    static const std::string Qualifier("bQualifier");
    static const std::string SenseCode("bSenseCode");
    PropertyPtr property = createProperty(node, false);
    for (ChildIt c = node->beginChild(); c != node->endChild(); ++c) {
        // Index and bit nodes get no property of their own here. Members whose bits matter have
        // gone to the meta converters before this point.
        if ((*c)->first == Index || (*c)->first == BitPosition)
            continue;
        const NodeName name(*c);
        ChildIt next = c;
        ++next;
        // The sense code before its qualifier, although the entry stores the
        // qualifier first.
        if (next != node->endChild() && name.text() == Qualifier && NodeName(*next).text() == SenseCode) {
            // Children bQualifier, bSenseCode, X are thus reported as bSenseCode, bQualifier, X.
            // Setting c to next makes the loop go on behind the pair, so neither appears twice.
            AddProperties(*next, property);
            AddProperties(*c, property);
            c = next;
            continue;
        }
        ProcessAttribute(*c, name.text(), property);
    }
    // The property joins its parent only when its own children are complete, and is returned so
    // that a caller can still add to it.
    parent->AddChild(property);
    return property;
}

// Leaves out both the structure and its first child: the members of that child go straight under
// parent. Further children are not reported, and a structure without children adds nothing.
void CReportGenerator::AddCollapsedStructure(const Composite& node, PropertyPtr parent) {
    if (node->beginChild() == node->endChild())
        return;
    const Composite& first = *node->beginChild();
    for (ChildIt c = first->beginChild(); c != first->endChild(); ++c)
        ProcessAttribute(*c, parent);
}

} // namespace VEKSDL_PRIVATE
