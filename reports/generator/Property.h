#ifndef VEK_REPORTS_GENERATOR_PROPERTY_H
#define VEK_REPORTS_GENERATOR_PROPERTY_H

// A node of the report tree: an element name, text attributes walked in
// ascending byte order of their names, and a non-owning link to the parent.
// Nodes are owned through counted pointers; a parent owns its children.

#include <string>
#include <utility>
#include <vector>

#include "foundation/List.h"
#include "foundation/Map.h"
#include "foundation/OutputStream.h"
#include "foundation/SharedPtr.h"
#include "reports/generator/DiagOutputType.h"

namespace VEKCOMMON {

// The owning pointer of report nodes: a plain (non-atomic) shared count.
template <class T>
using shared_ptr = Common::shared_ptr<T>;

} // namespace VEKCOMMON

namespace VEKSDL_PRIVATE {

class Property;

typedef VEKCOMMON::shared_ptr<Property> PropertyPtr;
typedef std::vector<PropertyPtr> PropertyList;
// A position among a node's children; its element is the child's pointer.
typedef PropertyList::const_iterator ChildPosition;
typedef bool (*PropertyPredicate)(PropertyPtr, PropertyPtr);

// A node's (name, text) pairs in ascending byte order of their names, in
// one block: nodes hold a handful each.
class AttributeMap {
public:
    typedef std::pair<std::string, std::string> value_type;
    typedef std::vector<value_type>::const_iterator const_iterator;

    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    // The entry of name, or end().
    const_iterator find(const std::string& name) const;
    // Sets the text of name; a present name keeps its place.
    void set(const std::string& name, std::string&& text);

private:
    std::vector<value_type> m_entries;
};

// The parts of a device's sections written ahead into a report spool.
enum SpooledPart { SPOOLED_LINKS, SPOOLED_HTML, SPOOLED_TEXT, SPOOLED_XML, SPOOLED_PARTS };

class Property {
public:
    explicit Property(const std::string& name);
    virtual ~Property();
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    // Writers: the whole report, and the pieces the JSON form is made of.
    virtual void getTextContent(Common::OutputStream& out, VEKSDL::EDiagOutputType type, bool flag,
                                unsigned int level) const = 0;
    virtual void getContent(Common::OutputStream& out, int kind, unsigned int level) const = 0;
    virtual void getMetaPropertyContent(Common::OutputStream& out, unsigned int level) const = 0;
    virtual void getMetaStructureContent(Common::OutputStream& out, int kind, unsigned int level,
                                         const std::string& text) const = 0;
    virtual void getDeviceContent(Common::OutputStream& out, int kind, unsigned int level) const = 0;
    virtual void getOpenListContent(Common::OutputStream& out, const std::string& text) const = 0;

    // A node that takes no children: both positions are the same empty one.
    virtual ChildPosition beginChild() const;
    virtual ChildPosition endChild() const;
    virtual void SortChildren(PropertyPredicate predicate);

    virtual bool hasParent() const;
    // The parent's owning pointer; null for a node without a parent.
    virtual PropertyPtr pParent() const;
    // The pointer that owns this node: the parent's first entry holding it
    // (null when the parent does not list it), or the report root for a node
    // without a parent.
    virtual PropertyPtr getPropertyPtr() const;

    // Hands the child to AddChildImp; on acceptance links it to this node.
    bool AddChild(PropertyPtr child);
    // Sets the value of name; a present name keeps its place.
    void AddAttribute(const std::string& name, const std::string& value);
    // The same, taking the value's text.
    void AddAttribute(const std::string& name, std::string&& value);
    // The value of name, "" when absent.
    std::string getAttribute(const std::string& name) const;
    // The same without a copy; the text lives until the attribute changes.
    const std::string& attributeText(const std::string& name) const;

    const std::string& name() const { return m_name; }
    const AttributeMap& attributes() const { return m_attributes; }
    Property* parent() const { return m_parent; }

    // Refuses: a plain property takes no children.
    virtual bool AddChildImp(PropertyPtr child);

    // A node standing for sections written ahead writes that part of them
    // and answers true; every other node answers false.
    virtual bool writeSpooled(Common::OutputStream& out, SpooledPart part) const;
    // The number of sections whose links the spooled HTML holds.
    virtual unsigned int spooledSections() const;

protected:
    std::string m_name;
    Property* m_parent;
    AttributeMap m_attributes;
};

// True when a's "id" orders before b's or equals it, bytes as unsigned values.
bool IDSorter(PropertyPtr a, PropertyPtr b);

} // namespace VEKSDL_PRIVATE

#endif
