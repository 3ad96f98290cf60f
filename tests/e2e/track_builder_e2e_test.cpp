// The track builder end to end, through the clicks and keys a player gives: from the garage into the builder,
// a new track with a loop and a jump over a gap, a test drive and back to the same place with Escape, a
// verify by the autopilot on its worker thread, the share code on the clipboard; and that code played by the
// game started with --track on a data folder of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/game_manager.hpp"
#include "driving/editor/player_tracks.hpp"
#include "driving/editor/track_code.hpp"
#include "driving/editor/track_draft.hpp"
#include "driving/editor/track_editor.hpp"
#include "driving/editor/track_run.hpp"
#include "driving/level/autopilot.hpp"
#include "driving/track/track_pieces.hpp"
#include "platform/device/clipboard.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

class TrackBuilderE2E : public AppTest {
protected:
    TrackEditor& editor() { return *obj("Editor")->get_component<TrackEditor>(); }
    std::string slot(const std::string& type) {
        const auto& types = track_piece_types();
        for (size_t i = 0; i < types.size(); ++i)
            if (types[i].type == type) return "Canvas/Edit/Palette/Slot" + std::to_string(i);
        ADD_FAILURE() << "no piece type " << type;
        return {};
    }
    void tap(const std::string& path) {
        ASSERT_TRUE(click(path)) << path;
        step();
    }
};

