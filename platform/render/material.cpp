/*
 * Handles keyword switches, gradient sampling and the reading of materials and render textures
 * from scene JSON. The describe functions list fields by name and leave out runtime state such as
 * `placeholder` and `gl_texture`. Both shared_ptr readers take null, a name or an object: null
 * clears the pointer, a name is looked up through the renderer, and an object is read field by
 * field through the plain type's codec.
 */
#include "platform/render/material.hpp"

#include <algorithm>

#include "platform/render/renderer.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void Material::enable_keyword(const std::string& k) {
    if (!is_keyword_enabled(k)) keywords.push_back(k);
}

// Removes every copy, as `keywords` is public and may have been filled with duplicates.
void Material::disable_keyword(const std::string& k) {
    keywords.erase(std::remove(keywords.begin(), keywords.end(), k), keywords.end());
}

bool Material::is_keyword_enabled(const std::string& k) const {
    return std::find(keywords.begin(), keywords.end(), k) != keywords.end();
}

void Material::describe(Describer<Material, Material>& d) {
    d.field("name", &Material::name)
        .field("shader", &Material::shader)
        .field("color", &Material::color)
        .field("vertexColors", &Material::vertexColors)
        .field("texture", &Material::texture)
        .field("textureOffset", &Material::textureOffset)
        .field("textureScale", &Material::textureScale)
        .field("emissionColor", &Material::emissionColor)
        .field("keywords", &Material::keywords)
        .field("transparent", &Material::transparent)
        .field("fog", &Material::fog);
}

void GradientKey::describe(Describer<GradientKey, GradientKey>& d) {
    d.field("time", &GradientKey::time).field("color", &GradientKey::color);
}

void Gradient::describe(Describer<Gradient, Gradient>& d) { d.field("keys", &Gradient::keys); }

// Needs keys in ascending time and stops at the first one not before t. With keys at 0.2 and 0.6,
// t = 0.3 blends a quarter of the way; outside them the end colours hold.
Color Gradient::evaluate(float t) const {
    if (keys.empty()) return Color::white();
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            const float span = b.time - a.time;
            const float k = span > 0.0f ? (t - a.time) / span : 1.0f;
            return {a.color.r + (b.color.r - a.color.r) * k, a.color.g + (b.color.g - a.color.g) * k,
                    a.color.b + (b.color.b - a.color.b) * k, a.color.a + (b.color.a - a.color.a) * k};
        }
    }
    return keys.back().color;
}

// One key is enough: t up to 0 takes it as the front, and anything later falls through to the
// back.
Gradient Gradient::solid(Color c) {
    Gradient g;
    g.keys = {{0.0f, c}};
    return g;
}

Gradient Gradient::two(Color a, Color b) {
    Gradient g;
    g.keys = {{0.0f, a}, {1.0f, b}};
    return g;
}

void RenderTexture::describe(Describer<RenderTexture, RenderTexture>& d) {
    d.field("width", &RenderTexture::width).field("height", &RenderTexture::height);
}

void Codec<std::shared_ptr<Material>>::read(std::shared_ptr<Material>& f, const json& j, LoadContext& ctx) {
    if (j.is_null()) {
        f.reset();
        return;
    }
    if (j.is_string()) {
        f = ctx.app().system<Renderer>().material(j.get<std::string>());
        return;
    }
    if (!j.is_object()) detail::type_error("a material name or an object", j);
    // An inline object makes a new material instead of asking the renderer for a shared one.
    auto m = std::make_shared<Material>();
    Codec<Material>::read(*m, j, ctx);
    // Assigned only once the read has returned, so an exception on the way leaves the old material
    // in place.
    f = std::move(m);
}

void Codec<std::shared_ptr<RenderTexture>>::read(std::shared_ptr<RenderTexture>& f, const json& j, LoadContext& ctx) {
    if (j.is_null()) {
        f.reset();
        return;
    }
    if (j.is_string()) {
        if (j.get<std::string>().empty()) throw FieldError("a render texture name must not be empty");
        f = ctx.app().system<Renderer>().render_texture(j.get<std::string>());
        return;
    }
    if (!j.is_object()) detail::type_error("a render texture name or an object", j);
    RenderTexture size;
    // `name` isn't among the described fields, so it is taken out of a copy before the codec sees
    // the rest.
    json fields = j;
    std::string name;
    if (j.contains("name")) {
        Codec<std::string>::read(name, j["name"], ctx);
        if (name.empty()) throw FieldError("a render texture name must not be empty");
        fields.erase("name");
    }
    Codec<RenderTexture>::read(size, fields, ctx);
    // Checked before the shared texture is looked up, so a bad size never reaches it.
    if (size.width <= 0 || size.height <= 0 || size.width > 8192 || size.height > 8192)
        throw FieldError("a render texture needs a size between 1 and 8192");
    if (!name.empty()) {
        f = ctx.app().system<Renderer>().render_texture(name);
        // Resizes the shared object itself, so others holding it see the new size.
        f->width = size.width;
        f->height = size.height;
        return;
    }
    f = std::make_shared<RenderTexture>(size.width, size.height);
}

}  // namespace sy
