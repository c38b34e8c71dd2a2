#ifndef VEK_TESTS_BROWSING_TESTKINDOPERATIONS_H
#define VEK_TESTS_BROWSING_TESTKINDOPERATIONS_H

// Stand-in operations registered on the test kind for one test and taken out
// again at its end. Fixtures register stand-ins of the same names; a device
// finds the first of a name in the kind's list, so one left behind would
// answer for the next fixture's.

#include <vector>

#include "tests/storage/schema/SchemaTestKinds.h"

class TestKindOperations {
public:
    TestKindOperations() = default;
    TestKindOperations(const TestKindOperations&) = delete;
    TestKindOperations& operator=(const TestKindOperations&) = delete;
    ~TestKindOperations() { removeAll(); }

    void add(Core::DeviceOperation* operation) {
        const Common::shared_ptr<Core::DeviceOperation> held(operation);
        list().push_back(held);
        m_added.push_back(held);
    }
    void removeAll() {
        Core::OperationList& operations = list();
        for (const Common::shared_ptr<Core::DeviceOperation>& added : m_added)
            for (Core::OperationList::iterator i = operations.begin(); i != operations.end(); ++i)
                if (i->get() == added.get()) {
                    operations.erase(i);
                    break;
                }
        m_added.clear();
    }

private:
    static Core::OperationList& list() { return DeviceOperationRegistry<TestKinds::Plain>::sm_operations; }
    std::vector<Common::shared_ptr<Core::DeviceOperation> > m_added;
};

#endif
