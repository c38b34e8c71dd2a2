// The create command: the first parameter chooses what is created.

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"

namespace {

const char* const kExpecting = "Expecting \"type=logicaldrive\" | \"type=ldcache\" | \"type=arrayr0\"";

} // namespace

void StorageCLI::ExecuteCreateCommand() {
    // The routines by the value of "type"; those that answer false leave the
    // controller to be re-enumerated here.
    struct Creation {
        const char* type;
        bool (StorageCLI::*create)();
    };
    static const Creation kCreations[] = {
        {"logicaldrive", &StorageCLI::createLogicalDrive},
        {"ldcache", &StorageCLI::createLDCache},
        {"bootarray", &StorageCLI::createBootArray},
        {"arrayr0", &StorageCLI::createArrayZero},
    };
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const bool typed = !parameters.empty() && parameters.front().first == "type";
    const std::string value = typed ? parameters.front().second : "";
    for (const Creation& creation : kCreations) {
        if (!typed || value != creation.type)
            continue;
        parameters.pop_front();
        if (!(this->*creation.create)()) {
            Common::shared_ptr<Core::Device> controller = CMFacade::controller(m_storUtils->m_targetList[0].first);
            controller->Reenumerate(Core::Device::ReenumeratePredicate());
        }
        return;
    }
    if (typed && value == "?")
        m_printer.print_ln(kExpecting);
    else
        CError::logError(m_printer, kExpecting, "", 1);
}

bool StorageCLI::createLogicalDrive() {
    m_storUtils->CreateLogicalDrive(false);
    return true;
}

bool StorageCLI::createBootArray() {
    m_storUtils->CreateLogicalDrive(true);
    return true;
}

bool StorageCLI::createLDCache() { return m_storUtils->CreateLDCache(); }

bool StorageCLI::createArrayZero() { return m_storUtils->CreateArrayZero(); }
