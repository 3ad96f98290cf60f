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
uniform vec4 u_color;
uniform vec4 u_tint;
uniform float u_vertex_colors;
uniform vec3 u_emission;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform vec3 u_camera;
out vec4 v_color;  // lit colour before texture and fog
out vec3 v_add;    // emission
out vec3 v_eye;    // from the camera, for fog
out vec2 v_uv;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    vec4 base = u_color * u_tint * mix(vec4(1.0), a_color, u_vertex_colors);
#if LIT
    // Lambert per vertex: the software rasteriser is bound by pixels, and the meshes are fine enough.
    vec3 n = normalize(u_normal_matrix * a_normal);
    float diffuse = max(dot(n, -u_sun_dir), 0.0);
    base.rgb *= u_ambient + u_sun_color * diffuse;
#endif
    v_color = base;
    v_add = u_emission;
    v_eye = world.xyz - u_camera;
    v_uv = a_uv * u_st.xy + u_st.zw;
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

const char* const mesh_fs = R"(
in vec4 v_color;
in vec3 v_add;
in vec3 v_eye;
in vec2 v_uv;
uniform sampler2D u_texture;
uniform vec3 u_fog;  // on, start, end
uniform vec3 u_fog_color;
out vec4 o_color;
void main() {
    vec4 base = v_color;
#if TEX
    base *= texture(u_texture, v_uv);
#endif
    vec3 c = base.rgb + v_add;
    if (u_fog.x > 0.5) {
        float d = length(v_eye);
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

const char* const sky_vs = R"(
uniform mat4 u_inverse_vp;
out vec3 v_dir;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    // The view ray through this corner; it varies linearly across the screen, so the rasteriser
    // interpolates it and each pixel only normalises it.
    vec4 a = u_inverse_vp * vec4(p, -1.0, 1.0);
    vec4 b = u_inverse_vp * vec4(p, 1.0, 1.0);
    v_dir = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const sky_fs = R"(
in vec3 v_dir;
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
    vec3 dir = normalize(v_dir);
    float h = dir.y;
    // Square roots and repeated squaring instead of pow(): far cheaper on a software rasteriser.
    vec3 c = h > 0.0 ? mix(u_horizon, u_top, sqrt(h)) : mix(u_horizon, u_ground, sqrt(-h));
    if (u_sun_size > 0.0) {
        float s = max(dot(dir, -u_sun_dir), 0.0);
        float disc = smoothstep(cos(u_sun_size), cos(u_sun_size * 0.8), s);
        float g = s * s;
        g *= g;
        g *= g;
        g *= g;
        g *= g;
        g *= g;  // s^64
        c += u_sun_color * (disc + g * 0.35);
    }
    if (u_fog.x > 0.5) {
        float k = 1.0 - abs(h);
        float k2 = k * k;
        float k4 = k2 * k2;
        float k8 = k4 * k4;
        c = mix(c, u_fog_color, k8 * k4);
    }
    o_color = vec4(c, 1.0);
}
)";

const char* const dome_vs = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_view_projection;
uniform vec3 u_camera;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec3 u_fog;
uniform vec3 u_fog_color;
out vec3 v_color;
void main() {
    // A unit sphere round the camera, coloured per vertex; pixels only interpolate.
    vec3 dir = normalize(a_position);
    float h = dir.y;
    vec3 c = h > 0.0 ? mix(u_horizon, u_top, sqrt(h)) : mix(u_horizon, u_ground, sqrt(-h));
    float s = max(dot(dir, -u_sun_dir), 0.0);
    float g = s * s;
    g *= g;
    g *= g;
    c += u_sun_color * g * 0.25;
    if (u_fog.x > 0.5) {
        float k = 1.0 - abs(h);
        float k2 = k * k;
        float k4 = k2 * k2;
        c = mix(c, u_fog_color, k4 * k4 * k4);
    }
    v_color = c;
    vec4 p = u_view_projection * vec4(u_camera + a_position, 1.0);
    gl_Position = p.xyww;  // on the far plane
}
)";

const char* const dome_fs = R"(
in vec3 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color, 1.0); }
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
