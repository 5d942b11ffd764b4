#pragma once
// The choices from the global generator that prepare a round. Passed in, -1 asks for a fresh draw and any
// other value replays a recorded choice; handed back, they are the choices made, for the action log.
namespace Maivor::Core {

struct RoundChoices {
    int RoundIndex = -1;
    int RuleIndex = -1;
    int DescriptionIndex = -1;
    int RandomRoundIndex = -1;
};

}  // namespace Maivor::Core
