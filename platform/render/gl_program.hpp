#pragma once
// Compiling and linking one GL program from a vertex and a fragment body behind a "#version" header.
#include <string>

namespace sy {

// The header fitting the current context: GL 3.3 core on desktops, GLES 3.0 elsewhere.
std::string glsl_header();

// Returns the program's name, or 0 with the driver's message in `error`.
unsigned build_gl_program(const std::string& header, const std::string& vs_body, const std::string& fs_body,
                          std::string& error);

}  // namespace sy
