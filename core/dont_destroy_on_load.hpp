#pragma once
// Keeps its scene object alive across every later scene load.
#include "platform/scene/behaviour.hpp"

namespace sy {

class DontDestroyOnLoad : public Behaviour {
public:
    void start() override;
    static void describe(Describe<DontDestroyOnLoad>&) {}
};

}  // namespace sy
