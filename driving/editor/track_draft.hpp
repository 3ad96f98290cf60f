#pragma once
// The track a player is building: a level's piece list (the same JSON as content/levels/ holds) with the
// edits of the track editor. Every edit is tried on a copy and kept only when the track still builds, so the
// draft is always a track the game can play; a refused edit leaves it as it was and says why in the
// builder's words. Each kept edit can be undone and redone; the finish stays the last piece.
//
//   TrackDraft d = TrackDraft::Fresh("My track");           // a straight and the finish
//   std::string why;
//   d.Insert(1, TrackDraft::NewPiece("loop"), why);          // before the finish
//   d.SetField(1, "radius", 11, why);
//   d.Undo();
//   d.build();                                                // the last good TrackBuild
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "driving/track/track_builder.hpp"

namespace sy {

class TrackDraft {
public:
    using json = nlohmann::ordered_json;
    static constexpr size_t kMaxUndo = 200;
    static constexpr size_t kMaxName = 32;

    // A straight and the finish, built.
    static TrackDraft Fresh(const std::string& name);
    // A piece of that type with each field at its start value (the track builder's list).
    static json NewPiece(const std::string& type);
    // Reads a level's JSON text (a shared code's or a saved track's); false with the builder's message.
    bool Load(const std::string& level_text, const std::string& label, std::string& error);

    // The level's JSON text, compact: what a code or a file stores.
    std::string Text() const;
    // The same level starting at piece `piece` (or the nearest piece before it the car can stand on): a test
    // drive from the editor's cursor.
    std::string TextFrom(int piece) const;
    // The piece the car starts on when the drive starts from `piece`.
    int StartPieceFor(int piece) const;

    int Count() const { return static_cast<int>(pieces_.size()); }
    const json& Piece(int i) const { return pieces_.at(static_cast<size_t>(i)); }
    std::string TypeOf(int i) const;
    float FieldOf(int i, const std::string& field) const;  // its value, or the field's start value when absent
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    float Par() const { return par_; }
    void SetPar(float par) { par_ = par; }

    // Edits. `at` is a piece index; the finish can be replaced by nothing but a finish, and cannot be removed.
    bool Insert(int at, const json& piece, std::string& error);  // before piece `at`; a kicker brings its gap
    bool Replace(int at, const json& piece, std::string& error);
    bool Remove(int at, std::string& error);  // a kicker goes with its gap, a gap with its kicker
    // `merge`: one step of a slider's drag; the changes of the same field of the same piece in a row make one
    // undo step.
    bool SetField(int at, const std::string& field, float value, std::string& error, bool merge = false);
    // The items on a piece: "coins" (0..40), "star" and "nitro" (0 or 1).
    bool SetItem(int at, const std::string& item, int value, std::string& error);
    int ItemOf(int at, const std::string& item) const;

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    bool Undo();
    bool Redo();
    // Counts kept edits (undo and redo count too): the editor's sign that the track changed.
    int Revision() const { return revision_; }

    const TrackBuild& build() const { return build_; }

private:
    std::string TextOf(const std::vector<json>& pieces, int spawn_piece) const;
    bool Try(std::vector<json> pieces, std::string& error, const std::string& merge_key = {});
    std::string name_ = "My track";
    float par_ = 0.0f;
    json extra_ = json::object();  // other level fields a loaded code carried (start, width, ...)
    std::vector<json> pieces_;
    std::vector<std::vector<json>> undo_, redo_;
    TrackBuild build_;
    int revision_ = 0;
    std::string last_key_;  // the merge key of the last kept edit
};

}  // namespace sy
