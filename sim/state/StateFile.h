#ifndef VEK_SIM_STATE_STATEFILE_H
#define VEK_SIM_STATE_STATEFILE_H

// A JSON file that keeps what write commands changed, shared by every
// invocation on the simulated host. Each load-modify-save runs under an
// exclusive lock on "<path>.lock"; a save writes a temporary file in the same
// directory, syncs it and renames it over the state, so a reader sees the old
// or the new state, never a part of one.
//
// The state and its lock must be regular files, never symbolic links, and
// the state the user's own; a state path that is refused gets no lock file
// beside it. The lock is waited for at most a bounded time, then the call
// fails saying that another run holds the state. A state larger than
// kMaxBytes, nested deeper than kMaxDepth or holding a NUL byte is refused
// as damaged.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace Sim {

class StateFile {
public:
    static constexpr std::chrono::milliseconds kLockWait{5000};
    static constexpr std::size_t kMaxBytes = 256u << 20;
    static constexpr int kMaxDepth = 64;

    // What a change made of the state it was given.
    enum class Change {
        Save,      // save the edited state
        Keep,      // leave the file as it is
        Refuse,    // leave the file as it is and fail with the change's message
    };

    explicit StateFile(std::string path, std::chrono::milliseconds lockWait = kLockWait);

    const std::string& Path() const { return path_; }

    // "state file <path> <why>; remove it to start again from the scenario":
    // how a state that cannot be used is refused.
    static std::string Refusal(const std::string& path, const std::string& why);

    // Reads the state under a shared lock. A missing file is an empty object.
    // A lock file this run may not write (read-only media, a folder of
    // another's) is locked as it is, read-only; on read-only media without
    // one, the state is read without a lock.
    bool Load(nlohmann::json& state, std::string& error) const;

    // The exclusive lock kept from one update to the next (see Update);
    // released by Release() or when destroyed.
    class Hold {
    public:
        Hold() = default;
        ~Hold() { Release(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        bool Held() const { return fd_ >= 0; }
        void Release();

    private:
        friend class StateFile;
        int fd_ = -1;
    };

    // Loads the state, lets `change` edit it and saves it, all under the
    // exclusive lock; the temporary files of saves whose writers died or are
    // older than a save lasts are removed first (Common::RemoveDeadTemporaries).
    // A state file that cannot be read or parsed fails the update with a
    // message naming the file and is left as it is. With `hold` the lock,
    // once taken, stays taken after the call, and an update given a hold
    // that has it takes it no more.
    bool Update(const std::function<Change(nlohmann::json&, std::string& error)>& change, std::string& error,
                Hold* hold = nullptr);

private:
    std::string path_;
    std::chrono::milliseconds lockWait_;
};

} // namespace Sim

#endif
