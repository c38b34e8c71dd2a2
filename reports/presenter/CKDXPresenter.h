#ifndef VEK_REPORTS_PRESENTER_CKDXPRESENTER_H
#define VEK_REPORTS_PRESENTER_CKDXPRESENTER_H

// The report presenter: every text a reader of a report sees. Its members
// are static and only read the device tree.

#include <string>
#include <unordered_map>

#include "core/AttributeValue.h"
#include "core/Device.h"
#include "foundation/Map.h"

namespace VEKSDL_PRIVATE {

// Severities of status messages.
extern const std::string KDX_STATUS_CRITICAL;
extern const std::string KDX_STATUS_WARNING;
extern const std::string KDX_STATUS_INFORMATIONAL;

class CKDXPresenter {
public:
    // The local time as "Wednesday December 16, 2026 7:48:58AM"; "" when the
    // local time cannot be had.
    static std::string timeStamp();
    // Words split at "_", each capitalised and joined by separator.
    static std::string sentCase(const std::string& name, const std::string& separator);
    // A blank between the words of a run-together name ("RAIDLevel").
    static std::string wordBreaker(const std::string& text);
    // The name without "ATTR_NAME_".
    static std::string stripZeltNamePrefix(const std::string& name);
    // The value without "ATTR_VALUE_" and the attribute word, keeping the
    // underscore before the value word.
    static std::string stripZeltValuePrefix(const std::string& name, const std::string& value);
    // "0x12 0x34 0x56 0x78" as 16-bit words in reverse order: "0x5678 0x1234".
    static std::string crazyByteMapFixer(const std::string& text);

    // Fills both vocabularies; a second call changes nothing.
    static void InitializeStringMaps();
    static std::size_t displayNameCount();
    static std::size_t displayValueCount();
    // The report name of a model name, else the name itself.
    static std::string displayName(const std::string& name);
    // The text shown for value of attributeName; holderName is the name of
    // the composite node that carries it, or "".
    static std::string displayValue(const std::string& attributeName, const std::string& value,
                                    const std::string& holderName);
    // displayName and displayValue of one attribute name, with what they
    // look up by that name found once.
    class AttributeTexts {
    public:
        explicit AttributeTexts(const std::string& attributeName);

        const std::string& attribute() const { return m_attribute; }
        // displayName(attribute()).
        const std::string& shownName() const { return m_shownName; }
        // displayValue(attribute(), value, holderName).
        std::string value(const std::string& value, const std::string& holderName) const;

    private:
        std::string m_attribute;
        std::string m_shownName;
        bool m_isMemberName;
        // The vocabulary's texts for this name, by value.
        std::unordered_map<std::string, std::string> m_valueTexts;
    };

    // A readable meaning of a structure member's value by its name (and
    // offset, for two names); "" for members it does not know.
    static std::string guiMetaValue(const std::string& name, const std::string& value, const std::string& offset);
    // guiMetaValue of one member name, with its table rows found once.
    class MemberMeaning {
    public:
        struct Entry;
        // The meaning of a name it does not know.
        MemberMeaning() = default;
        explicit MemberMeaning(const std::string& name);
        // Whether every value at every offset means "".
        bool none() const { return m_entry == nullptr && !m_decimal; }
        // guiMetaValue(name, value, offset).
        std::string text(const std::string& value, const std::string& offset) const;

    private:
        // The name's unit rows; null when it has none.
        const Entry* m_entry = nullptr;
        bool m_decimal = false;
    };
    // A member name's displayValue("ATTR_NAME_NAME", name, holderName) and
    // its meaning, kept per name; the reference lives until the next call.
    struct MemberName {
        std::string text;
        MemberMeaning meaning;
    };
    static const MemberName& memberName(const std::string& name, const std::string& holderName);
    // The device's display name; "" for a kind without one.
    static std::string marketingName(const Common::shared_ptr<Core::Device>& device);
    // The display name of the attribute a meta value pairs; "" without a pair.
    static std::string zeltMetaName(const Core::AttributeValue& value);
    // The display text of a meta value: a (name, value) pair held in value.
    static std::string zeltMetaValue(const Core::AttributeValue& value, const Common::shared_ptr<Core::Device>& device);
    // The display name of the first device at or below the device's
    // controller carrying every pair of key; "" when none.
    static std::string findAssociatedDevice(const Common::map<std::string, Core::AttributeValue>& key,
                                            const Common::shared_ptr<Core::Device>& device);
    // Adds the device's own status messages to out: message text to
    // severity text, in text order.
    static void displayStatus(Common::shared_ptr<Core::Device> device, Common::map<std::string, std::string>& out);
};

// True for bytes outside printable ASCII (20h to 7Eh).
bool isNonASCIIChar(char c);
// Hexadecimal text ("0x" optional) as decimal; "0" when no number.
std::string __toDecimal(const std::string& hex);
// A zero-based decimal index as its one-based text.
std::string __increment(const std::string& index);
// Whether the device is an array controller or a host bus adapter.
bool __isControllerType(const Common::shared_ptr<Core::Device>& device);
// The nearest controller at or above the device, else the device itself.
Common::shared_ptr<Core::Device> __getController(const Common::shared_ptr<Core::Device>& device);

} // namespace VEKSDL_PRIVATE

#endif
