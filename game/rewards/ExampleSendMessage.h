#pragma once
// Receives the spin wheel's result and writes it to the log; put it on the
// wheel's SendMessageGO object to follow spins in the log.
#include <string>

#include "engine/core/Component.h"
#include "game/rewards/SpinResultsReceiver.h"

namespace furrow::game {

class ExampleSendMessage : public Component, public SpinResultsReceiver {
public:
    void Results(int winner);
    void Results(std::string winner) override;

    static void reflect(Reflector<ExampleSendMessage>& r);
};

}  // namespace furrow::game
