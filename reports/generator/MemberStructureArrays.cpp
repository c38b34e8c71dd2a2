#include "foundation/Conversion.h"
#include "reports/presenter/CKDXPresenter.h"
#include "reports/generator/PropertyComposite.h"
#include "reports/generator/ReportGenerator.h"

// Arrays of structures, such as the port information, as numbered elements.

namespace VEKSDL_PRIVATE {

void CReportGenerator::AddMemberStructureArray(const Composite& member, PropertyPtr parent) {
    PropertyPtr structure = createMetaPropertyStructure(member);
    for (Core::AttributeComposite::ChildList::const_iterator e = member->beginChild(); e != member->endChild(); ++e) {
        const int offset = Conversion::toNumber<int>(descriptorText(*e, "ATTR_NAME_OFFSET"));
        const int size = Conversion::toNumber<int>(descriptorText(*e, "ATTR_NAME_SIZE"));
        const std::string index = std::to_string(size > 0 ? offset / size : offset);
        PropertyPtr element = createProperty(*e, false);
        PropertyPtr number(new PropertyComposite(CKDXPresenter::displayName("ATTR_NAME_MEMBER")));
        number->AddAttribute("id", "Index");
        number->AddAttribute("size", std::to_string(index.size()));
        number->AddAttribute("type", "char []");
        number->AddAttribute("value", index);
        element->AddChild(number);
        for (Core::AttributeComposite::ChildList::const_iterator m = (*e)->beginChild(); m != (*e)->endChild(); ++m)
            if ((*m)->first != "ATTR_NAME_INDEX" && (*m)->first != "ATTR_NAME_BIT_POSITION")
                ProcessAttribute(*m, element);
        structure->AddChild(element);
    }
    parent->AddChild(structure);
}

} // namespace VEKSDL_PRIVATE
