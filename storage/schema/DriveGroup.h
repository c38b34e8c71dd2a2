#ifndef VEK_STORAGE_SCHEMA_DRIVEGROUP_H
#define VEK_STORAGE_SCHEMA_DRIVEGROUP_H

// What mirror and parity groups share: a group number published as an
// attribute and the list of the group's data drive numbers. Identity is the
// group number, told apart from the other kind by the type attribute.
//
// Names supplies TYPE_VALUE, NUMBER_NAME and SEPARATOR.

#include <string>

#include "storage/schema/SchemaDevice.h"
#include "storage/schema/StorageModDeviceNames.h"

namespace Schema {

typedef Common::list<unsigned short> DriveNumberList;

template <class Derived, class Visitor, class Names>
class DriveGroup : public SchemaDevice<Derived, Visitor> {
public:
    DriveGroup(const unsigned char& number, const DriveNumberList& drives) {
        for (DriveNumberList::const_iterator i = drives.begin(); i != drives.end(); ++i)
            m_drives.push_back(*i);
        this->publishType(Names::TYPE_VALUE);
        this->publish(Names::NUMBER_NAME, std::to_string(static_cast<unsigned int>(number)));
    }
    DriveGroup(const DriveGroup&) = default;

    const DriveNumberList& groupList() const { return m_drives; }

    // The parent's text (the logical drive's), the separator and the number.
    std::string toStringImpl() const override {
        Common::shared_ptr<Core::Device> parent = this->pParent();
        const std::string owner = parent.get() ? parent->toString() : std::string();
        return owner + Names::SEPARATOR + this->getValueFor(Names::NUMBER_NAME);
    }

    bool operator==(const Core::Device& other) const override {
        return this->sameTypeAndNumber(other, Names::TYPE_VALUE, Names::NUMBER_NAME);
    }

    // A rediscovered group of the same kind brings its drive list.
    void UpdateWith(Common::shared_ptr<Core::Device> fresh) override {
        const Derived* same = this->sameKind(fresh);
        if (same == nullptr || same == this)
            return;
        m_drives.clear();
        for (DriveNumberList::const_iterator i = same->groupList().begin(); i != same->groupList().end(); ++i)
            m_drives.push_back(*i);
    }

private:
    DriveNumberList m_drives;
};

} // namespace Schema

#endif
