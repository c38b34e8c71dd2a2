#ifndef VEK_CLI_STRINGS_CLISTRINGMAPPER_H
#define VEK_CLI_STRINGS_CLISTRINGMAPPER_H

// The console's display-string mapper over the one process-wide table of
// display texts. The table is filled before main (by the construction of
// defaultStringMapper) and only read afterwards, so lookups take no lock;
// they go through a key index made beside the table when it is filled.

#include <string>

#include "cli/strings/StringMapper.h"
#include "core/Device.h"
#include "core/OperationReturn.h"
#include "foundation/SharedPtr.h"

class CLIStringMapper : public QTMCOMMON::StringMapper {
public:
    // The first construction fills the table; later ones leave it alone.
    CLIStringMapper();
    ~CLIStringMapper() override;

    // Never inserts: a key without a row comes back as itself.
    std::string LoadStr(const std::string& key) override;
    // Scanning for the next '<' resumes behind an inserted argument, so an
    // argument that holds a placeholder of its own stays as it is.
    std::string LoadParmStr(const std::string& key, const std::string& a0 = std::string(),
                            const std::string& a1 = std::string(), const std::string& a2 = std::string(),
                            const std::string& a3 = std::string(), const std::string& a4 = std::string(),
                            const std::string& a5 = std::string(), const std::string& a6 = std::string(),
                            const std::string& a7 = std::string(), const std::string& a8 = std::string(),
                            const std::string& a9 = std::string()) override;
    QTMCOMMON::StringTable::const_iterator begin(int) override;
    QTMCOMMON::StringTable::const_iterator end(int) override;

    // LoadStr of the key through defaultStringMapper; the second text is unused.
    static std::string getDisplayName(const std::string& key, const std::string& unused = std::string());

    // The display texts of the elements of every list-valued attribute of
    // that name, joined by the separator; empty when there is none.
    static std::string getDisplayNameList(const Core::OperationReturn& result, const std::string& name,
                                          std::string separator);

    // QTMCOMMON::GetDisplayValue with defaultStringMapper.
    static std::string getDisplayValue(const std::string& name, const std::string& value, const std::string& deviceType);

    // QTMCOMMON::GetControllerName with defaultStringMapper.
    static std::string ctrlName(Common::shared_ptr<Core::Device> device);

    static QTMCOMMON::StringTable sm_stringTable;
};

// The process's mapper, made during static initialisation.
extern Common::shared_ptr<QTMCOMMON::StringMapper> defaultStringMapper;

namespace VEKSCL_PRIVATE {

// Inserts every display-string row into a table that holds no row (never
// used, or set up by a lookup); a table with rows is left alone.
void fillStringTable(QTMCOMMON::StringTable& table);

} // namespace VEKSCL_PRIVATE

#endif
