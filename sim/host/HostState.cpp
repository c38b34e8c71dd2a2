// The simulated host's model and its state file: the saved state put over
// the scenario, and every change proposed, kept and adopted under the state lock.

#include "sim/host/Host.h"

#include <algorithm>
#include <functional>
#include <string>

#include "sim/state/SavedState.h"
#include "sim/state/StateFile.h"

namespace Sim {

namespace {

// Puts a saved state (an object) over `scenario`. A state that is not empty
// must carry the scenario's digest and name only controllers it has.
bool ApplySaved(const std::string& path, const nlohmann::json& state, Scenario& scenario, std::string& error) {
    if (state.empty()) return true;
    auto digest = state.find("scenarioDigest");
    if (digest == state.end() || !digest->is_string() || digest->get<std::string>() != scenario.digest) {
        error = StateFile::Refusal(path, "was made for another scenario");
        return false;
    }
    std::string problem;
    auto list = state.find("controllers");
    if (list != state.end() && list->is_object())
        for (auto it = list->begin(); it != list->end() && problem.empty(); ++it)
            if (!scenario.FindController(it.key())) problem = "controller " + it.key() + " is not in the scenario";
    // ApplyState leaves the scenario as it was when it fails.
    if (problem.empty() && ApplyState(state, scenario, problem)) return true;
    error = StateFile::Refusal(path, "does not fit the scenario (" + problem + ")");
    return false;
}

// A controller's configuration holds together.
bool CheckController(const Controller& c, std::string& error) {
    std::string problem;
    if (CheckConfiguration(c, problem)) return true;
    error = "controller " + c.serial + ": " + problem;
    return false;
}

bool CheckModel(const Scenario& s, std::string& error) {
    return std::all_of(s.controllers.begin(), s.controllers.end(),
                       [&](const Controller& c) { return CheckController(c, error); });
}

} // namespace

// A change prepared on a copy of what it edits: Prepare makes it from a
// model (false: refused), Store writes its part of the state and Adopt moves
// it into a model that Prepare was given or one equal to it.
class ChangeProposal {
public:
    virtual ~ChangeProposal() = default;
    virtual bool Prepare(const Scenario& model, std::string& problem) = 0;
    virtual void Store(nlohmann::json& state) const = 0;
    virtual void Adopt(Scenario& model) = 0;
    // What another run changed, from the model this run read (`read`) to
    // the one saved since (`now`), that this change was decided on: the
    // part it edits, in the words of a message; empty when there is none.
    virtual std::string Overtaken(const Scenario& read, const Scenario& now) const = 0;
    Touched touched = Touched::Nothing;
};

namespace {

class ModelProposal : public ChangeProposal {
public:
    explicit ModelProposal(const std::function<Touched(Scenario&)>& change) : change_(change) {}
    bool Prepare(const Scenario& model, std::string& problem) override {
        next_ = model;
        touched = change_(next_);
        if (touched == Touched::Nothing) return true;
        next_.Reindex();
        return CheckModel(next_, problem);
    }
    void Store(nlohmann::json& state) const override { StoreState(next_, state); }
    void Adopt(Scenario& model) override { model = std::move(next_); }
    // The host's own variables are written one at a time, each over the
    // variables as they now are, as firmware takes them.
    std::string Overtaken(const Scenario&, const Scenario&) const override { return std::string(); }

private:
    const std::function<Touched(Scenario&)>& change_;
    Scenario next_;
};

class ControllerProposal : public ChangeProposal {
public:
    ControllerProposal(std::size_t index, const std::function<Touched(Controller&)>& change)
        : index_(index), change_(change) {}
    bool Prepare(const Scenario& model, std::string& problem) override {
        touched = Touched::Nothing;
        if (index_ >= model.controllers.size()) return true;
        next_ = model.controllers[index_];
        touched = change_(next_);
        if (touched == Touched::Nothing) return true;
        next_.Reindex();
        return CheckController(next_, problem);
    }
    void Store(nlohmann::json& state) const override { StoreState(next_, state); }
    void Adopt(Scenario& model) override { model.controllers[index_] = std::move(next_); }
    // A controller's configuration command was built from the configuration
    // as this run read it (a create's logical drive number, the drives still
    // free).
    std::string Overtaken(const Scenario& read, const Scenario& now) const override {
        if (index_ >= read.controllers.size() || index_ >= now.controllers.size()) return std::string();
        const Controller& before = read.controllers[index_];
        if (ConfigurationToJson(before) == ConfigurationToJson(now.controllers[index_])) return std::string();
        return "the configuration of controller " + before.serial;
    }

private:
    std::size_t index_;
    const std::function<Touched(Controller&)>& change_;
    Controller next_;
};

} // namespace

bool Host::AttachState(const std::string& path, std::string& error, std::chrono::milliseconds lockWait) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    stateHold_.Release();
    StateFile file(path, lockWait);
    nlohmann::json state;
    if (!file.Load(state, error)) return false;
    Scenario next = scenario_;
    if (!ApplySaved(path, state, next, error)) return false;
    scenario_ = std::move(next);
    statePath_ = path;
    stateLockWait_ = lockWait;
    heldState_ = std::move(state);
    Refresh();
    return true;
}

