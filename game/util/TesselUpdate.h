#pragma once
// Repeating actions grouped by their period: every action registered with the
// same delay runs from one shared sequence on the host.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"

namespace furrow::game {

class TesselUpdate {
public:
    using UpdateId = int;

    void bind(Component* host) { host_ = Ref<Component>(host); }

    // Runs `action` every `delay` seconds of game time; returns an id for RemoveUpdate.
    UpdateId DoUpdate(std::function<void()> action, float delay);
    // Takes one action out of its group; the group's sequence stops when it empties.
    void RemoveUpdate(UpdateId id);
    // Stops the whole group of that delay.
    void StopUpdate(float delay);

    struct Group {
        std::vector<std::pair<UpdateId, std::function<void()>>> actions;
        SequenceHandle running;
    };
    const std::map<float, Group>& updateCoroutines() const { return groups_; }

private:
    Sequence repeat(float delay);

    Ref<Component> host_;
    std::map<float, Group> groups_;
    UpdateId next_ = 1;
};

}  // namespace furrow::game