TEST_F(TrackBuilderE2E, BuildDriveVerifyShareAndPlayTheCodeElsewhere) {
    ASSERT_TRUE(load_scene("PlayerSelection"));
    step_seconds(1.5);
    tap("Canvas/TrackBuilder");
    ASSERT_TRUE(step_until([&] { return app().scenes().active_name() == "TrackEditor"; }, 10.0));
    step(2);
    EXPECT_EQ(editor().screen(), TrackEditor::Screen::List);
    tap("Canvas/List/Card/New");
    ASSERT_EQ(editor().screen(), TrackEditor::Screen::Edit);

    // straight, straight, kicker, gap, straight, loop, straight, finish: each by the palette and a tool (the
    // kicker brings its gap), one by the keyboard's APPEND.
    tap(slot("straight"));
    tap("Canvas/Edit/Tools/Append");
    tap(slot("kicker"));
    tap("Canvas/Edit/Tools/Append");
    tap(slot("straight"));
    press_key("N");  // the keyboard's APPEND
    tap(slot("loop"));
    tap("Canvas/Edit/Tools/Append");
    tap(slot("straight"));
    tap("Canvas/Edit/Tools/Append");
    // A curve put in after the jump, taken out with undo, back with redo, and out again with DELETE.
    press_key("Comma");
    press_key("Comma");
    EXPECT_EQ(editor().draft().TypeOf(editor().cursor()), "straight");
    tap(slot("curve"));
    tap("Canvas/Edit/Tools/Insert");
    EXPECT_EQ(editor().draft().TypeOf(editor().cursor()), "curve");
    tap("Canvas/Edit/Tools/Undo");
    EXPECT_EQ(editor().draft().TypeOf(editor().cursor()), "straight");
    tap("Canvas/Edit/Tools/Redo");
    tap("Canvas/Edit/Tools/Delete");
    std::vector<std::string> types;
    for (int i = 0; i < editor().draft().Count(); ++i) types.push_back(editor().draft().TypeOf(i));
    EXPECT_EQ(types, (std::vector<std::string>{"straight", "straight", "kicker", "gap", "straight", "loop", "straight", "finish"}));
    // The loop's radius by dragging its slider to the right end: one edit, within the builder's range.
    press_key("Period");
    EXPECT_EQ(editor().draft().TypeOf(editor().cursor()), "loop");
    const int loop = editor().cursor();
    app().system<UiSystem>().layout();
    const UiRect bar = obj("Canvas/Edit/Inspector/Field0/Slider")->get_component<RectTransform>()->screen_rect();
    const float y = bar.y + bar.height * 0.5f;
    touch(TouchPhase::Began, bar.x + bar.width * 0.5f, y);
    step();
    for (int k = 1; k <= 10; ++k) {
        touch(TouchPhase::Moved, bar.x + bar.width * (0.5f + 0.06f * static_cast<float>(k)), y);
        step();
    }
    touch(TouchPhase::Ended, bar.x + bar.width * 1.1f, y);
    step();
    EXPECT_FLOAT_EQ(editor().draft().FieldOf(loop, "radius"), 12.0f);  // held at the top of its range
    tap("Canvas/Edit/Tools/Undo");                                        // the whole drag is one step
    EXPECT_FLOAT_EQ(editor().draft().FieldOf(loop, "radius"), 10.0f);
    // Coins on the first piece, a star on the last straight, nitro on the second.
    while (editor().cursor() > 0) press_key("Comma");
    tap("Canvas/Edit/Inspector/Items/Coins/More");
    tap("Canvas/Edit/Inspector/Items/Coins/More");
    tap("Canvas/Edit/Tools/Next");
    tap("Canvas/Edit/Inspector/Items/Nitro");
    EXPECT_EQ(editor().draft().ItemOf(0, "coins"), 2);
    EXPECT_EQ(editor().draft().ItemOf(1, "nitro"), 1);
    const int cursor = editor().cursor();
    EXPECT_LT(editor().last_rebuild_ms(), 1000.0);

    // Test drive from the start with the autopilot at the keys, then Escape: the editor is where it was.
    const GameMode mode = GameManager::Instance().currentGameMode;
    tap("Canvas/Edit/Inspector/DriveStart");
    ASSERT_EQ(editor().screen(), TrackEditor::Screen::Drive);
    TrackRun* run = obj("TrackRun")->get_component<TrackRun>();
    obj("Autopilot")->get_component<Autopilot>()->drive = true;
    ASSERT_TRUE(step_until([&] { return !run->driving(); }, 120.0));
    EXPECT_EQ(run->state(), TrackRun::State::Finished) << run->OutcomeText();
    obj("Autopilot")->get_component<Autopilot>()->drive = false;
    press_key("Escape");
    EXPECT_EQ(editor().screen(), TrackEditor::Screen::Edit);
    EXPECT_EQ(editor().cursor(), cursor);
    EXPECT_EQ(GameManager::Instance().currentGameMode, mode);  // the garage's choice is as it was
    EXPECT_TRUE(log_has("TrackEditor: back in the editor at piece " + std::to_string(cursor)));

    // SHARE does nothing before a verify; VERIFY runs on its worker behind the bar, and proves the track.
    tap("Canvas/Edit/Inspector/Share");
    EXPECT_TRUE(editor().share_code().empty());
    EXPECT_FALSE(obj("Canvas/ShareCard")->active_self());
    tap("Canvas/Edit/Inspector/Verify");
    ASSERT_TRUE(editor().verifying());
    EXPECT_TRUE(obj("Canvas/Verifying")->active_self());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (editor().verifying() && std::chrono::steady_clock::now() < until) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(editor().verifying());
    ASSERT_TRUE(editor().current().finishable) << editor().status();
    EXPECT_GT(editor().current().par, 5.0f);
    EXPECT_TRUE(log_has("TrackEditor: Finishable:"));
    tap("Canvas/Message/Card/Ok");
    tap("Canvas/Edit/Inspector/Share");
    const std::string code = editor().share_code();
    ASSERT_EQ(code.rfind("SY1.", 0), 0u);
    EXPECT_LE(code.size(), 300u);
    EXPECT_EQ(Clipboard::GetText(app()), code);
    tap("Canvas/ShareCard/Card/Close");
    // Closing the editor keeps the proven track in the data folder.
    tap("Canvas/Edit/Top/Back");
    EXPECT_EQ(editor().screen(), TrackEditor::Screen::List);
    const auto saved = PlayerTracks(app()).LoadAll();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(saved[0].finishable);

    // The code plays on a data folder of its own, from the command line: the autopilot (the demo switch of
    // the data folder) drives it to the finish.
    TempDir fresh;
    write_text(fresh.file("autopilot.json"), R"({"drive": true})");
    std::string out;
    const int rc = run_command(stuntyard_binary() + " --seed 12345 --headless --seconds 90 --data-dir " + fresh.path() + " --log " +
                                   fresh.file("run.log") + " --track '" + code + "'",
                               out);
    EXPECT_EQ(rc, 0) << out;
    const std::string log_text = read_text(fresh.file("run.log"));
    EXPECT_NE(log_text.find("TrackRun: driving from piece 0"), std::string::npos) << log_text.substr(0, 3000);
    EXPECT_NE(log_text.find("TrackRun: finished in"), std::string::npos) << log_text.substr(0, 3000);
    EXPECT_FALSE(std::filesystem::exists(fresh.file("tracks")));  // playing a code saves nothing

    // A bad code on the command line gets one clear message and plays nothing.
    const int bad = run_command(stuntyard_binary() + " --seed 12345 --headless --seconds 2 --data-dir " + fresh.path() + " --log " +
                                    fresh.file("bad.log") + " --track SY1.notacode",
                                out);
    EXPECT_EQ(bad, 0) << out;
    const std::string bad_log = read_text(fresh.file("bad.log"));
    EXPECT_NE(bad_log.find("TrackEditor: --track: This track code is damaged"), std::string::npos) << bad_log.substr(0, 2000);
    EXPECT_EQ(bad_log.find("TrackRun: driving"), std::string::npos);
}

