/*
 * Supplies the shared pieces with which operation rules fill a page's message list, and one rule
 * that answers from a constant table alone. Device helpers accept null and pass emptiness on, so
 * lookups can be chained without checks between them. Number helpers clamp instead of wrapping,
 * and text helpers append limits to a message key after "|". For a move or replacement,
 * newArrayGroups picks the drive groups from the capability tree, dataDriveCount sizes the present
 * array, and wastesCapacity compares the two, resolving drive ids through the device manager in
 * SALGlobals.
 */
#include "browsing/rules/SALOperationNotes.h"

#include <cctype>
#include <limits>

#include "browsing/status/SALDeviceDetails.h"
#include "browsing/core/SALGlobals.h"
#include "core/DeviceAssociation.h"
#include "foundation/Conversion.h"

namespace VEKSAL {
namespace Notes {

namespace {

const char* const kType = "ATTR_NAME_TYPE";

// One message of a table row. Both pointers are null in the slots a row leaves out, because
// aggregate initialisation zero-fills them, and a null type is what marks a slot as unused.
struct FixedMessage {
    const char* type;
    const char* key;
};

// Operations whose messages are always the same, in order.
struct FixedNotes {
    const char* name;
    // Three is the most a row can hold; a fourth initialiser does not compile, so the bound must
    // grow along with the longest row.
    FixedMessage messages[3];
};

// The first row whose name equals the operation name wins, so a second row with the same name
// would never be reached. Within a row the messages appear in the order written, which is why a
// question comes after the warning it refers to.
const FixedNotes kFixed[] = {
    {"OPERATION_WRITE_CREATE_ARRAY_AND_RAID0", {{"NOTE", "STR_NOTE_CREATE_ARRAY_AND_RAID0"}}},
    {"OPERATION_WRITE_CLEAR_RIS", {{"CONFIRMNOTE", "STR_WARNING_CLEAR_RIS_QUESTION"}}},
    {"OPERATION_WRITE_DELETE_CACHING_ARRAY",
     {{"CONFIRMCRITICAL", "STR_WARNING_DELETE_CACHORA_ARRAY"},
      {"CONFIRMNOTE", "STR_WARNING_DELETE_CACHORA_ARRAY_QUESTION"}}},
    {"OPERATION_WRITE_SET_DRIVE_WRITE_CACHE", {{"WARNING", "STR_NOTE_DRIVE_WRITE_CACHE"}}},
    {"OPERATION_WRITE_EXTEND_LOGICAL_DRIVE",
     {{"NOTE", "STR_NOTE_ABOVE_502GB"}, {"NOTE", "STR_NOTE_LD_ALIGNMENT"}, {"NOTE", "STR_NOTE_ABOVE_2TB"}}},
    {"OPERATION_WRITE_STOP_DRIVE_ERASE", {{"CONFIRMNOTE", "STR_WARNING_ERASE_STOP_DRIVE_QUESTION"}}},
    {"OPERATION_WRITE_STOP_DRIVES_ERASE", {{"CONFIRMNOTE", "STR_WARNING_ERASE_STOP_DRIVES_QUESTION"}}},
    {"OPERATION_WRITE_ENABLE_ERASED_DRIVE",
     {{"CONFIRM", "STR_WARNING_ERASE_ENABLE_ERASED_DRIVE"},
      {"CONFIRMNOTE", "STR_WARNING_ERASE_ENABLE_ERASED_DRIVE_QUESTION"}}},
    {"OPERATION_WRITE_ENABLE_ERASED_DRIVES",
     {{"CONFIRM", "STR_WARNING_ERASE_ENABLE_ERASED_DRIVES"},
      {"CONFIRMNOTE", "STR_WARNING_ERASE_ENABLE_ERASED_DRIVES_QUESTION"}}},
    {"OPERATION_WRITE_REENABLE_LOGICAL_DRIVE",
     {{"CONFIRM", "STR_WARNING_REENABLE_LDRIVE"}, {"CONFIRMNOTE", "STR_WARNING_REENABLE_LDRIVE_QUESTION"}}},
    {"OPERATION_WRITE_CREATE_CACHING_ARRAY",
     {{"NOTE", "STR_NOTE_SELECT_DRIVES_FOR_CACHORA"}, {"NOTE", "STR_NOTE_CACHORA_ARRAY_NO_LD"},
      {"NOTE", "STR_NOTE_ENABLE_CACHORA_AFTER_CACHE_CREATION"}}},
    {"OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE",
     {{"NOTE", "STR_NOTE_CACHORA_PERFORMACE_IMPROVEMENT"}, {"NOTE", "STR_NOTE_MODIFY_SSD_CACHING_WRITEBACK"},
      {"NOTE", "STR_NOTE_MODIFY_SSD_CACHING_WRITEBACK_RAID_0"}}},
    {"OPERATION_WRITE_REMOVE_ARRAY_GAPS", {{"NOTE", "STR_WARNING_REMOVE_ARRAY_GAPS"}}},
    {"OPERATION_WRITE_ENABLE_QR_SSD_PATHORA", {{"NOTE", "STR_NOTE_DORVEX"}}},
    {"OPERATION_WRITE_SET_ENCRYPTION_LOGOUT", {{"CONFIRMNOTE", "STR_WARNING_ENCRYPTION_LOGOUT_QUESTION"}}},
    {"OPERATION_WRITE_SET_ENCRYPTION_RESCAN_KEYS", {{"NOTE", "STR_NOTE_SET_ENCRYPTION_RESCAN_KEYS"}}},
    {"OPERATION_WRITE_SET_ENCRYPTION_RECOVERY_PARAMS",
     {{"NOTE", "STR_NOTE_SET_ENCRYPTION_RECOVERY_PARAMS_QUESTION"},
      {"NOTE", "STR_NOTE_SET_ENCRYPTION_RECOVERY_PARAMS_ANSWER"}}},
    {"OPERATION_WRITE_SET_SPLIT_READCACHE",
     {{"NOTE", "STR_NOTE_READ_CACHE_MEMORY"}, {"NOTE", "STR_NOTE_REBOOT_REQUIRED"},
      {"NOTE", "STR_NOTE_SPLITCACHE_READ_LINUX"}}},
    {"OPERATION_WRITE_SET_BOOT_CONTROLLER", {{"WARNING", "STR_WARNING_SET_BOOT_CONTROLLER"}}},
    {"OPERATION_WRITE_SET_ENCRYPTION_CRYPTO_ERASE",
     {{"CONFIRMCRITICAL", "STR_WARNING_ENCRYPTION_CRYPTO_ERASE"},
      {"CONFIRMNOTE", "STR_WARNING_ENCRYPTION_CRYPTO_ERASE_QUESTION"}}},
    {"OPERATION_WRITE_SET_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT",
     {{"NOTE", "STR_NOTE_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT"}}},
    {"OPERATION_WRITE_SET_ENCRYPTION_LOCK_FIRMWARE",
     {{"NOTE", "STR_NOTE_ENCRYPTION_LOCK_FIRMWARE"}, {"CONFIRMNOTE", "STR_CONFIRM_ENCRYPTION_LOCK_FIRMWARE"}}},
    {"OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_FIRMWARE",
     {{"WARNING", "STR_NOTE_ENCRYPTION_UNLOCK_FIRMWARE"}, {"CONFIRMNOTE", "STR_CONFIRM_ENCRYPTION_UNLOCK_FIRMWARE"}}},
    {"OPERATION_WRITE_SET_ENCRYPTION_SUSPEND_BOOT_PASSWORD",
     {{"NOTE", "STR_NOTE_ENCRYPTION_SUSPENDED_BOOT_PASSWORD"},
      {"CONFIRMNOTE", "STR_CONFIRM_ENCRYPTION_SUSPENDED_BOOT_PASSWORD"}}},
    {"OPERATION_WRITE_SET_ENCRYPTION_RESUME_BOOT_PASSWORD",
     {{"CONFIRMNOTE", "STR_NOTE_ENCRYPTION_RESUME_BOOT_PASSWORD"}}},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_DISABLE_ENCRYPTION",
     {{"WARNING", "STR_NOTE_ENCRYPTION_DISABLE_ENCRYPTION_EXISTING_VOLUMES"},
      {"WARNING", "STR_NOTE_ENCRYPTION_DISABLE_ENCRYPTION_NEW_VOLUMES"},
      {"CONFIRMNOTE", "STR_CONFIRMATION_ENCRYPTION_DISABLE_ENCRYPTION"}}},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_ALLOW",
     {{"NOTE", "STR_NOTE_ENCRYPTION_MIXED_VOLS_ALLOW"}, {"CONFIRMNOTE", "STR_CONFIRMATION_ENCRYPTION_MIXED_VOLS_ALLOW"}}},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_DISALLOW",
     {{"NOTE", "STR_NOTE_ENCRYPTION_MIXED_VOLS_DISALLOW"},
      {"CONFIRMNOTE", "STR_CONFIRMATION_ENCRYPTION_MIXED_VOLS_DISALLOW"}}},
    {"OPERATION_WRITE_ALIGN_LOGICAL_DRIVES", {{"CONFIRMNOTE", "STR_WARNING_ALIGN_LOGICAL_DRIVES_1"}}},
    {"OPERATION_WRITE_ENABLE_DRAVIN", {{"CONFIRM", "STR_NOTE_ENABLE_DRAVIN"}, {"CONFIRMNOTE", "STR_CONFIRM_CONTINUE"}}},
    {"OPERATION_WRITE_ENABLE_DRAVIN_CANCEL",
     {{"CONFIRM", "STR_NOTE_ENABLE_DRAVIN_CANCEL"}, {"CONFIRMNOTE", "STR_CONFIRM_CONTINUE"}}},
    {"OPERATION_WRITE_ENABLE_RAID", {{"CONFIRM", "STR_NOTE_ENABLE_RAID"}, {"CONFIRMNOTE", "STR_CONFIRM_CONTINUE"}}},
    {"OPERATION_WRITE_ENABLE_RAID_CANCEL",
     {{"CONFIRM", "STR_NOTE_ENABLE_RAID_CANCEL"}, {"CONFIRMNOTE", "STR_CONFIRM_CONTINUE"}}},
    {"OPERATION_WRITE_ENABLE_HBA", {{"CONFIRM", "STR_NOTE_ENABLE_HBA"}, {"CONFIRMNOTE", "STR_CONFIRM_CONTINUE"}}},
    {"OPERATION_WRITE_ENABLE_HBA_CANCEL",
     {{"CONFIRM", "STR_NOTE_ENABLE_HBA_CANCEL"}, {"CONFIRMNOTE", "STR_CONFIRM_CONTINUE"}}},
    {"OPERATION_WRITE_ENABLE_HBA_RAID",
     {{"CONFIRM", "STR_NOTE_ENABLE_HBA_RAID"}, {"CONFIRMNOTE", "STR_CONFIRM_CONTINUE"}}},
    {"OPERATION_WRITE_ENABLE_HBA_RAID_CANCEL",
     {{"CONFIRM", "STR_NOTE_ENABLE_HBA_RAID_CANCEL"}, {"CONFIRMNOTE", "STR_CONFIRM_CONTINUE"}}},
    {"OPERATION_WRITE_SET_POWER_MODE",
     {{"NOTE", "STR_NOTE_SET_POWER_MODE_CHANGE_REBOOT"}, {"NOTE", "STR_NOTE_SET_POWER_MODE_CONFIG_CHANGE_REBOOT"}}},
    {"OPERATION_WRITE_SET_BOOT_VOLUME", {{"NOTE", "HELP_NOTE_OPERATION_LEGACY_BIOS_ONLY"}}},
    {"OPERATION_WRITE_SET_ENCRYPTION_ENABLE_CONTROLLER_PASSWORD_SKIP",
     {{"NOTE", "STR_NOTE_SET_ENCRYPTION_ENABLE_CONTROLLER_PASSWORD_SKIP"},
      {"CONFIRMNOTE", "STR_CONFIRM_ENCRYPTION_ENABLE_CONTROLLER_PASSWORD_SKIP"}}},
    {"OPERATION_WRITE_SET_ENCRYPTION_DISABLE_CONTROLLER_PASSWORD_SKIP",
     {{"NOTE", "STR_NOTE_SET_ENCRYPTION_DISABLE_CONTROLLER_PASSWORD_SKIP"},
      {"CONFIRMNOTE", "STR_CONFIRM_ENCRYPTION_DISABLE_CONTROLLER_PASSWORD_SKIP"}}},
    {"OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION", {{"NOTE", "STR_NOTE_SET_ENCRYPTION_VOLATILE_KEY_ACTION"}}},
    {"OPERATION_WRITE_RECOVER_CACHE_MODULE",
     {{"WARNING", "STR_WARNING_RECOVER_CACHE_MODULE"}, {"CONFIRMNOTE", "STR_WARNING_RECOVER_CACHE_MODULE_QUESTION"}}},
    {"OPERATION_WRITE_SET_BACKPLANE_DISCOVERY_PROTOCOL", {{"NOTE", "STR_NOTE_SET_BACKPLANE_DISCOVERY_PROTOCOL"}}},
    {"OPERATION_WRITE_SET_ALL_BACKPLANE_DISCOVERY_PROTOCOL",
     {{"NOTE", "STR_NOTE_SET_ALL_BACKPLANE_DISCOVERY_PROTOCOL"}}},
    {"OPERATION_WRITE_RESET_CONTROLLER", {{"CONFIRMCRITICAL", "STR_WARNING_RESET_CONTROLLER"}}},
    {"OPERATION_WRITE_SET_SANITIZE_LOCK", {{"WARNING", "STR_WARNING_SET_SANITIZE_LOCK"}}},
    {"OPERATION_WRITE_SET_LOGICAL_DRIVE_NAME", {{"NOTE", "STR_NOTE_LOGICAL_DRIVE_NAME"}}},
};

} // namespace

