#pragma once
// The track builder (scene "TrackEditor", from the garage's TRACK BUILDER): the list of the player's tracks
// (new, edit, play, share, delete, and a pasted code), and the editor of one track.
//
// The editor shows the track from a free camera above the cursor's piece (drag on the view or Q/E and R/F to
// turn and tilt it, W/A/S/D to move it, PageUp/PageDown or the +/- buttons to zoom). The cursor moves along the
// track (PIECE buttons, or , and .); the palette holds every piece type of the track builder's list
// (track_pieces.hpp; [ and ] step through it), the inspector the cursor piece's fields on sliders within their
// legal ranges, and its coins, star and nitro. APPEND (N) puts the palette's type before the finish, INSERT
// (Insert) before the cursor, REPLACE in its place; DELETE (Delete) takes the cursor piece away; UNDO and REDO
// (Ctrl+Z, Ctrl+Y) walk the edits. Every control is reached by the menus' focus too (arrows, Tab, Enter, a
// pad's d-pad and A), which lands on APPEND when the editor opens. After each
// kept edit the track is built again at once; an edit the builder refuses is not kept and the status line
// says why.
//
// DRIVE and DRIVE FROM START test-drive the track (from the cursor's piece or from the start) with the car
// chosen in the garage; Escape (or the ESC button) comes back to the editor with the cursor and camera where
// they were. VERIFY lets the expert autopilot drive the track headless on a worker thread (track_verifier.hpp)
// behind a progress bar; it marks the track "Finishable" with its par time, or says at which piece and why
// the bot failed. SHARE (only for a finishable track) shows the track's code and copies it to the clipboard;
// the list's PASTE CODE reads one back (track_code.hpp) into a new track, or says in one line why it cannot.
// Tracks are saved in the data folder (player_tracks.hpp) whenever the editor closes and after a verify.
//
// Started with --track CODE the scene plays that track at once (Escape leaves to the list).
#include <memory>
#include <string>
#include <vector>

#include "driving/editor/player_tracks.hpp"
#include "driving/editor/track_draft.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class TrackRun;
class TrackVerifier;
class Text;

class TrackEditor : public Behaviour {
public:
    static constexpr int kRows = 5;           // tracks shown on a page of the list
    static constexpr int kPaletteSlots = 20;  // palette buttons in the scene; the piece types fill them in order
    static constexpr int kFieldSlots = 6;     // slider rows of the inspector

    std::string canvas = "Canvas";
    Handle<GameObject> editorCamera;
    Handle<GameObject> cursorMarker;  // optional: stands over the cursor's piece while the editor is open
    Handle<TrackRun> run;
    std::string backScene = "PlayerSelection";

    TrackEditor();
    ~TrackEditor() override;
    static void describe(Describe<TrackEditor>& d);
    void start() override;
    void update() override;
    void late_update() override;
    void on_destroy() override;

    // The list.
    void NewTrack();
    void EditTrack(int row);
    void PlayTrack(int row);
    void ShareTrack(int row);
    void DeleteTrack(int row);
    void ConfirmDelete();
    void CancelDelete();
    void PageNext();
    void PagePrevious();
    void OpenPaste();
    void PasteFromClipboard();
    void ImportCode();
    void ClosePaste();
    // The editor.
    void SelectType(int slot);
    void CursorNext();
    void CursorPrevious();
    void Append();
    void Insert();
    void Replace();
    void Delete();
    void Undo();
    void Redo();
    void MoreCoins();
    void FewerCoins();
    void ToggleStar();
    void ToggleNitro();
    void ZoomIn();
    void ZoomOut();
    void DriveHere();
    void DriveFromStart();
    void Verify();
    void CancelVerify();
    void Share();
    void CopyCode();
    void CloseShare();
    void CloseMessage();
    void CloseEditor();
    // Escape and the back button: closes the top card, ends a drive, closes the editor, leaves the list.
    void Back();

    // For tests and tools.
    enum class Screen { List, Edit, Drive };
    Screen screen() const { return screen_; }
    const TrackDraft& draft() const { return draft_; }
    int cursor() const { return cursor_; }
    int palette() const { return palette_; }
    const std::vector<PlayerTrack>& tracks() const { return tracks_; }
    const PlayerTrack& current() const { return current_; }
    const std::string& share_code() const { return code_; }
    const std::string& status() const { return status_; }
    bool verifying() const { return verifier_ != nullptr; }
    glm::vec3 camera_target() const { return target_; }
    // Milliseconds the last rebuild of the shown track took (the builder and the scene objects).
    double last_rebuild_ms() const { return rebuild_ms_; }

private:
    GameObject* ui(const std::string& path) const;
    bool open_card(const std::string& path) const;
    void set_text(const std::string& path, const std::string& text) const;
    void show(const std::string& path, bool on) const;
    void show_screen(Screen s);
    void refresh_list();
    void refresh_editor();
    void rebuild_track();
    void aim_camera(bool snap);
    void keyboard();
    void camera_drag();
    void message(const std::string& title, const std::string& body);
    void say(const std::string& status);
    void edited(bool kept, const std::string& why, const std::string& done);
    void open(const PlayerTrack& t);
    bool save_current();
    void start_drive(int from_piece, bool from_list);
    void end_drive();
    void finish_verify();
    void on_field(int slot, float value);
    nlohmann::json proof_objects() const;
    std::string piece_label(int piece) const;
    void play_launch_code();

    Screen screen_ = Screen::List;
    std::vector<PlayerTrack> tracks_;
    int page_ = 0;
    int delete_row_ = -1;
    PlayerTrack current_;
    TrackDraft draft_;
    int shown_revision_ = -1;
    int cursor_ = 0, palette_ = 0;
    Handle<GameObject> shown_;
    std::string code_;
    std::string status_;
    std::unique_ptr<TrackVerifier> verifier_;
    bool drive_from_list_ = false;
    int drive_cursor_ = 0;
    std::vector<std::string> slot_fields_;  // the field each slider row shows now
    // The free camera: it looks at target_ + pan_ from yaw_/pitch_ at dist_.
    glm::vec3 target_{0.0f}, pan_{0.0f}, eye_{0.0f, 30.0f, -30.0f};
    float yaw_ = 0.0f, pitch_ = 35.0f, dist_ = 70.0f;
    bool dragging_ = false;
    glm::vec2 drag_last_{0.0f};
    double rebuild_ms_ = 0.0;
};

}  // namespace sy
