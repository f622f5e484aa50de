/*
 * Logs the result a spin sends, given either as a number or as text.
 */
#include "game/rewards/ExampleSendMessage.h"

#include "engine/platform/Log.h"

namespace furrow::game {

void ExampleSendMessage::reflect(Reflector<ExampleSendMessage>& r) {
    using E = ExampleSendMessage;
    // The casts pick one overload each; the bare name would be ambiguous here.
    r.op("Results", static_cast<void (E::*)(int)>(&E::Results))
        .op("Results", static_cast<void (E::*)(std::string)>(&E::Results));
}

void ExampleSendMessage::Results(int winner) { logInfo("Send Message - Winnner: {}", winner); }

void ExampleSendMessage::Results(std::string winner) { logInfo("Send Message - Winnner: {}", winner); }

}  // namespace furrow::game
