// A remote server's reply body: the flat-object reader, the reply checks and
// the terminal filter over every value, as the client reads a reply.

#include <cstddef>
#include <cstdint>
#include <string>

#include "cli/console/RemoteServer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    VEKCLI::ReplyMap reply;
    if (!VEKCLI::ParseJSON(text, reply))
        return 0;
    VEKCLI::IsWellFormedReply(reply);
    for (const auto& item : reply)
        VEKCLI::TerminalSafeText(item.second);
    return 0;
}
