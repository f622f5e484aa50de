#pragma once
// What the spin wheel tells the components of its `SendMessageGO` object
// once a spin has stopped: the name of the winning segment. Any component
// that wants the result implements this (ExampleSendMessage does).
#include <string>

namespace furrow::game {

class SpinResultsReceiver {
public:
    virtual ~SpinResultsReceiver() = default;
    virtual void Results(std::string winner) = 0;
};

}  // namespace furrow::game
