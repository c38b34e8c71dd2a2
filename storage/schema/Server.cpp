#include "storage/schema/Server.h"

namespace Schema {

Server::Server() { publishType(Interface::StorageMod::Server::ATTR_VALUE_TYPE_SERVER); }

Server::~Server() {}

std::string Server::toStringImpl() const { return "SERVER:" + m_uniqueId; }

bool Server::operator==(const Core::Device& other) const {
    const Server* same = sameKind(other);
    return same != nullptr && same->UniqueID() == m_uniqueId;
}

} // namespace Schema
