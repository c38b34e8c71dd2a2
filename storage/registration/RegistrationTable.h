#ifndef VEK_STORAGE_REGISTRATION_REGISTRATIONTABLE_H
#define VEK_STORAGE_REGISTRATION_REGISTRATIONTABLE_H

// The data the modules register from: per module one constant table of
// declarations, per enabling list one table of (kind, operation) pairs,
// each walked by one loop.

#include <cstddef>
#include <string>

#include "core/OperationRegistry.h"
#include "storage/registration/DeviceOperationRegistry.h"

namespace Registration {

typedef Common::shared_ptr<DeviceOperationCreatorBase> CreatorPtr;
typedef CreatorPtr (*CreatorMaker)();

// A fresh creator of Op.
template <class Op>
CreatorPtr creatorOf() {
    return CreatorPtr(new DeviceOperationCreator<Op>());
}

// A row's creator: of a built operation class, or the place of one that is
// not built yet (the later class fills it in).
#define VEK_CREATOR(Class) (&Registration::creatorOf<Operations::Class>)
#define VEK_PENDING(Class) nullptr

// One declaration: the kind's type text, the operation's name text, whether
// an instance is attached at once, and the maker of the class's creator
// (null while the class is not built: the row is then skipped).
struct Row {
    const char* type;
    const char* operation;
    bool attach;
    CreatorMaker creator;
};

// One enabling call.
struct Pair {
    const char* type;
    const char* operation;
};

template <class T>
struct Table {
    const T* entries;
    std::size_t size;
    const T* begin() const { return entries; }
    const T* end() const { return entries + size; }
};

typedef Table<Row> RowTable;
typedef Table<Pair> PairTable;

template <class T, std::size_t N>
Table<T> tableOf(const T (&entries)[N]) {
    return Table<T>{entries, N};
}

// The operation list of the kind filed under the type text, or null for a
// text that names no kind with a list.
Core::OperationList* kindList(const std::string& type);

// True only on the first call with this flag, which it sets: the once-only
// guard of the start functions, set before any of their work.
bool firstTime(bool& flag);

// Files each row's kind, then declares the row with its creator.
void declare(const RowTable& rows);
// The same, only on the first call with this flag.
void declareOnce(bool& flag, const RowTable& rows);
// Enables every pair in order.
void enable(const PairTable& pairs);

// Makes the creator of a row whose class is not built yet; null skips the
// row. Tests install one; nothing else does.
typedef CreatorPtr (*StandInMaker)(const Row& row);
void SetStandInMaker(StandInMaker maker);

} // namespace Registration

#endif
