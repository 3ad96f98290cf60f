#pragma once
// How the simulated ads look: the full-screen overlay and the banner strips, built as UI objects from code.
#include <string>

namespace sy {

class GameObject;

namespace ad_view {

// Fills the overlay's root with a dark full-screen panel, the network and format as its title, a countdown
// and the close button.
void full_screen(GameObject& root, GameObject& panel, GameObject& close, const std::string& title);
void set_countdown(GameObject& root, const std::string& text);
// A strip of width × height pixels at the top or bottom edge, left, centre or right.
void banner_strip(GameObject& root, float width, float height, bool top, int horizontal, const std::string& label);
// Sizes the strip again for the screen of now (after a resize), width × height pixels.
void fit_strip(GameObject& root, float width, float height);

}  // namespace ad_view
}  // namespace sy
