#include "command/payload/TypeProxyFactory.h"

Common::list<Common::shared_ptr<TypeProxy> > TypeProxyFactory::m_typeProxyList;
unsigned int TypeProxyFactory::m_generation = 0;

Common::shared_ptr<TypeProxy> TypeProxyFactory::find(std::string typeName) {
    for (Common::list<Common::shared_ptr<TypeProxy> >::iterator i = m_typeProxyList.begin();
         i != m_typeProxyList.end(); ++i)
        if (*i && (*i)->typeName() == typeName)
            return *i;
    return Common::shared_ptr<TypeProxy>();
}

void TypeProxyFactory::Add(Common::shared_ptr<TypeProxy> proxy) {
    if (!proxy)
        return;
    if (find(proxy->typeName()))
        return;
    m_typeProxyList.push_back(proxy);
    ++m_generation;
}

void TypeProxyFactory::Clear() {
    m_typeProxyList.clear();
    ++m_generation;
}
