#pragma once
// GLSL bodies of the renderer's programs. They are written to compile both as desktop GLSL 3.30 and as
// GLSL ES 3.00: the "#version" line (and precision) is put in front at run time.
namespace sy::shaders {

extern const char* const mesh_vs;
extern const char* const mesh_fs;  // lit when LIT is 1, else unlit
extern const char* const particle_vs;
extern const char* const particle_fs;
extern const char* const sky_vs;
extern const char* const sky_fs;
extern const char* const magenta_vs;
extern const char* const magenta_fs;

}  // namespace sy::shaders