// Without a pointer: the focus lands on NEW TRACK in the list and on APPEND in the editor, Enter presses
// them, the arrows reach the palette, and Escape closes the editor with the track saved.
TEST_F(TrackBuilderE2E, TheKeysAloneBuildATrack) {
    ASSERT_TRUE(load_scene("TrackEditor"));
    step(3);
    press_key("Return");  // the first press shows the focus
    step();
    press_key("Return");
    step(2);
    ASSERT_EQ(editor().screen(), TrackEditor::Screen::Edit);
    const int before = editor().draft().Count();
    press_key("Return");
    step(2);
    EXPECT_EQ(editor().draft().Count(), before + 1);  // APPEND, with the palette's first type
    EXPECT_EQ(editor().draft().TypeOf(before - 1), track_piece_types().front().type);
    press_key("Escape");
    step(2);
    EXPECT_EQ(editor().screen(), TrackEditor::Screen::List);
    ASSERT_EQ(PlayerTracks(app()).LoadAll().size(), 1u);
}

// PASTE CODE: a good code becomes a new track of the list (to be verified here again); a bad, foreign or
// future one is one line on the card, and the data folder is as it was.
TEST_F(TrackBuilderE2E, APastedCodeIsReadStrictlyAndABadOneChangesNothing) {
    ASSERT_TRUE(load_scene("TrackEditor"));
    step(2);
    tap("Canvas/List/Card/Paste");
    auto error_text = [&] { return obj("Canvas/Paste/Card/Error")->get_component<Text>()->text; };
    for (const char* bad : {"SY1.thisisnotatrack", "hello, have a look at my track", "SY7.AAAAAAAA"}) {
        Clipboard::SetText(app(), bad);
        tap("Canvas/Paste/Card/FromClipboard");
        EXPECT_FALSE(error_text().empty()) << bad;
        EXPECT_EQ(error_text().find('\n'), std::string::npos);
        EXPECT_TRUE(editor().tracks().empty());
        EXPECT_FALSE(std::filesystem::exists(PlayerTracks(app()).Folder())) << bad;
    }
    EXPECT_NE(error_text().find("newer version"), std::string::npos) << error_text();
    TrackDraft d = TrackDraft::Fresh("From a friend");
    std::string why;
    ASSERT_TRUE(d.Insert(1, TrackDraft::NewPiece("loop"), why));
    d.SetPar(30.0f);  // what the friend's game measured: proven here again before it counts
    Clipboard::SetText(app(), TrackCode::encode(d.Text(), why));
    tap("Canvas/Paste/Card/FromClipboard");
    EXPECT_FALSE(obj("Canvas/Paste")->active_self());
    ASSERT_EQ(editor().tracks().size(), 1u);
    EXPECT_EQ(editor().tracks()[0].name, "From a friend");
    EXPECT_FALSE(editor().tracks()[0].finishable);
    EXPECT_EQ(PlayerTracks(app()).LoadAll().size(), 1u);
    EXPECT_EQ(obj("Canvas/List/Card/Rows/Row0/Name")->get_component<Text>()->text, "From a friend");
}

}  // namespace
}  // namespace sy::test
