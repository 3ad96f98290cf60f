#pragma once
// A light. The scene's sun is a directional light shining along its object's +z; the renderer takes the
// scene settings' sun if one is set, else the first enabled directional light. Other kinds are kept
// for scene data but do not light anything yet.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/value.hpp"

namespace sy {

enum class LightType { Directional, Point, Spot };
template <>
struct EnumTraits<LightType> {
    static constexpr std::array names{"Directional", "Point", "Spot"};
};

class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;

    static void describe(Describe<Light>& d);
    void on_enable() override;
    void on_disable() override;
    // The direction the light travels, in world space.
    glm::vec3 direction() const;
};

}  // namespace sy