bool Host::ChangeModel(const std::function<bool(Scenario&)>& change, std::string& error) {
    return ChangeModel([&](Scenario& s) { return change(s) ? Touched::Model : Touched::Nothing; }, error);
}

bool Host::ChangeModel(const std::function<Touched(Scenario&)>& change, std::string& error) {
    ModelProposal proposal(change);
    return Commit(proposal, error);
}

bool Host::ChangeController(std::size_t index, const std::function<Touched(Controller&)>& change,
                            std::string& error) {
    ControllerProposal proposal(index, change);
    return Commit(proposal, error);
}

bool Host::Commit(ChangeProposal& proposal, std::string& error) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (statePath_.empty()) {
        if (!proposal.Prepare(scenario_, error)) return false;
        if (proposal.touched == Touched::Nothing) return true;
        proposal.Adopt(scenario_);
        if (proposal.touched == Touched::Model) Refresh();
        return true;
    }
    // A state other than the one this host holds was saved by another: it
    // is applied first, and the whole model is saved over it. A change of
    // the configuration the other one changed is not made, as it was
    // decided on what is no longer there: this host takes the state as it
    // now is instead.
    bool elsewhere = false;
    bool overtaken = false;
    bool refused = false;   // by the change's own check, not for the state file's sake
    Scenario latest;
    nlohmann::json saved;
    StateFile file(statePath_, stateLockWait_);
    const bool kept = file.Update(
        [&](nlohmann::json& state, std::string& problem) {
            elsewhere = state != heldState_;
            if (elsewhere) {
                latest = scenario_;
                if (!ApplySaved(statePath_, state, latest, problem)) return StateFile::Change::Refuse;
            }
            refused = !proposal.Prepare(elsewhere ? latest : scenario_, problem);
            // Only a change of the configuration was decided on it; stored
            // blocks and payloads are taken as they come.
            const bool decided = refused || proposal.touched == Touched::Model;
            const std::string part = elsewhere && decided ? proposal.Overtaken(scenario_, latest) : std::string();
            if (!part.empty()) {
                overtaken = true;
                refused = false;
                problem = "state file " + statePath_ + ": " + part + " was changed by another run meanwhile";
                saved = state;
                return StateFile::Change::Refuse;
            }
            if (refused) return StateFile::Change::Refuse;
            if (proposal.touched == Touched::Nothing) {
                saved = state;
                return StateFile::Change::Keep;
            }
            if (elsewhere) {
                proposal.Adopt(latest);
                StoreState(latest, state);
            } else {
                proposal.Store(state);
            }
            state["scenarioDigest"] = scenario_.digest;
            saved = state;
            return StateFile::Change::Save;
        },
        error, holdStateLock_ ? &stateHold_ : nullptr);
    if (!kept) {
        if (!refused && stateFailureReport_) stateFailureReport_(error + "; the change was not kept");
        if (overtaken) {
            heldState_ = std::move(saved);
            scenario_ = std::move(latest);
            Refresh();
        }
        return false;
    }
    heldState_ = std::move(saved);
    if (elsewhere) scenario_ = std::move(latest);
    else if (proposal.touched != Touched::Nothing) proposal.Adopt(scenario_);
    if (elsewhere || proposal.touched == Touched::Model) Refresh();
    return true;
}

void Host::SetStateFailureReport(std::function<void(const std::string&)> report) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    stateFailureReport_ = std::move(report);
}

void Host::HoldStateLock(bool hold) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    holdStateLock_ = hold;
    if (!hold) stateHold_.Release();
}

void Host::ReleaseStateLock() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    stateHold_.Release();
}

} // namespace Sim
