#pragma once
// The piece types of the track builder and the fields each one reads, with their legal ranges. The builder
// (track_builder.cpp) reads every piece's own fields through this list, so the list and the builder cannot
// disagree; the track editor (driving/editor/) builds its palette and its sliders from it, so a new piece
// type added here shows up there by itself.
//
//   for (const TrackPieceType& t : track_piece_types())
//       for (const TrackPieceField& f : t.fields) ...   // "ramp": length 10..300, rise -60..60
#include <string>
#include <vector>

namespace sy {

struct TrackPieceField {
    std::string name;
    float min = 0.0f, max = 0.0f;
    // A new piece's value in the editor; for an optional field also the builder's value when it is absent
    // (unless the builder works it out from the other fields, as a loop's shift).
    float start = 0.0f;
    bool required = true;
    bool whole = false;
    std::string unit;  // "m", "deg", "s", "m/s"
};

struct TrackPieceType {
    std::string type;   // the piece's "type" in a level file
    std::string label;  // what a player reads: "Timed gap"
    std::vector<TrackPieceField> fields;
    bool first_allowed = true;   // a level may start with it
    bool needs_gap_after = false;  // a kicker: the next piece must be a gap
    bool has_road = true;        // the car can stand on it (items, the start)
};

// Every piece type, in the order the editor shows them; "finish" is last.
const std::vector<TrackPieceType>& track_piece_types();
// nullptr for a type the builder does not know.
const TrackPieceType* track_piece_type(const std::string& type);
const TrackPieceField* track_piece_field(const TrackPieceType& type, const std::string& name);

// The items any piece may carry.
struct TrackPieceItems {
    static constexpr int kMaxCoins = 40;
    static constexpr float kMaxOffset = 8.0f;
};

}  // namespace sy
