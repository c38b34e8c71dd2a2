#ifndef VEK_REPORTS_GENERATOR_PROPERTYCOMPOSITE_H
#define VEK_REPORTS_GENERATOR_PROPERTYCOMPOSITE_H

// The one kind of report node: a property with owned children, kept in the
// order they were added, and the writers of every report form.

#include "reports/generator/Property.h"

namespace VEKSDL_PRIVATE {

class PropertyComposite : public Property {
public:
    explicit PropertyComposite(const std::string& name);
    ~PropertyComposite() override;

    void getTextContent(Common::OutputStream& out, VEKSDL::EDiagOutputType type, bool flag,
                        unsigned int level) const override;
    // Writes nothing.
    void getContent(Common::OutputStream& out, int kind, unsigned int level) const override;
    void getMetaPropertyContent(Common::OutputStream& out, unsigned int level) const override;
    void getMetaStructureContent(Common::OutputStream& out, int kind, unsigned int level,
                                 const std::string& text) const override;
    void getDeviceContent(Common::OutputStream& out, int kind, unsigned int level) const override;
    void getOpenListContent(Common::OutputStream& out, const std::string& text) const override;

    ChildPosition beginChild() const override;
    ChildPosition endChild() const override;
    // Children keep their insertion order.
    void SortChildren(PropertyPredicate predicate) override;

    // Appends the child, sharing ownership; duplicates are kept.
    bool AddChildImp(PropertyPtr child) override;
    // Keeps the first `kept` children, releases the others and adds
    // replacement after them.
    void ReplaceChildrenAfter(std::size_t kept, PropertyPtr replacement);

    // The node and its subtree as XML elements indented by level.
    void getXML(Common::OutputStream& out, VEKSDL::EDiagOutputType type, bool flag, unsigned int level) const;
    // The wear-gauge script: the tree as one JSON object in a variable.
    void getSSDWearGaugeReport(Common::OutputStream& out, int kind, unsigned int level) const;

private:
    PropertyList m_children;
};

} // namespace VEKSDL_PRIVATE

#endif
