#ifndef VEK_TESTS_BROWSING_PARAMETERRULESFIXTURE_H
#define VEK_TESTS_BROWSING_PARAMETERRULESFIXTURE_H

// Parameter validation on the built browsing tree: devices named by short
// keys ("a" the controller, "a1" its array, "ld", "d0".."d2" its drives,
// "b", "b1"), "{key}" in texts standing for the device's id, and one line
// per answer: "<result> <state> | <messages> | <arguments>".

#include <map>
#include <string>
#include <vector>

#include "browsing/operations/SALOperationHandler.h"
#include "core/DeviceAssociation.h"
#include "tests/browsing/BrowsingTree.h"
#include "tests/browsing/OperationText.h"

namespace ParameterRulesFixture {

using BrowsingTree::DevicePtr;
using BrowsingTree::SALGlobals;
namespace SM = BrowsingTree::SM;
using VEKSAL::DetailsPtr;
using VEKSAL::NameValue;
using VEKSAL::NameValueList;

inline const char* const CONFIRMNOTE = "CONFIRMNOTE STR_CONFIRM_CONTINUE;";

// The answer of a question: the messages, the closing note, the arguments.
inline std::string asks(const std::string& messages, const std::string& args = "") {
    return "false ConfirmNeeded | " + messages + CONFIRMNOTE + " |" + args;
}

struct Case {
    const char* operation;
    const char* device;
    std::vector<NameValue> params;
    bool confirmed;
    std::string expected;
};

class Fixture : public BrowsingTree::Tree {
protected:
    void SetUp() override {
        Tree::SetUp();
        named = {{"a", a},          {"a1", a1},        {"a2", a2}, {"ld", ld}, {"d0", drives[0]},
                 {"d1", drives[1]}, {"d2", drives[2]}, {"b", b},   {"b1", b1}};
    }
    void TearDown() override {
        SALGlobals.m_operationDeviceIds.clear();
        SALGlobals.m_selectedDeviceIds.clear();
        Tree::TearDown();
    }

    // "{key}" replaced by the id of the device of that key.
    std::string expand(std::string text) {
        for (const auto& entry : named) {
            const std::string mark = "{" + entry.first + "}";
            for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
                text.replace(at, mark.size(), id(entry.second));
        }
        return text;
    }
    void set(const std::string& key, const std::string& name, const std::string& value) {
        named.at(key)->Receive(Core::Attribute(name, Core::AttributeValue(expand(value))));
    }
    void associate(const std::string& key, const char* name, const std::vector<std::string>& members) {
        Common::shared_ptr<Core::DeviceAssociation> link(new Core::DeviceAssociation(name));
        for (const std::string& member : members)
            link->receive(named.at(member));
        named.at(key)->receive(link);
    }
    // A device added below the keyed parent and registered under its key.
    void addDrive(const std::string& parent, const std::string& key) {
        DevicePtr drive = add(named.at(parent), SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "PD:X-" + key, {});
        named[key] = drive;
        manager().RegisterDevice(id(drive), drive);
    }
    // Drives <stem>0.. added below the keyed parent; their keys.
    std::vector<std::string> addDrives(const std::string& parent, const std::string& stem, int count) {
        std::vector<std::string> keys;
        for (int i = 0; i < count; ++i) {
            keys.push_back(stem + std::to_string(i));
            addDrive(parent, keys.back());
        }
        return keys;
    }
    void masterOn(const std::string& key) { ASSERT_TRUE(manager().SelectDevice(id(named.at(key)))); }

    std::string validate(const std::string& operation, const std::string& device, const std::vector<NameValue>& params,
                         bool confirmed, DetailsPtr page = DetailsPtr()) {
        SALGlobals.m_operationDeviceIds.clear();
        SALGlobals.m_operationDeviceIds.push_back(id(named.at(device)));
        VEKSAL::SALOperationHandler handler(operation);
        if (!page.get())
            page = DetailsPtr(new VEKSAL::OperationDetails(operation));
        submitted.clear();
        for (const NameValue& pair : params)
            submitted.push_back(NameValue(expand(pair.first), expand(pair.second)));
        if (confirmed)
            submitted.push_back(NameValue("Confirmed", "Yes"));
        const bool ok = handler.ValidateParameters(submitted, page);
        std::string line = (ok ? "true " : "false ") + page->resultKind + " | " + OperationText::messages(page) + " |";
        for (const NameValue& pair : handler.argumentList())
            line += " " + pair.first + "=" + pair.second + ";";
        return line;
    }
    void expectCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.operation) + (c.confirmed ? " confirmed" : "") + ": " + c.expected);
            EXPECT_EQ(validate(c.operation, c.device, c.params, c.confirmed), expand(c.expected));
        }
    }

    std::map<std::string, DevicePtr> named;
    // The submitted list as the last validation left it.
    NameValueList submitted;
};

} // namespace ParameterRulesFixture

#endif
