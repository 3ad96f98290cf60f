/*
 * Holds the GLSL text for four vertex and fragment pairs: meshes, soft round particles, a sky
 * background and a flat magenta fill. The out variables of a vertex shader must keep the same
 * names and types as the inputs of its fragment partner. Vertex data arrives by fixed location, 0
 * position, 1 normal, 2 colour, 3 uv, so a changed number must also change wherever the buffers
 * are set up.
 */
#include "platform/render/shaders.hpp"

namespace sy::shaders {

const char* const mesh_vs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_mvp;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform vec4 u_st;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normal_matrix * a_normal;
    v_color = a_color;
    v_uv = a_uv * u_st.xy + u_st.zw;
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

// Fog keeps the whole surface colour up to its start and none past its end: with start 10 and end
// 30, distance 15 keeps 0.75. The 0.001 floor avoids dividing by zero when both are equal.
// Emission is added before fog, so fog hides it too.
const char* const mesh_fs = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
uniform vec4 u_color;
uniform vec4 u_tint;
uniform float u_vertex_colors;
uniform sampler2D u_texture;
uniform vec3 u_emission;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform vec3 u_fog;  // on, start, end
uniform vec3 u_fog_color;
uniform vec3 u_camera;
out vec4 o_color;
void main() {
    vec4 base = u_color * u_tint * mix(vec4(1.0), v_color, u_vertex_colors) * texture(u_texture, v_uv);
    vec3 c = base.rgb;
#if LIT
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, -u_sun_dir), 0.0);
    c = base.rgb * (u_ambient + u_sun_color * diffuse);
#endif
    c += u_emission;
    if (u_fog.x > 0.5) {
        float d = length(v_world - u_camera);
        float f = clamp((u_fog.z - d) / max(u_fog.z - u_fog.y, 0.001), 0.0, 1.0);
        c = mix(u_fog_color, c, f);
    }
    o_color = vec4(c, base.a);
}
)";

const char* const particle_vs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_mvp;
out vec4 v_color;
out vec2 v_uv;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

// The uv is stretched to -1..1, so d is 0 at the middle and about 1.41 in a corner; alpha is full
// up to 0.45 and gone at 1.
const char* const particle_fs = R"(
in vec4 v_color;
in vec2 v_uv;
out vec4 o_color;
void main() {
    float d = length(v_uv * 2.0 - 1.0);
    float a = 1.0 - smoothstep(0.45, 1.0, d);
    if (a <= 0.0) discard;
    o_color = vec4(v_color.rgb, v_color.a * a);
}
)";

// Needs no vertex buffer: ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that covers
// the screen. Depth lands on the far plane, so a strict less-than test against a depth cleared to
// 1 would reject it.
const char* const sky_vs = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray runs between the pixel's unprojected near and far points.
const char* const sky_fs = R"(
in vec2 v_ndc;
uniform mat4 u_inverse_vp;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform float u_sun_size;
uniform vec3 u_fog;
uniform vec3 u_fog_color;
out vec4 o_color;
void main() {
    vec4 a = u_inverse_vp * vec4(v_ndc, -1.0, 1.0);
    vec4 b = u_inverse_vp * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float h = dir.y;
    vec3 c = h > 0.0 ? mix(u_horizon, u_top, pow(h, 0.6)) : mix(u_horizon, u_ground, pow(-h, 0.4));
    if (u_sun_size > 0.0) {
        float s = dot(dir, -u_sun_dir);
        float disc = smoothstep(cos(u_sun_size), cos(u_sun_size * 0.8), s);
        float glow = pow(max(s, 0.0), 64.0) * 0.35;
        c += u_sun_color * (disc + glow);
    }
    if (u_fog.x > 0.5) c = mix(c, u_fog_color, pow(1.0 - abs(h), 12.0));
    o_color = vec4(c, 1.0);
}
)";

const char* const magenta_vs = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_mvp;
void main() { gl_Position = u_mvp * vec4(a_position, 1.0); }
)";

const char* const magenta_fs = R"(
out vec4 o_color;
void main() { o_color = vec4(1.0, 0.0, 1.0, 1.0); }
)";

}  // namespace sy::shaders
