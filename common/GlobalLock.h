#ifndef VEK_COMMON_GLOBALLOCK_H
#define VEK_COMMON_GLOBALLOCK_H

// A named lock shared between processes, made of files: the lock file at
// the name, held open by its owner, and a marker file at the name followed
// by ".locked", present while the lock is held. Files are only ever created
// exclusively, never through a symbolic link, with mode 0600; a marker left
// behind is emptied and taken over with the mode it has.

#include <string>

namespace VEKCOMMON {

class GlobalLock {
public:
    explicit GlobalLock(const std::string& name);
    // An open creator removes the marker and the lock file; an object that
    // opened another owner's lock file only closes it.
    virtual ~GlobalLock();

    std::string GetLockName() const;
    std::string GetMarkerName() const;

    // Opens the lock file another owner created, whatever kind of entry
    // sits at the name. False when the name could not be opened for reading
    // and writing (nothing there, a folder, a dangling link). A link is
    // never followed: one whose target would open answers true, the name
    // counting as taken, though nothing is held open for it.
    bool OpenExisting();
    // Creates the lock file, and the marker when asked; false when anything
    // exists at either name or a file cannot be created, leaving nothing behind.
    bool OpenNew(bool withMarker);
    // Takes the marker when it is free, without waiting.
    bool Test();
    // Waits, testing every 100 ms without a time-out, until the marker is
    // free, then takes it. The flag has no effect.
    bool Acquire(bool flag);
    // Removes the marker if held; with giveUpCreated, destroying the object
    // no longer removes the lock file.
    void Release(bool giveUpCreated);
    // Releases the marker and closes the lock file; removes nothing else.
    void Close();
    // Closes, then removes marker and lock file when this object created
    // them or force is set.
    void Destroy(bool force);

    bool isOpen() const { return m_open; }
    bool isHeld() const { return m_held; }

private:
    GlobalLock(const GlobalLock&) = delete;
    GlobalLock& operator=(const GlobalLock&) = delete;

    // OpenNew's marker: created, or an existing regular one truncated.
    bool reuseMarker();
    // What opening the target of a link at the name for update would give.
    bool linkTargetOpensForUpdate() const;
    bool createMarker();

    std::string m_name;
    bool m_open;
    bool m_created;
    bool m_held;
    int m_fd;
};

// One exclusive creation of an empty file, mode 0600, never through a link;
// returns the open descriptor or -1.
int CreateExclusive(const char* path, int accessMode);

} // namespace VEKCOMMON

#endif
