#ifndef VEK_FOUNDATION_COMPOUNDLIST_H
#define VEK_FOUNDATION_COMPOUNDLIST_H

#include <cstddef>
#include <string>

#include "foundation/List.h"

// Joins the items of a compound attribute value: "*-*".
extern const char* const COMPOUND_ATTRIBUTE_VALUE_DELIMITER;

namespace Common {

// Texts carried in one attribute value, joined by the compound delimiter.
class CompoundList {
public:
    typedef list<std::string>::iterator iterator;
    typedef list<std::string>::const_iterator const_iterator;

    explicit CompoundList(bool allowDuplicates);
    CompoundList(const std::string& compound, bool allowDuplicates);

    // Splits the text at every delimiter and adds each item; a text that
    // ends with the delimiter adds a last, empty item.
    void GenerateCompoundListFor(const std::string& compound);

    // Appends the item unless duplicates are refused and it is present.
    void Add(const std::string& item);
    bool contains(const std::string& item) const;

    // Removes every item equal to one of other's.
    void Remove(const CompoundList& other);
    void Remove(const std::string& compound);

    // Adds other's items in order, under this list's duplicate rule.
    void Merge(const CompoundList& other);
    void Merge(const std::string& compound);

    void Clear();

    std::size_t size() const { return items.size(); }
    iterator begin() { return items.begin(); }
    iterator end() { return items.end(); }
    const_iterator begin() const { return items.begin(); }
    const_iterator end() const { return items.end(); }

    // Same size and every item of this list present in other.
    bool operator==(const CompoundList& other) const;
    bool operator!=(const CompoundList& other) const { return !(*this == other); }

    // The items joined by delimiter; an empty delimiter means "*-*".
    std::string toString(std::string delimiter = std::string()) const;

private:
    list<std::string> items;
    bool allowDuplicates;
};

} // namespace Common

#endif
