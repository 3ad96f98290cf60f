/*
 * Holds the table of track piece types: for each one its key, its label and its numeric fields
 * with range, starting value and unit, plus flags on where it may stand. The table is made once on
 * first use, and the two lookup functions search it by name, first the type and then a field of
 * that type.
 */
#include "driving/track/track_pieces.hpp"

namespace sy {

namespace {

// Argument order is lowest, highest, starting value. req and opt differ in just one flag, whether
// the field must be given.
TrackPieceField req(const char* name, float lo, float hi, float start, const char* unit) { return {name, lo, hi, start, true, false, unit}; }
TrackPieceField opt(const char* name, float lo, float hi, float start, const char* unit) { return {name, lo, hi, start, false, false, unit}; }

std::vector<TrackPieceType> make_types() {
    std::vector<TrackPieceType> t;
    t.push_back({"straight", "Straight", {req("length", 2, 400, 40, "m")}});
    // A straight whose road narrows or widens to `width`; the pieces after it keep that width.
    t.push_back({"taper", "Taper", {req("length", 10, 200, 40, "m"), req("width", 4, 16, 6, "m")}});
    t.push_back({"ramp", "Ramp", {req("length", 10, 300, 40, "m"), req("rise", -60, 60, 6, "m")}});
    // The angle is signed, so one piece type covers turns to both sides.
    t.push_back({"curve", "Curve", {req("radius", 20, 300, 40, "m"), req("angle", -180, 180, 90, "deg")}});
    t.push_back({"bank", "Bank", {req("radius", 20, 300, 40, "m"), req("angle", -180, 180, 90, "deg"), req("bank", 5, 45, 20, "deg")}});
    {
        TrackPieceType k{"kicker", "Kicker", {req("length", 3, 40, 10, "m"), req("angle", 5, 40, 15, "deg")}};
        // Flags are set on a named copy, which must happen before push_back copies it into the
        // table.
        k.needs_gap_after = true;
        t.push_back(k);
    }
    {
        TrackPieceType g{"gap", "Gap", {req("length", 3, 80, 20, "m"), req("speed", 10, 60, 26, "m/s")}};
        // A gap cannot open a track, as there would be no road to jump from.
        g.first_allowed = false;
        g.has_road = false;
        t.push_back(g);
    }
    t.push_back({"megaramp", "Megaramp", {req("drop", 10, 80, 40, "m"), opt("slope", 15, 50, 35, "deg")}});
    t.push_back({"loop", "Loop", {req("radius", 8, 12, 10, "m"), opt("shift", 0, 30, 9, "m")}});
    t.push_back({"bridge", "Bridge", {req("length", 5, 300, 40, "m"), opt("width", 3, 12, 5, "m")}});
    t.push_back({"beam", "Beam", {req("length", 5, 200, 30, "m"), opt("width", 2, 6, 2.6f, "m")}});
    {
        TrackPieceType p{"platform", "Platform", {req("length", 6, 40, 16, "m"), opt("rise", -10, 10, 0, "m"), opt("ride", 1.5f, 12, 4, "s")}};
        p.first_allowed = false;
        p.has_road = false;
        t.push_back(p);
    }
    {
        TrackPieceType p{"timedgap", "Timed gap", {req("length", 3, 12, 6, "m"), opt("away", 0.8f, 4, 1.5f, "s"), opt("bridged", 1, 6, 2.5f, "s")}};
        p.first_allowed = false;
        p.has_road = false;
        t.push_back(p);
    }
    t.push_back({"finish", "Finish", {opt("length", 16, 60, 30, "m")}});
    return t;
}

}  // namespace

const std::vector<TrackPieceType>& track_piece_types() {
    // Made on the first call and never changed, so pointers from the lookups below stay valid
    // until the program ends.
    static const std::vector<TrackPieceType> types = make_types();
    return types;
}

// Matches the key exactly, "timedgap" and not the label "Timed gap". An unknown key gives nullptr,
// which callers must check.
const TrackPieceType* track_piece_type(const std::string& type) {
    for (const TrackPieceType& t : track_piece_types())
        if (t.type == type) return &t;
    return nullptr;
}

// The result points into the given type, so it lives as long as that type does.
const TrackPieceField* track_piece_field(const TrackPieceType& type, const std::string& name) {
    for (const TrackPieceField& f : type.fields)
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace sy
