#include "cli/language/CLIHelpers.h"

#include "cli/console/CFormatter.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/console/CommandLibrary.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "storage/schema/StorageModNames.h"

namespace CLI_HELPERS {

namespace {

const char* const kControllerTypes[] = {Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                                        "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER"};
const char* const kSpareDrives = "ASSOCIATION_SPARE_DRIVE";
const char* const kDataDrives = "ASSOCIATION_DATA_DRIVE";
const char* const kDriveFeatureSed = "ATTR_NAME_DRIVE_FEATURE_SED";

// Asks the console through the worker's hand-over; true when it continued.
bool ask(VEKSCL::SCLCommandResult request, std::string& text, Common::OutputStream* out) {
    VEKSCL::SCLCommandAbortReason reason = VEKSCL::AROther;
    return VEKSCL_PRIVATE::gCommandExecutor.Interrupt(request, text, out, reason);
}

bool hasSedIn(const Common::shared_ptr<Core::Device>& array, const char* association) {
    if (!array->hasAssociation(association))
        return false;
    Common::shared_ptr<Core::DeviceAssociation> drives = array->getAssociation(association);
    for (Core::DeviceList::iterator d = drives->beginDevice(); d != drives->endDevice(); ++d)
        if ((*d)->hasAttributeAndIsTrue(kDriveFeatureSed))
            return true;
    return false;
}

} // namespace

std::vector<std::string> cli_split(const std::string& text, bool keepQuotes, char separator) {
    std::vector<std::string> words;
    std::string word;
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            if (keepQuotes)
                word += c;
            std::string::size_type close = text.find('"', i + 1);
            const std::string::size_type stop = close == std::string::npos ? text.size() : close;
            word += text.substr(i + 1, stop - i - 1);
            if (close != std::string::npos && keepQuotes)
                word += '"';
            i = stop;
        } else if (c == separator) {
            if (i + 1 < text.size() && text[i + 1] == separator)
                continue;
            words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

std::string popValue(ParameterList& parameters, const std::string& name, const std::string& defaultValue) {
    for (ParameterList::iterator p = parameters.begin(); p != parameters.end(); ++p)
        if (p->first == name) {
            const std::string value = p->second;
            parameters.erase(p);
            return value;
        }
    return defaultValue;
}

bool popUnsettable(ParameterList& parameters, const std::string& name) {
    for (ParameterList::iterator p = parameters.begin(); p != parameters.end(); ++p)
        if (p->first == name && p->second.empty()) {
            parameters.erase(p);
            return true;
        }
    return false;
}

bool userResponse(const std::string& question, bool, bool yesNo, std::string& answer) {
    CFormatter formatter;
    if (yesNo) {
        std::string text = formatter.format(question, "Warning: ", 79);
        return ask(VEKSCL::CRConfirm, text, nullptr);
    }
    std::string text = formatter.format(question, "", 79) + "\n" +
                       defaultStringMapper->LoadStr("ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER") + ": ";
    if (ask(VEKSCL::CRTextInput, text, nullptr))
        answer = text;
    return false;
}

std::string getUserPassword(std::string& prompt) {
    std::string text = prompt;
    return ask(VEKSCL::CRPasswordInput, text, nullptr) ? text : std::string();
}

Common::shared_ptr<Core::Device> arrayControllerFinder(Common::shared_ptr<Core::Device> device) {
    for (const char* type : kControllerTypes) {
        Core::DeviceFinder finder(device);
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                                            Core::AttributeValue(type)));
        Common::shared_ptr<Core::Device> found = finder.find(Core::DeviceFinder::UP);
        if (found.get())
            return found;
    }
    return Common::shared_ptr<Core::Device>();
}

bool hasSEDSelectedAsSpareDriveIn(Common::shared_ptr<Core::Device> array) { return hasSedIn(array, kSpareDrives); }

bool hasSEDSelectedAsDataDriveIn(Common::shared_ptr<Core::Device> array) { return hasSedIn(array, kDataDrives); }

bool isSEDSelectedIn(Common::shared_ptr<Core::Device> array) {
    return hasSEDSelectedAsDataDriveIn(array) || hasSEDSelectedAsSpareDriveIn(array);
}

std::string addQuotes(const std::string& word) {
    const std::string::size_type equals = word.find('=');
    if (equals == std::string::npos)
        return word;
    const std::string key = word.substr(0, equals);
    if (key != "logicaldrivelabel" && key != "ldl")
        return word;
    return key + "=\"" + word.substr(equals + 1) + "\"";
}

std::string flatten(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words)
        text += "XXX" + word + "XXX\n";
    return text;
}

} // namespace CLI_HELPERS
