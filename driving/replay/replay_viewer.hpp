#pragma once
// The controls of a replay: a strip across the top of the screen with the run's clock, Pause (or P),
// 2x speed (or T) and the camera (or C): the chase camera, or the cinematic cut that watches from the
// level's countdown cameras at the start and from the trackside at each jump. When the replay is over,
// Again plays it once more, Retry races the level, Home goes to the menus.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class Camera;
class Text;

class ReplayViewer : public Behaviour {
public:
    static void describe(Describe<ReplayViewer>& d) {
        d.op("TogglePause", &ReplayViewer::TogglePause).op("ToggleSpeed", &ReplayViewer::ToggleSpeed)
            .op("ToggleCamera", &ReplayViewer::ToggleCamera).op("Again", &ReplayViewer::Again);
    }
    static constexpr float kFast = 2.0f;

    void start() override;
    void update() override;
    void late_update() override;
    void on_destroy() override;

    void TogglePause();
    void ToggleSpeed();
    void ToggleCamera();
    void Again();

    bool paused() const { return paused_; }
    float speed() const { return speed_; }
    bool cinematic() const { return cinematic_; }
    // The camera the cinematic cut shows now: "chase", "countdown N" or "trackside N".
    const std::string& shot() const { return shot_; }

private:
    void build_ui();
    void choose_shot();
    void set_time_scale();

    bool paused_ = false;
    float speed_ = 1.0f;
    bool cinematic_ = true;
    bool end_shown_ = false;
    std::string shot_ = "chase";
    std::vector<glm::vec3> jumps_;        // the middle of every jump along the driving line
    std::vector<glm::vec3> jump_sides_;   // where the trackside camera stands for it
    Handle<GameObject> ui_, end_panel_, camera_object_;
    Handle<Camera> camera_;
    Handle<Text> clock_, pause_label_, speed_label_, camera_label_;
};

}  // namespace sy
