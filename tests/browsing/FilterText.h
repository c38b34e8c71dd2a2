#ifndef VEK_TESTS_BROWSING_FILTERTEXT_H
#define VEK_TESTS_BROWSING_FILTERTEXT_H

// Lists, filters and pages of the browsing layer as indented text for table
// comparisons: a filter's positions are shown as the ids of the list they
// point into ("?" past its end).

#include <string>

#include "browsing/details/SALDetailPages.h"
#include "browsing/lists/SALFilter.h"

namespace FilterText {

inline std::string idsText(const Common::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids)
        text += (text.empty() ? "" : " ") + id;
    return text;
}

inline Common::vector<std::string> pair(const std::string& first, const std::string& second) {
    Common::vector<std::string> ids;
    ids.push_back(first);
    ids.push_back(second);
    return ids;
}

inline std::string filterText(const VEKSAL::Filter& filter, const Common::vector<std::string>& ids) {
    std::string text = filter.name + "\n";
    for (const VEKSAL::Filter::Entry& entry : filter.entries) {
        text += "  " + entry.first + "\n";
        for (const VEKSAL::Group& group : entry.second) {
            text += "    " + group.name + "\n";
            for (const VEKSAL::Group::Bucket& bucket : group.buckets) {
                text += "      " + bucket.first + "\n";
                for (const VEKSAL::SortList& list : bucket.second) {
                    text += "        " + list.name + ":";
                    for (unsigned int position : list.order)
                        text += " " + (position < ids.size() ? ids[position] : std::string("?"));
                    text += "\n";
                }
            }
        }
    }
    return text;
}

inline std::string pageText(const VEKSAL_PRIVATE::DetailPage& page) {
    std::string text;
    for (const VEKSAL_PRIVATE::DetailSection& section : page) {
        text += section.first + "\n";
        for (const auto& row : section.second)
            text += "  " + row.first + " = " + row.second + "\n";
    }
    return text;
}

} // namespace FilterText

#endif
