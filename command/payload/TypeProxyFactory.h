#ifndef VEK_COMMAND_PAYLOAD_TYPEPROXYFACTORY_H
#define VEK_COMMAND_PAYLOAD_TYPEPROXYFACTORY_H

// The process-wide list of member formatters, found by type name.  Any
// instance works on the one static list.

#include "command/payload/TypeProxy.h"

#include "foundation/List.h"
#include "foundation/SharedPtr.h"

#include <string>

class TypeProxyFactory {
public:
    TypeProxyFactory() {}
    ~TypeProxyFactory() {}

    // The first proxy whose type name equals typeName exactly; empty when none.
    Common::shared_ptr<TypeProxy> find(std::string typeName);
    // Appends the proxy unless one of its type name is listed already (the
    // first stays in force).  An empty pointer is ignored.
    void Add(Common::shared_ptr<TypeProxy> proxy);

    // Empties the list (tests start from a known factory with it).
    static void Clear();
    // Counts the changes of the list.
    static unsigned int generation() { return m_generation; }

private:
    static Common::list<Common::shared_ptr<TypeProxy> > m_typeProxyList;
    static unsigned int m_generation;
};

#endif
