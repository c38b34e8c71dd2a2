#include "foundation/CompoundList.h"

const char* const COMPOUND_ATTRIBUTE_VALUE_DELIMITER = "*-*";

namespace Common {

CompoundList::CompoundList(bool allow) : items(), allowDuplicates(allow) {}

CompoundList::CompoundList(const std::string& compound, bool allow) : items(), allowDuplicates(allow) {
    GenerateCompoundListFor(compound);
}

void CompoundList::GenerateCompoundListFor(const std::string& compound) {
    if (compound.empty())
        return;
    const std::string delimiter(COMPOUND_ATTRIBUTE_VALUE_DELIMITER);
    const bool endsWithDelimiter = compound.size() >= delimiter.size() &&
        compound.compare(compound.size() - delimiter.size(), delimiter.size(), delimiter) == 0;
    std::string work(compound);
    if (!endsWithDelimiter)
        work += delimiter;
    std::string::size_type position = 0;
    for (;;) {
        std::string::size_type next = work.find(delimiter, position);
        if (next == std::string::npos)
            break;
        Add(work.substr(position, next - position));
        position = next + delimiter.size();
    }
    if (endsWithDelimiter)
        Add(std::string());
}

void CompoundList::Add(const std::string& item) {
    if (!allowDuplicates && contains(item))
        return;
    items.push_back(item);
}

bool CompoundList::contains(const std::string& item) const {
    for (const_iterator i = items.begin(); i != items.end(); ++i)
        if (*i == item)
            return true;
    return false;
}

void CompoundList::Remove(const CompoundList& other) {
    if (&other == this) {
        Clear();
        return;
    }
    for (const_iterator o = other.begin(); o != other.end(); ++o) {
        iterator i = items.begin();
        while (i != items.end()) {
            if (*i == *o)
                i = items.erase(i);
            else
                ++i;
        }
    }
}

void CompoundList::Remove(const std::string& compound) {
    Remove(CompoundList(compound, false));
}

void CompoundList::Merge(const CompoundList& other) {
    if (&other == this) {
        CompoundList copy(other);
        Merge(copy);
        return;
    }
    for (const_iterator o = other.begin(); o != other.end(); ++o)
        Add(*o);
}

void CompoundList::Merge(const std::string& compound) {
    Merge(CompoundList(compound, false));
}

void CompoundList::Clear() {
    items.clear();
}

bool CompoundList::operator==(const CompoundList& other) const {
    if (size() != other.size())
        return false;
    for (const_iterator i = items.begin(); i != items.end(); ++i)
        if (!other.contains(*i))
            return false;
    return true;
}

std::string CompoundList::toString(std::string delimiter) const {
    if (delimiter.empty())
        delimiter = COMPOUND_ATTRIBUTE_VALUE_DELIMITER;
    std::string text;
    for (const_iterator i = items.begin(); i != items.end(); ++i) {
        if (i != items.begin())
            text += delimiter;
        text += *i;
    }
    return text;
}

} // namespace Common
