#pragma once
// Materials are shared assets: every renderer that names the same material file holds the same object,
// so switching a keyword ("_EMISSION") or a colour changes all of them at once. Scene files name a
// material file in content/materials/ ("material": "Road") or write one inline ("material": {...}).
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/describe.hpp"
#include "platform/scene/value.hpp"

namespace sy {

enum class ShaderKind { Lit, Unlit };
template <>
struct EnumTraits<ShaderKind> {
    static constexpr std::array names{"Lit", "Unlit"};
};

class Material {
public:
    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white();
    bool vertexColors = false;       // multiply by the mesh's vertex colours
    std::string texture;             // a PNG under content/, empty for none
    glm::vec2 textureOffset{0.0f};
    glm::vec2 textureScale{1.0f};    // tiling
    Color emissionColor = Color::black();  // added when the "_EMISSION" keyword is on
    std::vector<std::string> keywords;
    bool transparent = false;        // alpha-blended, drawn after the opaque geometry
    bool fog = true;                 // takes part in the scene's fog
    bool placeholder = false;        // stands in for a material that could not be loaded

    void enable_keyword(const std::string& k);
    void disable_keyword(const std::string& k);
    bool is_keyword_enabled(const std::string& k) const;
    bool emission_on() const { return is_keyword_enabled("_EMISSION"); }

    static void describe(Describer<Material, Material>& d);
};

// A colour gradient along a line or a particle's life: keys sorted by time 0..1.
struct GradientKey {
    float time = 0.0f;
    Color color = Color::white();
    static void describe(Describer<GradientKey, GradientKey>& d);
};

struct Gradient {
    std::vector<GradientKey> keys;
    Color evaluate(float t) const;
    static Gradient solid(Color c);
    static Gradient two(Color a, Color b);
    static void describe(Describer<Gradient, Gradient>& d);
};

// A texture a camera renders into, for the UI to show (a raw image). The renderer owns its GL objects.
// Scene files write one inline ({"width": 256, "height": 256}) or share one by name: "Snap", or
// {"name": "Snap", "width": 512, "height": 256} to give the shared one its size.
class RenderTexture {
public:
    RenderTexture() = default;
    RenderTexture(int w, int h) : width(w), height(h) {}
    int width = 256;
    int height = 256;
    unsigned gl_texture = 0;  // colour texture name once rendered into (0 while headless)
    int times_rendered = 0;
    static void describe(Describer<RenderTexture, RenderTexture>& d);
};

template <>
struct Codec<std::shared_ptr<Material>> {
    static void read(std::shared_ptr<Material>& f, const json& j, LoadContext& ctx);
};
template <>
struct Codec<std::shared_ptr<RenderTexture>> {
    static void read(std::shared_ptr<RenderTexture>& f, const json& j, LoadContext& ctx);
};

}  // namespace sy
