/*
 * Runs the track builder's scene as three screens: the list of saved tracks, the editor and the
 * test drive. tracks_ mirrors the saved files, current_ is the record of the track in hand and
 * draft_ holds its pieces; save_current copies the draft into the record, the file and the list.
 * An edit goes to draft_, then through edited to refresh_editor, which rebuilds the visible track
 * when the draft's revision has changed. A proof runs in verifier_ while update polls it, and its
 * result comes back as the draft's par, which sharing requires. Widgets are found by path below
 * the canvas, and a missing one is skipped.
 */
#include "driving/editor/track_editor.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>

#include <glm/geometric.hpp>

#include "core/game_manager.hpp"
#include "driving/editor/track_code.hpp"
#include "driving/editor/track_run.hpp"
#include "driving/editor/track_verifier.hpp"
#include "driving/track/track_level.hpp"
#include "driving/track/track_pieces.hpp"
#include "platform/device/clipboard.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/launch_track.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"

namespace sy {

namespace {

// One decimal is as fine as the draft stores a field, so the text shows the stored value.
std::string fixed1(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

std::string seconds_text(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", static_cast<double>(s));
    return buf;
}

const Color kSelected(1.0f, 0.83f, 0.23f, 1.0f), kPlain(1.0f, 1.0f, 1.0f, 0.0f);

}  // namespace

// Constructor and destructor stand here because destroying verifier_ needs the full TrackVerifier
// type, which this file includes.
TrackEditor::TrackEditor() = default;
TrackEditor::~TrackEditor() = default;

// Binds the names to the members. EditTrack, PlayTrack, ShareTrack and DeleteTrack take a row of
// the visible page and SelectType takes a palette slot; the other operations take no argument.
void TrackEditor::describe(Describe<TrackEditor>& d) {
    d.field("canvas", &TrackEditor::canvas)
        .field("editorCamera", &TrackEditor::editorCamera)
        .field("cursorMarker", &TrackEditor::cursorMarker)
        .field("run", &TrackEditor::run)
        .field("backScene", &TrackEditor::backScene)
        .op("NewTrack", &TrackEditor::NewTrack)
        .op("EditTrack", &TrackEditor::EditTrack)
        .op("PlayTrack", &TrackEditor::PlayTrack)
        .op("ShareTrack", &TrackEditor::ShareTrack)
        .op("DeleteTrack", &TrackEditor::DeleteTrack)
        .op("ConfirmDelete", &TrackEditor::ConfirmDelete)
        .op("CancelDelete", &TrackEditor::CancelDelete)
        .op("PageNext", &TrackEditor::PageNext)
        .op("PagePrevious", &TrackEditor::PagePrevious)
        .op("OpenPaste", &TrackEditor::OpenPaste)
        .op("PasteFromClipboard", &TrackEditor::PasteFromClipboard)
        .op("ImportCode", &TrackEditor::ImportCode)
        .op("ClosePaste", &TrackEditor::ClosePaste)
        .op("SelectType", &TrackEditor::SelectType)
        .op("CursorNext", &TrackEditor::CursorNext)
        .op("CursorPrevious", &TrackEditor::CursorPrevious)
        .op("Append", &TrackEditor::Append)
        .op("Insert", &TrackEditor::Insert)
        .op("Replace", &TrackEditor::Replace)
        .op("Delete", &TrackEditor::Delete)
        .op("Undo", &TrackEditor::Undo)
        .op("Redo", &TrackEditor::Redo)
        .op("MoreCoins", &TrackEditor::MoreCoins)
        .op("FewerCoins", &TrackEditor::FewerCoins)
        .op("ToggleStar", &TrackEditor::ToggleStar)
        .op("ToggleNitro", &TrackEditor::ToggleNitro)
        .op("ZoomIn", &TrackEditor::ZoomIn)
        .op("ZoomOut", &TrackEditor::ZoomOut)
        .op("DriveHere", &TrackEditor::DriveHere)
        .op("DriveFromStart", &TrackEditor::DriveFromStart)
        .op("Verify", &TrackEditor::Verify)
        .op("CancelVerify", &TrackEditor::CancelVerify)
        .op("Share", &TrackEditor::Share)
        .op("CopyCode", &TrackEditor::CopyCode)
        .op("CloseShare", &TrackEditor::CloseShare)
        .op("CloseMessage", &TrackEditor::CloseMessage)
        .op("CloseEditor", &TrackEditor::CloseEditor)
        .op("Back", &TrackEditor::Back);
}

// ---------------------------------------------------------------------------------------------- helpers

GameObject* TrackEditor::ui(const std::string& path) const { return app().find_by_path(canvas + "/" + path, true); }

// Looks at the object's own active flag; a card that does not exist counts as closed.
bool TrackEditor::open_card(const std::string& path) const {
    GameObject* g = ui(path);
    return g && g->active_self();
}

void TrackEditor::set_text(const std::string& path, const std::string& value) const {
    if (GameObject* g = ui(path))
        if (auto* t = g->get_component<Text>()) t->set_text(value);
}

void TrackEditor::show(const std::string& path, bool on) const {
    if (GameObject* g = ui(path)) g->set_active(on);
}

void TrackEditor::say(const std::string& s) {
    status_ = s;
    set_text("Edit/Status/Text", s);
}

// There is one message card, so a new message replaces the text of one still open. The log keeps
// both.
void TrackEditor::message(const std::string& title, const std::string& body) {
    set_text("Message/Card/Title", title);
    set_text("Message/Card/Body", body);
    show("Message", true);
    app().log().log("TrackEditor: " + title + ": " + body);
}

// Players count pieces from 1, the code from 0: index 0 reads "piece 1". A type the piece list
// does not know is shown by its raw name.
std::string TrackEditor::piece_label(int piece) const {
    const TrackPieceType* t = track_piece_type(draft_.TypeOf(piece));
    return "piece " + std::to_string(piece + 1) + " (" + (t ? t->label : draft_.TypeOf(piece)) + ")";
}

// ---------------------------------------------------------------------------------------------- life

void TrackEditor::start() {
    // The listeners stay for good and know only their slot number k. Which field a slot stands for
    // changes with the cursor and is looked up in slot_fields_ when the slider moves.
    for (int k = 0; k < kFieldSlots; ++k)
        if (GameObject* g = ui("Edit/Inspector/Field" + std::to_string(k) + "/Slider"))
            if (auto* s = g->get_component<Slider>()) s->onValueChanged.add_listener([this, k](float v) { on_field(k, v); });
    // Empty names make on_field ignore the sliders until refresh_editor has given them fields.
    slot_fields_.assign(kFieldSlots, std::string());
    const auto& types = track_piece_types();
    // The scene has a fixed number of palette places. Types beyond them get no button, though the
    // bracket keys still reach them, since SelectType checks against the type list.
    if (static_cast<int>(types.size()) > kPaletteSlots)
        app().log().error("TrackEditor: the palette has " + std::to_string(kPaletteSlots) + " places for " + std::to_string(types.size()) + " piece types");
    for (int i = 0; i < kPaletteSlots; ++i) {
        const bool used = i < static_cast<int>(types.size());
        show("Edit/Palette/Slot" + std::to_string(i), used);
        if (used) set_text("Edit/Palette/Slot" + std::to_string(i) + "/Label", types[static_cast<size_t>(i)].label);
    }
    show("Message", false);
    show("Paste", false);
    show("ShareCard", false);
    show("ConfirmDelete", false);
    show("Verifying", false);
    // Loaded before the list is shown, because show_screen fills the rows from tracks_. The launch
    // code comes last, as it may switch from the list straight to a drive.
    tracks_ = PlayerTracks(app()).LoadAll();
    show_screen(Screen::List);
    play_launch_code();
}

void TrackEditor::play_launch_code() {
    LaunchTrack& launch = app().state<LaunchTrack>();
    if (launch.code.empty() || launch.taken) return;
    // Marked before the code is decoded, so a bad code too is reported once and not again when
    // this scene is next started.
    launch.taken = true;
    std::string text, error;
    if (!TrackCode::decode(launch.code, text, error)) {
        app().log().error("TrackEditor: --track: " + error);
        message("Cannot play this code", error);
        return;
    }
    TrackDraft d;
    if (!d.Load(text, "track code", error)) {
        message("Cannot play this code", error);
        return;
    }
    // A new record with id 0: the track is driven without being saved or added to the list.
    current_ = PlayerTrack{};
    current_.name = d.Name();
    current_.level = d.Text();
    draft_ = std::move(d);
    start_drive(0, true);
}

void TrackEditor::on_destroy() {
    verifier_.reset();  // stops the worker and waits for it
}

// Shows one screen and hides the other two. screen_ is set first because refresh_editor may
// rebuild the track, and rebuild_track reads it to decide whether the new object is visible.
void TrackEditor::show_screen(Screen s) {
    screen_ = s;
    show("List", s == Screen::List);
    show("Edit", s == Screen::Edit);
    show("Drive", s == Screen::Drive);
    // The drive does without the editor's camera; the list keeps it on.
    if (GameObject* cam = editorCamera.get()) cam->set_active(s != Screen::Drive);
    if (GameObject* m = cursorMarker.get()) m->set_active(s == Screen::Edit);
    if (GameObject* t = shown_.get()) t->set_active(s == Screen::Edit);
    if (s == Screen::List) refresh_list();
    if (s == Screen::Edit) refresh_editor();
}

// ---------------------------------------------------------------------------------------------- the list

void TrackEditor::refresh_list() {
    // Rounds up, with one page even for no tracks: if a page had 6 rows, 13 tracks would give (13
    // + 5) / 6 = 3. page_ is clamped next because deleting the last row of the last page leaves it
    // one too high.
    const int pages = std::max(1, (static_cast<int>(tracks_.size()) + kRows - 1) / kRows);
    page_ = std::clamp(page_, 0, pages - 1);
    for (int k = 0; k < kRows; ++k) {
        const int i = page_ * kRows + k;
        const std::string row = "List/Card/Rows/Row" + std::to_string(k);
        const bool used = i < static_cast<int>(tracks_.size());
        show(row, used);
        if (!used) continue;
        const PlayerTrack& t = tracks_[static_cast<size_t>(i)];
        set_text(row + "/Name", t.name);
        set_text(row + "/Status", t.finishable ? "Finishable \u00b7 par " + seconds_text(t.par) : "Not verified yet");
        if (GameObject* share = ui(row + "/Share"))
            if (auto* b = share->get_component<Button>()) b->set_interactable(t.finishable);
    }
    show("List/Card/Empty", tracks_.empty());
    set_text("List/Card/Page", std::to_string(page_ + 1) + " / " + std::to_string(pages));
    show("List/Card/Prev", pages > 1);
    show("List/Card/Next", pages > 1);
}

void TrackEditor::NewTrack() {
    PlayerTrack t;
    // The number comes from the last track in the list: after id 7 the name is "Track 8". The id
    // itself stays 0, and there is no file until save_current runs.
    t.name = "Track " + std::to_string(tracks_.empty() ? 1 : tracks_.back().id + 1);
    t.level = TrackDraft::Fresh(t.name).Text();
    open(t);
}

// The text is loaded into a local draft first, so a track that cannot be opened leaves the present
// draft and record alone.
void TrackEditor::open(const PlayerTrack& t) {
    std::string error;
    TrackDraft d;
    if (!d.Load(t.level, t.name, error)) {
        message("This track cannot be opened", error);
        return;
    }
    current_ = t;
    draft_ = std::move(d);
    // Load ends in Try, which clears the par, so a proven track gets its par back from the record.
    draft_.SetPar(t.finishable ? t.par : 0.0f);
    cursor_ = std::max(0, draft_.Count() - 2);  // the last piece before the finish
    pan_ = glm::vec3(0.0f);
    // A loaded draft starts again at revision 0, which may equal the number last shown. -1 matches
    // no revision and so forces a rebuild.
    shown_revision_ = -1;
    say("Pick a piece, then APPEND, INSERT or REPLACE.");
    show_screen(Screen::Edit);
    aim_camera(true);
}

void TrackEditor::EditTrack(int row) {
    // Rows are counted within the page: if a page had 6 rows, row 2 of the second page would be 1
    // * 6 + 2 = 8. An index past the end is ignored.
    const int i = page_ * kRows + row;
    if (i < 0 || i >= static_cast<int>(tracks_.size())) return;
    open(tracks_[static_cast<size_t>(i)]);
}

// Drives the track from its first piece without opening the editor; the true passed to start_drive
// brings the player back to the list afterwards.
void TrackEditor::PlayTrack(int row) {
    const int i = page_ * kRows + row;
    if (i < 0 || i >= static_cast<int>(tracks_.size())) return;
    std::string error;
    TrackDraft d;
    if (!d.Load(tracks_[static_cast<size_t>(i)].level, "track", error)) {
        message("This track cannot be played", error);
        return;
    }
    current_ = tracks_[static_cast<size_t>(i)];
    draft_ = std::move(d);
    start_drive(0, true);
}

void TrackEditor::ShareTrack(int row) {
    const int i = page_ * kRows + row;
    if (i < 0 || i >= static_cast<int>(tracks_.size())) return;
    // Share works on draft_ and current_, so the row's track is put into both while the list stays
    // on screen.
    current_ = tracks_[static_cast<size_t>(i)];
    std::string error;
    if (!draft_.Load(current_.level, "track", error)) {
        message("This track cannot be shared", error);
        return;
    }
    // Share turns away a par of 0, and that is what Load leaves behind.
    draft_.SetPar(current_.finishable ? current_.par : 0.0f);
    Share();
}

void TrackEditor::DeleteTrack(int row) {
    const int i = page_ * kRows + row;
    if (i < 0 || i >= static_cast<int>(tracks_.size())) return;
    // Only the index is kept here. The deletion happens in ConfirmDelete, while CancelDelete and
    // Back set the index to -1 again.
    delete_row_ = i;
    set_text("ConfirmDelete/Card/Body", "Delete \"" + tracks_[static_cast<size_t>(i)].name + "\" for good?");
    show("ConfirmDelete", true);
}

void TrackEditor::ConfirmDelete() {
    show("ConfirmDelete", false);
    if (delete_row_ < 0 || delete_row_ >= static_cast<int>(tracks_.size())) return;
    // A copy, because the erase below removes the entry while its name is still needed for the
    // log.
    const PlayerTrack t = tracks_[static_cast<size_t>(delete_row_)];
    if (!PlayerTracks(app()).Delete(t.id)) app().log().warning("TrackEditor: could not delete track " + std::to_string(t.id));
    tracks_.erase(tracks_.begin() + delete_row_);
    delete_row_ = -1;
    app().log().log("TrackEditor: deleted \"" + t.name + "\"");
    refresh_list();
}

void TrackEditor::CancelDelete() {
    delete_row_ = -1;
    show("ConfirmDelete", false);
}

// Wraps round: past the last page it goes on with the first.
void TrackEditor::PageNext() {
    ++page_;
    if (page_ * kRows >= static_cast<int>(tracks_.size())) page_ = 0;
    refresh_list();
}

void TrackEditor::PagePrevious() {
    --page_;
    // The last page by index: if a page had 6 rows, 13 tracks would give 12 / 6 = 2, the third
    // page. The max keeps an empty list at page 0.
    if (page_ < 0) page_ = std::max(0, (static_cast<int>(tracks_.size()) - 1) / kRows);
    refresh_list();
}

void TrackEditor::OpenPaste() {
    set_text("Paste/Card/Error", "");
    show("Paste", true);
}

// The clipboard's text goes through the input field, where ImportCode reads it, so the player sees
// what was tried and can correct it.
void TrackEditor::PasteFromClipboard() {
    if (GameObject* g = ui("Paste/Card/Code"))
        if (auto* f = g->get_component<InputField>()) f->set_text(Clipboard::GetText(app()));
    ImportCode();
}

void TrackEditor::ImportCode() {
    std::string code;
    if (GameObject* g = ui("Paste/Card/Code"))
        if (auto* f = g->get_component<InputField>()) code = f->text;
    std::string text, error;
    TrackDraft d;
    // Load runs only on a text that decode accepted, so `error` comes from the step that failed.
    // Nothing has been saved or listed at this point.
    if (!TrackCode::decode(code, text, error) || !d.Load(text, "track code", error)) {
        set_text("Paste/Card/Error", error);
        app().log().warning("TrackEditor: a pasted code was refused: " + error);
        return;
    }
    if (static_cast<int>(tracks_.size()) >= PlayerTracks::kMaxTracks) {
        set_text("Paste/Card/Error", "You have " + std::to_string(tracks_.size()) + " tracks: delete one first.");
        return;
    }
    PlayerTrack t;
    t.name = d.Name();
    d.SetPar(0.0f);  // proven here again before it counts as finishable
    t.level = d.Text();
    // Save gives the new track its id through the reference, so the copy for the list is made
    // after it. The track is listed even if the disk refused it for now.
    PlayerTracks(app()).Save(t);
    tracks_.push_back(t);
    show("Paste", false);
    // The new track is the last one, so its page is opened.
    page_ = (static_cast<int>(tracks_.size()) - 1) / kRows;
    refresh_list();
    app().log().log("TrackEditor: imported \"" + t.name + "\" as track " + std::to_string(t.id));
}

void TrackEditor::ClosePaste() { show("Paste", false); }

// ---------------------------------------------------------------------------------------------- the editor

void TrackEditor::refresh_editor() {
    // The draft may have become shorter since the cursor was set, for example by an undo; the
    // pieces are read by this index below.
    cursor_ = std::clamp(cursor_, 0, std::max(0, draft_.Count() - 1));
    const auto& types = track_piece_types();
    palette_ = std::clamp(palette_, 0, static_cast<int>(types.size()) - 1);
    for (int i = 0; i < static_cast<int>(types.size()) && i < kPaletteSlots; ++i)
        if (GameObject* g = ui("Edit/Palette/Slot" + std::to_string(i) + "/Selected")) g->set_active(i == palette_);
    set_text("Edit/Top/Title", current_.name);
    // The proof shown is the draft's par, not the record's. An edit, undo or redo clears it and so
    // turns the Share button off as well.
    set_text("Edit/Top/Proof", draft_.Par() > 0.0f ? "Finishable \u00b7 par " + seconds_text(draft_.Par()) : "Not verified");
    if (GameObject* share = ui("Edit/Inspector/Share"))
        if (auto* b = share->get_component<Button>()) b->set_interactable(draft_.Par() > 0.0f);
    if (GameObject* g = ui("Edit/Tools/Undo"))
        if (auto* b = g->get_component<Button>()) b->set_interactable(draft_.CanUndo());
    if (GameObject* g = ui("Edit/Tools/Redo"))
        if (auto* b = g->get_component<Button>()) b->set_interactable(draft_.CanRedo());

    const std::string type = draft_.TypeOf(cursor_);
    const TrackPieceType* t = track_piece_type(type);
    set_text("Edit/Inspector/Title", "Piece " + std::to_string(cursor_ + 1) + " of " + std::to_string(draft_.Count()) + ": " +
                                          (t ? t->label : type));
    // Gives the slots the fields of the piece under the cursor, in the order of the type's list. A
    // type with more than kFieldSlots fields shows the first ones. slot_fields_ must change
    // together with the rows, or a slider would set another field than its label says.
    for (int k = 0; k < kFieldSlots; ++k) {
        const std::string row = "Edit/Inspector/Field" + std::to_string(k);
        const bool used = t && k < static_cast<int>(t->fields.size());
        show(row, used);
        slot_fields_[static_cast<size_t>(k)] = used ? t->fields[static_cast<size_t>(k)].name : std::string();
        if (!used) continue;
        const TrackPieceField& f = t->fields[static_cast<size_t>(k)];
        const float v = draft_.FieldOf(cursor_, f.name);
        std::string label = f.name;
        if (!label.empty()) label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
        set_text(row + "/Label", label);
        set_text(row + "/Value", fixed1(v) + " " + f.unit);
        if (GameObject* g = ui(row + "/Slider"))
            if (auto* s = g->get_component<Slider>()) {
                // The range belongs to the previous piece's field until now, so it is set before
                // the value.
                s->minValue = f.min;
                s->maxValue = f.max;
                s->wholeNumbers = f.whole;
                // Without notice, since onValueChanged would call on_field, which would make an
                // edit out of a mere refresh and come back here.
                s->set_value_without_notify(v);
            }
    }
    // A piece with a road can hold coins, a star and nitro; a gap is offered coins alone.
    const bool items = t && t->has_road;
    show("Edit/Inspector/Items", items || type == "gap");
    set_text("Edit/Inspector/Items/Coins/Count", std::to_string(draft_.ItemOf(cursor_, "coins")));
    show("Edit/Inspector/Items/Star", items);
    show("Edit/Inspector/Items/Nitro", items);
    if (GameObject* g = ui("Edit/Inspector/Items/Star/On")) g->set_active(draft_.ItemOf(cursor_, "star") != 0);
    if (GameObject* g = ui("Edit/Inspector/Items/Nitro/On")) g->set_active(draft_.ItemOf(cursor_, "nitro") != 0);
    // Moving the cursor or choosing a type also comes through here but leaves the revision as it
    // is, so the costly rebuild is skipped.
    if (shown_revision_ != draft_.Revision()) rebuild_track();
}

void TrackEditor::rebuild_track() {
    const auto t0 = std::chrono::steady_clock::now();
    if (GameObject* old = shown_.get()) {
        // Hidden before it is destroyed, so the old track is not seen together with the new one
        // even if the object lives a little longer.
        old->set_active(false);
        app().destroy(old);
    }
    GameObject* g = app().create_object("EditorTrack");
    // The object stays inactive until TrackLevel has its build. It is switched on only on the edit
    // screen; otherwise show_screen does that later.
    g->set_active(false);
    g->add_component<TrackLevel>()->use_build(draft_.build());
    g->set_active(screen_ == Screen::Edit);
    shown_ = Handle<GameObject>(g);
    shown_revision_ = draft_.Revision();
    rebuild_ms_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The common end of the edit operations. It refreshes after a refusal too: that puts a slider the
// player has moved back to the value the draft still holds.
void TrackEditor::edited(bool kept, const std::string& why, const std::string& done) {
    if (!kept) {
        say("Not possible: " + why);
        app().log().log("TrackEditor: edit refused: " + why);
    } else {
        say(done);
        // The draft has cleared its own par already; the record must follow, or it would still
        // call the changed track proven.
        current_.finishable = false;
        current_.par = 0.0f;
    }
    refresh_editor();
    aim_camera(false);
}

// Chooses what Append, Insert and Replace will use; the track itself does not change.
void TrackEditor::SelectType(int slot) {
    if (slot < 0 || slot >= static_cast<int>(track_piece_types().size())) return;
    palette_ = slot;
    say(track_piece_types()[static_cast<size_t>(slot)].label + ": APPEND, INSERT or REPLACE.");
    refresh_editor();
}

void TrackEditor::CursorNext() {
    // Stops at the finish, and CursorPrevious at the first piece; neither wraps round.
    cursor_ = std::min(cursor_ + 1, draft_.Count() - 1);
    refresh_editor();
    aim_camera(false);
}

void TrackEditor::CursorPrevious() {
    cursor_ = std::max(cursor_ - 1, 0);
    refresh_editor();
    aim_camera(false);
}

void TrackEditor::Append() {
    std::string why;
    const std::string type = track_piece_types()[static_cast<size_t>(palette_)].type;
    const int before = draft_.Count();
    const bool kept = draft_.Insert(draft_.Count() - 1, TrackDraft::NewPiece(type), why);
    // Works out to the finish's old index, where the first new piece now is. With 2 pieces before,
    // a loop makes 3 and the cursor 3 - 1 - 1 = 1; a kicker with its gap makes 4 and the cursor 4
    // - 1 - 2 = 1.
    if (kept) cursor_ = draft_.Count() - 1 - (draft_.Count() - before);
    edited(kept, why, "Added a " + track_piece_types()[static_cast<size_t>(palette_)].label + " before the finish.");
}

void TrackEditor::Insert() {
    std::string why;
    const auto& t = track_piece_types()[static_cast<size_t>(palette_)];
    // The cursor keeps its number and so stands on the new piece. On the finish this does the same
    // as Append, since the new piece takes the finish's index and pushes it back.
    const bool kept = draft_.Insert(cursor_, TrackDraft::NewPiece(t.type), why);
    edited(kept, why, "Put a " + t.label + " in at piece " + std::to_string(cursor_ + 1) + ".");
}

void TrackEditor::Replace() {
    std::string why;
    const auto& t = track_piece_types()[static_cast<size_t>(palette_)];
    // The new piece starts from its type's start values: the fields, coins, star and nitro of the
    // old one are not carried over, but an undo brings them back.
    const bool kept = draft_.Replace(cursor_, TrackDraft::NewPiece(t.type), why);
    edited(kept, why, "Piece " + std::to_string(cursor_ + 1) + " is a " + t.label + " now.");
}

void TrackEditor::Delete() {
    std::string why;
    // Taken before the removal, because afterwards the same index names another piece.
    const std::string label = piece_label(cursor_);
    const bool kept = draft_.Remove(cursor_, why);
    // The cursor keeps its index and so moves on to what followed, unless the track has become too
    // short. A kicker and its gap take two pieces away at once.
    if (kept) cursor_ = std::min(cursor_, draft_.Count() - 1);
    edited(kept, why, "Took " + label + " away.");
}

void TrackEditor::Undo() {
    // The par is gone even if the undo leads back to pieces that were proven before, so the track
    // has to be verified again.
    if (draft_.Undo()) edited(true, "", "Undone.");
    else say("Nothing to undo.");
}

void TrackEditor::Redo() {
    if (draft_.Redo()) edited(true, "", "Done again.");
    else say("Nothing to redo.");
}

void TrackEditor::MoreCoins() {
    std::string why;
    const int n = std::min(draft_.ItemOf(cursor_, "coins") + 1, TrackPieceItems::kMaxCoins);
    // `why` is passed on by reference, so edited reads what SetItem wrote into it, in whatever
    // order the arguments are evaluated.
    edited(draft_.SetItem(cursor_, "coins", n, why), why, std::to_string(n) + " coins on " + piece_label(cursor_) + ".");
}

void TrackEditor::FewerCoins() {
    std::string why;
    // At 0 the draft drops the "coins" entry altogether.
    const int n = std::max(draft_.ItemOf(cursor_, "coins") - 1, 0);
    edited(draft_.SetItem(cursor_, "coins", n, why), why, std::to_string(n) + " coins on " + piece_label(cursor_) + ".");
}

void TrackEditor::ToggleStar() {
    std::string why;
    const int on = draft_.ItemOf(cursor_, "star") ? 0 : 1;
    edited(draft_.SetItem(cursor_, "star", on, why), why, std::string(on ? "A star on " : "No star on ") + piece_label(cursor_) + ".");
}

void TrackEditor::ToggleNitro() {
    std::string why;
    const int on = draft_.ItemOf(cursor_, "nitro") ? 0 : 1;
    edited(draft_.SetItem(cursor_, "nitro", on, why), why, std::string(on ? "Nitro on " : "No nitro on ") + piece_label(cursor_) + ".");
}

void TrackEditor::on_field(int slot, float value) {
    // Slider events are ignored outside the edit screen and for slots without a field.
    if (screen_ != Screen::Edit || slot < 0 || slot >= static_cast<int>(slot_fields_.size())) return;
    const std::string field = slot_fields_[static_cast<size_t>(slot)];
    if (field.empty()) return;
    std::string why;
    // A drag is one edit: the changes of one field of one piece in a row merge into one undo step.
    const bool kept = draft_.SetField(cursor_, field, value, why, true);
    // Reads the value back from the draft, which rounds to a tenth: a slider at 12.34 reports
    // 12.3. After a refusal it is the old value, and `why` is shown instead.
    edited(kept, why, field + " " + fixed1(draft_.FieldOf(cursor_, field)));
}

// Each step undoes the other: 100 goes to 80 and back to 100. The limits 15 and 600 are those of
// the two-finger zoom as well.
void TrackEditor::ZoomIn() { dist_ = std::max(15.0f, dist_ / 1.25f); }
void TrackEditor::ZoomOut() { dist_ = std::min(600.0f, dist_ * 1.25f); }

// Brings record, file and list in line with the draft. The par decides about the proof: above 0
// means finishable.
bool TrackEditor::save_current() {
    current_.name = draft_.Name();
    current_.level = draft_.Text();
    current_.finishable = draft_.Par() > 0.0f;
    current_.par = draft_.Par();
    const bool ok = PlayerTracks(app()).Save(current_);
    // Searched after Save, which gives a new track its id. That id is not in the list yet, so the
    // track is added; a known id has its entry replaced.
    auto it = std::find_if(tracks_.begin(), tracks_.end(), [&](const PlayerTrack& t) { return t.id == current_.id; });
    if (it == tracks_.end()) tracks_.push_back(current_);
    else *it = current_;
    if (!ok) say("Could not save the track now: the game saves it again when it can.");
    return ok;
}

void TrackEditor::CloseEditor() {
    // Stopped first, so that no result can arrive for a track that is no longer open.
    if (verifier_) CancelVerify();
    save_current();
    if (GameObject* t = shown_.get()) t->set_active(false);
    show_screen(Screen::List);
}

// ---------------------------------------------------------------------------------------------- driving

void TrackEditor::DriveHere() { start_drive(cursor_, false); }
// Starts at piece 0, yet the player comes back to the editor with the cursor where it was.
void TrackEditor::DriveFromStart() { start_drive(0, false); }

// Builds the track a second time, from a text whose spawn lies on the chosen piece; the draft and
// its build keep the normal start. The screen changes only once the run has begun, so a failure
// leaves the player where they were.
void TrackEditor::start_drive(int from_piece, bool from_list) {
    TrackRun* r = run.get();
    if (!r) return;
    TrackBuild build;
    std::string error;
    if (!build_track_text(draft_.TextFrom(from_piece), "track", build, error)) {
        message("This track cannot be driven", error);
        return;
    }
    drive_from_list_ = from_list;
    drive_cursor_ = cursor_;
    // update puts up the result card only while no message is open, so an old one must not stay
    // over the drive.
    show("Message", false);
    if (!r->Begin(std::move(build), GameManager::Instance().CurrentPlayer)) return;
    show_screen(Screen::Drive);
    // Names the piece the car really starts on, which may lie before the cursor, for instance when
    // that is on a loop or a kicker.
    set_text("Drive/Hud/Info", from_list ? current_.name : "Test drive from " + piece_label(draft_.StartPieceFor(from_piece)));
    app().log().log("TrackEditor: test drive of \"" + current_.name + "\" from piece " + std::to_string(draft_.StartPieceFor(from_piece)));
}

// Ends the run whether it is over or still going, then returns to the screen it was started from.
// The editor gets back the cursor it had at the start of the drive.
void TrackEditor::end_drive() {
    if (TrackRun* r = run.get()) r->End();
    show("Message", false);
    if (drive_from_list_) {
        show_screen(Screen::List);
        return;
    }
    cursor_ = drive_cursor_;
    show_screen(Screen::Edit);
    aim_camera(true);
    app().log().log("TrackEditor: back in the editor at piece " + std::to_string(cursor_));
}

// ---------------------------------------------------------------------------------------------- proof

nlohmann::json TrackEditor::proof_objects() const {
    // The run takes this scene's physics settings and car templates, as the scene file has them.
    nlohmann::json objects = nlohmann::json::array();
    // A file that cannot be opened or parsed makes the parser throw. The error is logged, and the
    // array goes back with the objects found so far, possibly none.
    std::ifstream in(app().scenes().scene_path(app().scenes().active_name()));
    try {
        const nlohmann::json doc = nlohmann::json::parse(in);
        for (const auto& o : doc.at("objects"))
            if (o.value("name", "") == "Physics" || o.value("name", "") == "Players") objects.push_back(o);
    } catch (const std::exception& e) {
        app().log().error(std::string("TrackEditor: the scene file cannot be read for the proof run: ") + e.what());
    }
    return objects;
}

// One proof at a time. The verifier gets the level as text and not the draft itself; update asks
// it for progress and calls finish_verify when it is done.
void TrackEditor::Verify() {
    if (verifier_) return;
    verifier_ = std::make_unique<TrackVerifier>();
    verifier_->Start(draft_.Text(), proof_objects(), app().options().content_dir, 0);
    show("Verifying", true);
    if (GameObject* g = ui("Verifying/Card/Fill"))
        if (auto* im = g->get_component<Image>()) im->set_fill_amount(0.0f);
    app().log().log("TrackEditor: verifying \"" + current_.name + "\"");
}

void TrackEditor::CancelVerify() {
    // This waits for the worker to stop. The draft and its par are left as they were.
    verifier_.reset();
    show("Verifying", false);
    say("Verify stopped.");
}

void TrackEditor::finish_verify() {
    // Result returns a copy that outlives the verifier, which is destroyed on the next line. With
    // verifier_ empty, the keyboard works again and Verify can start anew.
    const TrackVerifier::Outcome o = verifier_->Result();
    verifier_.reset();
    show("Verifying", false);
    if (o.finishable) {
        // The par is the expert's time with a little to spare, as on the shipped levels.
        const float par = std::ceil(o.seconds * 1.03f * 10.0f) / 10.0f;
        // Set before save_current, which takes both the proof and the par from the draft.
        draft_.SetPar(par);
        save_current();
        message("Finishable", "The autopilot finished in " + seconds_text(o.seconds) + ". Par: " + seconds_text(par) + ". You can share it now.");
    } else {
        draft_.SetPar(0.0f);
        // A negative piece means the run names no place; the cursor then stays where it is.
        if (o.piece >= 0) cursor_ = std::clamp(o.piece, 0, draft_.Count() - 1);
        const std::string where = o.piece >= 0 ? " (" + piece_label(o.piece) + ")" : std::string();
        message("Not finishable yet", o.reason + where + ". The cursor is there now.");
        aim_camera(false);
    }
    // Shows the new proof and switches the Share button to match it.
    refresh_editor();
}

// ---------------------------------------------------------------------------------------------- sharing

void TrackEditor::Share() {
    // Checked here as well as on the buttons, so an unproven track is turned away however this is
    // called.
    if (draft_.Par() <= 0.0f) {
        message("Verify it first", "Only a track the autopilot has finished can be shared: press VERIFY.");
        return;
    }
    std::string error;
    code_ = TrackCode::encode(draft_.Text(), error);
    if (code_.empty()) {
        message("The code could not be made", error);
        return;
    }
    // Shown in lines (a code has no spaces to break at); the clipboard gets it whole, and a reader drops the
    // line breaks again.
    std::string shown;
    // 130 characters become lines of 56, 56 and 18. code_ itself stays in one piece for CopyCode.
    for (size_t i = 0; i < code_.size(); i += 56) shown += (i ? "\n" : "") + code_.substr(i, 56);
    set_text("ShareCard/Card/Code/Text", shown);
    const bool copied = Clipboard::SetText(app(), code_);
    set_text("ShareCard/Card/Note", copied ? "Copied to the clipboard. Paste it to a friend: PASTE CODE in their track builder."
                                           : "Copy the code by hand: the clipboard did not take it.");
    show("ShareCard", true);
    app().log().log("TrackEditor: shared \"" + draft_.Name() + "\" (" + std::to_string(code_.size()) + " characters)");
}

void TrackEditor::CopyCode() {
    if (!code_.empty() && Clipboard::SetText(app(), code_)) set_text("ShareCard/Card/Note", "Copied to the clipboard.");
}

void TrackEditor::CloseShare() { show("ShareCard", false); }
// After a run has ended, closing its result card is what leaves the drive. While the car is still
// driving, the card just closes.
void TrackEditor::CloseMessage() {
    show("Message", false);
    if (screen_ == Screen::Drive)
        if (TrackRun* r = run.get(); r && !r->driving()) end_drive();
}

// ---------------------------------------------------------------------------------------------- input

void TrackEditor::Back() {
    // Escape in a drive goes back at once, whatever card the drive's end put up.
    if (screen_ == Screen::Drive) {
        end_drive();
        return;
    }
    // One press closes one card, the first open one in this order, and does nothing else. A
    // running proof comes next, and only then is the screen left.
    GameObject* top[] = {ui("Message"), ui("ShareCard"), ui("Paste"), ui("ConfirmDelete")};
    for (GameObject* g : top)
        if (g && g->active_self()) {
            // The same as CancelDelete: the row waiting for an answer is forgotten.
            if (g == ui("ConfirmDelete")) delete_row_ = -1;
            g->set_active(false);
            return;
        }
    if (verifier_) {
        CancelVerify();
        return;
    }
    switch (screen_) {
        case Screen::Drive: end_drive(); return;
        case Screen::Edit: CloseEditor(); return;
        case Screen::List: app().scenes().load(backScene); return;
    }
}

void TrackEditor::keyboard() {
    Input& in = app().input();
    if (auto* uis = app().find_system<UiSystem>(); uis && uis->focused_field()) return;  // typing a code
    // While a card is open or a proof runs, the keys must not change the track behind it.
    if (screen_ != Screen::Edit || open_card("Message") || open_card("ShareCard") || open_card("Paste") || verifier_) return;
    // The commands below form one chain, so at most one of them runs per frame; the camera keys
    // after it are read independently and can be held together.
    const bool ctrl = in.get_key("LeftControl") || in.get_key("RightControl");
    if (ctrl && in.get_key_down("Z")) Undo();
    else if (ctrl && in.get_key_down("Y")) Redo();
    // The arrows, Tab and Enter are the menus' focus (ui_focus.hpp): the editor's own keys are others.
    else if (in.get_key_down("Period")) CursorNext();
    else if (in.get_key_down("Comma")) CursorPrevious();
    else if (in.get_key_down("RightBracket")) SelectType((palette_ + 1) % static_cast<int>(track_piece_types().size()));
    else if (in.get_key_down("LeftBracket")) SelectType((palette_ + static_cast<int>(track_piece_types().size()) - 1) % static_cast<int>(track_piece_types().size()));
    else if (in.get_key_down("N")) Append();
    else if (in.get_key_down("Insert")) Insert();
    else if (in.get_key_down("Delete") || in.get_key_down("Backspace")) Delete();
    else if (in.get_key_down("T")) DriveHere();
    else if (in.get_key_down("PageUp") || in.get_key_down("Equals")) ZoomIn();
    else if (in.get_key_down("PageDown") || in.get_key_down("Minus")) ZoomOut();
    // Unscaled time, so the camera turns and moves at the same pace when the game's time is slowed
    // or stopped.
    const float dt = app().time().unscaled_delta_time;
    if (in.get_key("Q")) yaw_ -= 90.0f * dt;
    if (in.get_key("E")) yaw_ += 90.0f * dt;
    if (in.get_key("R")) pitch_ = std::min(85.0f, pitch_ + 60.0f * dt);
    if (in.get_key("F")) pitch_ = std::max(10.0f, pitch_ - 60.0f * dt);
    const float y = glm::radians(yaw_);
    // Directions on the ground for the present yaw: at 0 degrees forward is +z and right is +x, at
    // 90 degrees forward is +x and right is -z.
    const glm::vec3 fwd(std::sin(y), 0.0f, std::cos(y)), right(std::cos(y), 0.0f, -std::sin(y));
    // Farther away the view moves faster, so it feels alike at each zoom: at distance 100 it is 80
    // units a second.
    const float speed = dist_ * 0.8f * dt;
    // With Ctrl held the letters belong to shortcuts, so they do not move the view.
    if (!ctrl) {
        if (in.get_key("W")) pan_ += fwd * speed;
        if (in.get_key("S")) pan_ -= fwd * speed;
        if (in.get_key("D")) pan_ += right * speed;
        if (in.get_key("A")) pan_ -= right * speed;
    }
}

void TrackEditor::camera_drag() {
    Input& in = app().input();
    if (in.touch_count() == 0) {
        dragging_ = false;
        return;
    }
    const Touch& t = in.get_touch(0);
    if (t.phase == TouchPhase::Began) {
        auto* uis = app().find_system<UiSystem>();
        // Decided once, when the finger comes down: a touch that starts on a button or slider
        // never turns the camera, even if it slides off.
        dragging_ = !(uis && uis->is_pointer_over_ui(t.finger_id));
        drag_last_ = t.position;
        return;
    }
    if (!dragging_) return;
    const glm::vec2 d = t.position - drag_last_;
    drag_last_ = t.position;
    // Two fingers pinch the zoom; one turns and tilts the view.
    if (in.touch_count() >= 2) {
        // Follows the first finger's vertical movement: 50 units up the y axis make the factor 1 -
        // 0.2, so the distance shrinks to 80 percent.
        dist_ = std::clamp(dist_ * (1.0f - d.y * 0.004f), 15.0f, 600.0f);
        return;
    }
    yaw_ += d.x * 0.3f;
    // The same limits as for the R and F keys, so the view neither reaches the ground nor looks
    // straight down.
    pitch_ = std::clamp(pitch_ - d.y * 0.2f, 10.0f, 85.0f);
}

// Aims at the middle of the cursor's piece, taken as the mean of its points on the driving line.
// `snap` also drops the player's panning, turns the view along the track and skips the smoothing;
// without it, only the target moves.
void TrackEditor::aim_camera(bool snap) {
    const auto& line = draft_.build().line;
    glm::vec3 sum(0.0f);
    int n = 0;
    for (const TrackLinePoint& p : line)
        if (p.piece == cursor_) sum += p.position, ++n;
    // A piece without points of its own falls back on the end of the line. With an empty line the
    // old target stays.
    if (n == 0 && !line.empty()) sum = line.back().position, n = 1;
    if (n > 0) target_ = sum / static_cast<float>(n);
    if (GameObject* m = cursorMarker.get()) m->set_position(target_ + glm::vec3(0.0f, 7.0f, 0.0f));
    if (snap) pan_ = glm::vec3(0.0f);
    // Look along the track at the cursor, from behind it.
    if (snap)
        for (const TrackLinePoint& p : line)
            if (p.piece == cursor_) {
                // atan2 takes x before z to fit the yaw used in keyboard and late_update: a piece
                // running along +x gives 90 degrees.
                yaw_ = glm::degrees(std::atan2(p.forward.x, p.forward.z));
                break;
            }
    // A place so far off that late_update takes the wanted position at once instead of gliding
    // there.
    if (snap) eye_ = glm::vec3(1e9f);
}

void TrackEditor::update() {
    if (verifier_) {
        if (GameObject* g = ui("Verifying/Card/Fill"))
            if (auto* im = g->get_component<Image>()) im->set_fill_amount(verifier_->Progress());
        set_text("Verifying/Card/Percent", std::to_string(static_cast<int>(verifier_->Progress() * 100.0f)) + " %");
        // Last in this block, because finish_verify destroys the verifier that the lines above
        // still use.
        if (verifier_->Done()) finish_verify();
    }
    if (screen_ == Screen::Drive) {
        TrackRun* r = run.get();
        if (r) set_text("Drive/Hud/Timer/Text", seconds_text(r->seconds()));
        // Puts the result up once: the open card stops the next frames from doing it again, and
        // closing it ends the drive.
        if (r && !r->driving() && r->state() != TrackRun::State::Idle && !open_card("Message")) {
            const std::string title = r->state() == TrackRun::State::Finished ? "Finished!" : "Run over";
            const std::string body = r->state() == TrackRun::State::Finished
                                         ? "Time: " + seconds_text(r->seconds()) + (draft_.Par() > 0.0f ? " (par " + seconds_text(draft_.Par()) + ")" : "")
                                         : r->OutcomeText() + ".";
            message(title, body + " Press OK or Escape.");
        }
        // The editor's keys and camera stay off during a drive.
        return;
    }
    keyboard();
    if (screen_ == Screen::Edit) camera_drag();
}

void TrackEditor::late_update() {
    if (screen_ != Screen::Edit) return;
    GameObject* cam = editorCamera.get();
    if (!cam) return;
    const float y = glm::radians(yaw_), p = glm::radians(pitch_);
    const glm::vec3 look = target_ + pan_;
    // The eye sits behind the target and above it: with yaw 0, pitch 30 and distance 100 it is
    // 86.6 back along z and 50 up.
    const glm::vec3 want = look + glm::vec3(-std::sin(y) * std::cos(p), std::sin(p), -std::cos(y) * std::cos(p)) * dist_;
    // Covers a part of the remaining way each frame, about 13 percent at 60 frames a second. The
    // limit of 1 keeps a long frame from overshooting.
    const float k = std::min(1.0f, app().time().unscaled_delta_time * 8.0f);
    eye_ = glm::length(eye_ - want) > 1e6f ? want : glm::mix(eye_, want, k);
    cam->set_position(eye_);
    cam->look_at(look);
}

}  // namespace sy
