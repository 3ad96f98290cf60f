#pragma once
// The OpenGL the engine draws with: the calls OpenGL ES 3.0 has, which desktop OpenGL 3.3 core has too,
// loaded through libepoxy. A build with SY_GLES3_ONLY (see CMakeLists.txt) makes the calls that only
// desktop OpenGL has a compile error, so a build that passes needs nothing a phone's GLES 3 lacks.
#ifdef __EMSCRIPTEN__
// In a browser the GL is WebGL 2, whose calls emscripten's GL library provides directly: there is nothing
// to load, and the context is always OpenGL ES 3.0.
#include <GLES3/gl3.h>
inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }
#else
#include <epoxy/gl.h>
#endif

#ifdef SY_GLES3_ONLY
// The loader's names for them go first, so any use in our code is an error.
#undef glGetTexImage
#undef glPolygonMode
#undef glDrawBuffer
#undef glClearDepth
#undef glDepthRange
#undef glMapBuffer
#undef glTexImage1D
#undef glTexSubImage1D
#undef glTexImage2DMultisample
#undef glPrimitiveRestartIndex
#undef glPointSize
#undef glLogicOp
#undef glGetBufferSubData
#undef glBindFragDataLocation
#undef glGetTexLevelParameteriv
#undef glTexBuffer
#undef glQueryCounter
#undef glProvokingVertex
#undef glFramebufferTexture
#undef glFramebufferTexture1D
#undef glGetCompressedTexImage
#undef glColorMaski
#undef glClampColor
#pragma GCC poison glGetTexImage glPolygonMode glDrawBuffer glClearDepth glDepthRange glMapBuffer \
    glTexImage1D glTexSubImage1D glTexImage2DMultisample glPrimitiveRestartIndex glPointSize glLogicOp \
    glGetBufferSubData glBindFragDataLocation glGetTexLevelParameteriv glTexBuffer glQueryCounter \
    glProvokingVertex glFramebufferTexture glFramebufferTexture1D glGetCompressedTexImage glColorMaski \
    glClampColor
#endif
