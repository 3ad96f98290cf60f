#pragma once
// Where the game's content folder (scenes, templates, sounds, configuration) is, found from the
// executable's own location so a copied binary, an installed package or a moved checkout all find it:
// `<folder of the executable>/../share/stuntyard`. An installed tree has it beside bin/; a build tree
// has a link there to the checkout's content/ (made when the build is configured).
#include <string>
#include <vector>

namespace sy {

// The folders looked at, in order, for the running executable.
std::vector<std::string> content_dir_candidates();

// Whether `dir` holds content (a scenes/ folder).
bool is_content_dir(const std::string& dir);

// The first candidate that holds content, or "" when none does; `looked` then names every place tried.
std::string find_content_dir(std::string* looked = nullptr);

}  // namespace sy
