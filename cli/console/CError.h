#ifndef VEK_CLI_CONSOLE_CERROR_H
#define VEK_CLI_CONSOLE_CERROR_H

// The console's error reporter and the running command's error state: the
// error code that becomes the command's return code, and exit-on-error.

#include <string>

#include "cli/console/CLIPrinter.h"
#include "core/Device.h"

class CError {
public:
    static int errorCode();
    static void setErrorCode(int code);
    // An empty line, "Error: " and the message wrapped at 79 columns, then
    // the text after or another empty line; sets the code. In both, a typed
    // span shows a secret piece of the running command masked; the rest
    // shows as written.
    static void logError(CLIPrinter printer, const std::string& message, const std::string& textAfter, int code);
    // Marks text the user typed (a word, a key, a value) where a message
    // quotes it back; only logError's message and text after may hold it.
    static std::string typed(const std::string& text);
    // The reason key the device records for the operation; "" when none.
    static std::string UnavailableReasonFor(Common::shared_ptr<Core::Device> device, const std::string& operation);
    static void logOperationError(CLIPrinter printer, Common::shared_ptr<Core::Device> device,
                                  const std::string& operation);

    static int m_nErrorCode;
    static bool m_shouldExitOnError;
    static bool m_errorEncountered;
};

#endif