// Appends a message made of a single text. Rules that need several texts inside one message build
// a vector and append to the list themselves. The details pointer is dereferenced unchecked, so it
// must not be null.
void push(DetailsPtr details, const char* type, const std::string& text) {
    details->messages.push_back(OperationMessage(type, text));
}

// A null device counts as not being a controller, so the result of parentOf can be passed in
// directly.
bool isArrayController(const DevicePtr& device) {
    return device.get() && device->hasAttributeAndIs(kType, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER");
}

// Gives a null pointer both for a null device and for one without a parent, so calls can be nested
// to climb two levels.
DevicePtr parentOf(const DevicePtr& device) {
    return device.get() && device->hasParent() ? device->pParent() : DevicePtr();
}

Core::DeviceList devicesBelow(const DevicePtr& root, const char* type, const char* name, const std::string& value) {
    Core::DeviceList found;
    // Without a root there is nothing to search, and callers see the same empty list as when
    // nothing matches.
    if (!root.get())
        return found;
    Core::DeviceFinder finder(root);
    finder.AddAttribute(Core::Attribute(kType, Core::AttributeValue(std::string(type))));
    // The value matters only when a name is given; with the default null name the search goes by
    // type alone.
    if (name)
        finder.AddAttribute(Core::Attribute(name, Core::AttributeValue(value)));
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

// The presence of the multipath attribute is enough here; its value is not looked at.
void mixedPortNote(const DevicePtr& controller, DetailsPtr details) {
    if (isArrayController(controller) && controller->hasAttribute("ATTR_NAME_MULTI_PATH_SUPPORTED"))
        push(details, "NOTE", "STR_NOTE_MIXED_1P_2P_SAS_DRIVES");
}

// Skips white space, takes at most one sign, then reads digits up to the first other character. So
// " -12 KB" gives -12, while "+-5" and "abc" give 0 because no digit follows directly.
long long wideNumber(const std::string& text) {
    std::string::size_type i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Digits are gathered as an unsigned magnitude, and the negative range reaches one further
    // than the positive, so the bound depends on the sign.
    const unsigned long long limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    unsigned long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const unsigned long long digit = static_cast<unsigned long long>(text[i] - '0');
        // The test comes before the multiplication so that the product can never overflow. For a
        // positive number with value 922337203685477580, digit 7 gives (limit - 7) / 10 =
        // 922337203685477580, which is not exceeded, and the result is exactly the limit. Digit 8
        // gives 922337203685477579, which is exceeded, so the value clamps. Once clamped, it stays
        // at the limit for all further digits.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    if (!negative)
        return static_cast<long long>(value);
    // The magnitude of the smallest long long does not fit the signed type, so it cannot be
    // reached by casting and negating and is returned directly.
    return value == limit ? std::numeric_limits<long long>::min() : -static_cast<long long>(value);
}

// Parses in the wide type first and then narrows, so that "3000000000" becomes 2147483647 instead
// of wrapping to a negative number.
int number(const std::string& text) {
    const long long wide = wideNumber(text);
    if (wide > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (wide < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(wide);
}

// The key has to bring its own trailing "|": "KEY|" with "8" and "16" gives "KEY|8|16". The limits
// are pasted as text and never parsed.
std::string limitsText(const std::string& key, const std::string& minimum, const std::string& maximum) {
    return key + minimum + "|" + maximum;
}

std::string limitsText(const std::string& key, const OperationControl* control) {
    // A missing control still yields the separator between the two limits, so the text keeps the
    // same number of fields.
    if (!control)
        return limitsText(key, std::string(), std::string());
    return limitsText(key, control->GetAtrributeValue("MINIMUM_VALUE"), control->GetAtrributeValue("MAXIMUM_VALUE"));
}

// Builds one message of several texts, not several messages. The limits sentence comes first, and
// the four rules must stay between the begin and end list markers, since the texts are kept in
// this order.
OperationMessage passwordRulesNote(const OperationControl* control) {
    Common::vector<std::string> texts;
    texts.push_back(limitsText("STR_NOTE_SET_ENCRYPTION_PASSWORD_1|", control));
    for (const char* text : {"HTML_BEGIN_UL", "STR_NOTE_SET_ENCRYPTION_PASSWORD_2", "STR_NOTE_SET_ENCRYPTION_PASSWORD_3",
                             "STR_NOTE_SET_ENCRYPTION_PASSWORD_4", "STR_NOTE_SET_ENCRYPTION_PASSWORD_5", "HTML_END_UL"})
        texts.push_back(text);
    return OperationMessage("NOTE", texts);
}

void keyNameNotes(DetailsPtr details, const std::string& minimum, const std::string& maximum) {
    push(details, "NOTE", limitsText("STR_NOTE_SET_ENCRYPTION_KEK|", minimum, maximum));
    push(details, "NOTE", "STR_NOTE_SET_ENCRYPTION_KEK_RECORD");
}

// A null device gives an empty string, so the result can be appended to a key without a check.
std::string labelText(const DevicePtr& device, const char* name) {
    return device.get() ? VEKSAL_PRIVATE::_EscapedText(device->getValueFor(name)) : std::string();
}

// Walks capability, first argument, matching option, then that option's first child, which holds
// the groups. Each level is tested for children before its first child is dereferenced.
CapabilityPtr newArrayGroups(const CapabilityPtr& capability, const char* value) {
    if (!capability.get() || capability->beginChild() == capability->endChild())
        return CapabilityPtr();
    const CapabilityPtr argument = *capability->beginChild();
    // The argument names the attribute under which its options store their value, so the name has
    // to be read before the options can be compared.
    const std::string name = SALOperationHandler::GetCapAttributeValue(argument, "ATTR_NAME_ATTRIBUTE_NAME");
    // The search ends at the first matching option, even when that option has no child and the
    // result is therefore empty.
    for (Core::Capability::ChildIterator option = argument->beginChild(); option != argument->endChild(); ++option)
        if ((*option)->hasAttributeAndIs(name, value))
            return (*option)->beginChild() == (*option)->endChild() ? CapabilityPtr() : *(*option)->beginChild();
    return CapabilityPtr();
}

// A null array, a missing association and an empty one all give 0, a count for which
// wastesCapacity answers false.
unsigned int dataDriveCount(const DevicePtr& array) {
    if (!array.get() || !array->hasAssociation("ASSOCIATION_DATA_DRIVE"))
        return 0;
    Common::shared_ptr<Core::DeviceAssociation> drives = array->getAssociation("ASSOCIATION_DATA_DRIVE");
    return drives.get() ? static_cast<unsigned int>(drives->size()) : 0;
}

// Looks for one group that meets three conditions: more candidates than data drives, at least two
// sizes, and one size that alone could fill the array. With 3 data drives, sizes 1000, 1000, 1000
// and 2000 qualify, since 4 > 3 and 1000 occurs 3 times. Sizes 1000, 1000, 2000 and 2000 do not,
// as neither occurs 3 times.
bool wastesCapacity(unsigned int dataDrives, const CapabilityPtr& groups) {
    // With a count of 0 or 1 the final comparison would hold for every size, so such arrays are
    // ruled out first.
    if (!groups.get() || dataDrives < 2)
        return false;
    for (Core::Capability::ChildIterator group = groups->beginChild(); group != groups->endChild(); ++group) {
        if ((*group)->beginChild() == (*group)->endChild())
            continue;
        const CapabilityPtr candidates = *(*group)->beginChild();
        // With no more candidates than needed there is no choice between drives, so the group
        // cannot qualify.
        if (candidates->size() <= dataDrives)
            continue;
        // Pairs of size in KB and number of drives of that size, kept in order of first appearance
        // and searched linearly.
        Common::vector<Common::pair<unsigned long long, unsigned int> > tally;
        for (Core::Capability::ChildIterator drive = candidates->beginChild(); drive != candidates->endChild(); ++drive) {
            const std::string id = SALOperationHandler::GetCapAttributeValue(*drive, "ATTR_NAME_UNIQUE_ID");
            const DevicePtr device = VEKSAL_PRIVATE::SALGlobals.m_deviceManager.GetDevicePtr(id);
            // A drive the device manager does not know gets size 0, so all unknown drives are
            // tallied together under that size.
            const unsigned long long size =
                device.get() ? Conversion::toNumber<unsigned long long>(device->getValueFor("ATTR_NAME_TOTAL_KB")) : 0;
            bool counted = false;
            for (Common::pair<unsigned long long, unsigned int>& entry : tally)
                if (entry.first == size) {
                    // The loop variable is a reference, which is what makes this increment reach
                    // the tally itself.
                    ++entry.second;
                    counted = true;
                    break;
                }
            if (!counted)
                tally.push_back(Common::pair<unsigned long long, unsigned int>(size, 1));
        }
        // Drives of a single size offer nothing to mix, so however many there are, the group is
        // passed over.
        if (tally.size() < 2)
            continue;
        for (const Common::pair<unsigned long long, unsigned int>& entry : tally)
            if (entry.second >= dataDrives)
                return true;
    }
    return false;
}

// The capability parameter is unnamed because the table needs nothing from it; it is there to
// match the signature the rules share. An operation without a row adds no message.
void fixedNotes(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    for (const FixedNotes& row : kFixed) {
        if (handler.operationName() != row.name)
            continue;
        // Unused slots must be skipped, because building a std::string from their null key would
        // be undefined behaviour.
        for (const FixedMessage& message : row.messages)
            if (message.type)
                push(details, message.type, message.key);
        return;
    }
}

} // namespace Notes
} // namespace VEKSAL
