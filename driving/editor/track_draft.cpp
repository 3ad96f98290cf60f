/*
 * Keeps a list of track pieces that builds, together with its build and its undo history. The edit
 * methods change a copy of the list and hand it to Try, which turns it into level text, runs the
 * track builder on it and swaps list and build in together when that succeeds. Undo and Redo store
 * piece lists without their builds, so they run the builder again. A change of the pieces clears
 * the par and raises the revision, by which the editor sees that its picture is out of date.
 */
#include "driving/editor/track_draft.hpp"

#include <algorithm>
#include <cmath>

#include "core/strict_fields.hpp"
#include "driving/track/track_pieces.hpp"

namespace sy {

namespace {

// A value as a slider leaves it: a tenth of its unit is as fine as a player can set it, and it keeps the
// text (and a share code) short.
double tidy(float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; }

// A missing type or one that is not a string gives false, so pieces from a loaded text can be
// asked before the builder has judged them.
bool is_type(const nlohmann::ordered_json& piece, const char* type) {
    auto it = piece.find("type");
    return it != piece.end() && it->is_string() && it->get<std::string>() == type;
}

}  // namespace

// The revision is set back because Try counts the first two pieces as an edit.
TrackDraft TrackDraft::Fresh(const std::string& name) {
    TrackDraft d;
    d.SetName(name);
    std::string error;
    d.Try({NewPiece("straight"), NewPiece("finish")}, error);
    d.undo_.clear();
    d.revision_ = 0;
    return d;
}

// Optional fields are left out, which keeps the text short; FieldOf gives their start value. An
// unknown type yields a piece with nothing but its type, and the builder decides about it when the
// piece is tried.
TrackDraft::json TrackDraft::NewPiece(const std::string& type) {
    json p = json::object();
    p["type"] = type;
    if (const TrackPieceType* t = track_piece_type(type))
        for (const TrackPieceField& f : t->fields)
            if (f.required) p[f.name] = tidy(f.start);
    return p;
}

void TrackDraft::SetName(const std::string& name) {
    // Cut at a character boundary: the name is UTF-8.
    std::string n = name;
    // n[cut] is the first byte to go. If it continues a character (10xxxxxx), the cut moves back
    // to that character's first byte: a two-byte character at 31 and 32 makes the cut 31. Half a
    // character would make the JSON library's dump() throw.
    if (n.size() > kMaxName) {
        size_t cut = kMaxName;
        while (cut > 0 && (static_cast<unsigned char>(n[cut]) & 0xC0) == 0x80) --cut;
        n.resize(cut);
    }
    name_ = n.empty() ? "My track" : n;
}

// Everything is read into a second draft, and this one is replaced as the last step, so a failed
// load leaves it as it was. A successful load empties the undo and redo history.
bool TrackDraft::Load(const std::string& level_text, const std::string& label, std::string& error) {
    json root;
    try {
        root = json::parse(level_text);
    } catch (const std::exception& e) {
        error = label + ": not valid JSON: " + e.what();
        return false;
    }
    if (!root.is_object() || !root.contains("pieces") || !root["pieces"].is_array()) {
        error = label + ": field \"pieces\": expected a list of pieces";
        return false;
    }
    TrackDraft d;
    d.extra_ = json::object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        // Both are written anew by TextOf, the spawn from the piece the caller wants to start on.
        if (it.key() == "pieces" || it.key() == "spawn") continue;
        if (it.key() == "name") d.SetName(it->is_string() ? it->get<std::string>() : std::string());
        else if (it.key() == "par" && it->is_number()) d.par_ = it->get<float>();
        else d.extra_[it.key()] = *it;
    }
    std::vector<json> pieces(root["pieces"].begin(), root["pieces"].end());
    std::string why;
    if (!d.Try(std::move(pieces), why)) {
        error = why;
        return false;
    }
    d.undo_.clear();
    d.revision_ = 0;
    *this = std::move(d);
    return true;
}

std::string TrackDraft::TextOf(const std::vector<json>& pieces, int spawn_piece) const {
    json root = json::object();
    root["name"] = name_;
    if (par_ > 0.0f) root["par"] = tidy(par_);
    // Fields this class does not know go back into the text, so they survive loading and saving.
    for (auto it = extra_.begin(); it != extra_.end(); ++it) root[it.key()] = *it;
    root["spawn"] = {{"piece", spawn_piece}, {"at", 2}};
    root["pieces"] = pieces;
    return root.dump();
}

std::string TrackDraft::Text() const { return TextOf(pieces_, 0); }

// Walks back to a piece a car can start on and settles for piece 0 if there is none. With a kicker
// at 2 and the finish at 3, a start from 3 passes both and ends at 1 if that piece has a road.
int TrackDraft::StartPieceFor(int piece) const {
    for (int i = std::min(piece, Count() - 1); i > 0; --i) {
        const TrackPieceType* t = track_piece_type(TypeOf(i));
        // A kicker's end is a jump's lip: start on what leads to it.
        if (t && t->has_road && t->type != "loop" && t->type != "kicker" && t->type != "finish") return i;
    }
    return 0;
}

std::string TrackDraft::TextFrom(int piece) const { return TextOf(pieces_, StartPieceFor(piece)); }

std::string TrackDraft::TypeOf(int i) const {
    if (i < 0 || i >= Count()) return {};
    const json& p = pieces_[static_cast<size_t>(i)];
    auto it = p.find("type");
    return it != p.end() && it->is_string() ? it->get<std::string>() : std::string();
}

float TrackDraft::FieldOf(int i, const std::string& field) const {
    if (i < 0 || i >= Count()) return 0.0f;
    const json& p = pieces_[static_cast<size_t>(i)];
    if (auto it = p.find(field); it != p.end() && it->is_number()) return it->get<float>();
    const TrackPieceType* t = track_piece_type(TypeOf(i));
    const TrackPieceField* f = t ? track_piece_field(*t, field) : nullptr;
    return f ? f->start : 0.0f;
}

// Reads flags and counts alike: true is 1, false or a missing item 0, a whole number itself.
int TrackDraft::ItemOf(int at, const std::string& item) const {
    if (at < 0 || at >= Count()) return 0;
    const json& p = pieces_[static_cast<size_t>(at)];
    auto it = p.find(item);
    if (it == p.end()) return 0;
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    return it->is_number_integer() ? it->get<int>() : 0;
}

// The one way in for new pieces. On failure the members are untouched and `error` holds the
// builder's message.
bool TrackDraft::Try(std::vector<json> pieces, std::string& error, const std::string& merge_key) {
    TrackBuild b;
    if (!build_track_text(TextOf(pieces, 0), "track", b, error)) {
        // "track: piece 3: field ..." reads better without the label in the editor.
        if (error.rfind("track: ", 0) == 0) error = error.substr(7);
        return false;
    }
    // In a merged step undo_ already holds the list from before the drag. Radius 10 dragged to 11
    // and then 12 leaves one entry, the one with 10, so a single undo goes back to it.
    const bool merged = !merge_key.empty() && merge_key == last_key_ && !undo_.empty();
    // The very first list of an empty draft has nothing before it, so no undo entry is made.
    if (!merged && (!pieces_.empty() || !undo_.empty())) {
        undo_.push_back(std::move(pieces_));
        if (undo_.size() > kMaxUndo) undo_.erase(undo_.begin());
    }
    last_key_ = merge_key;
    redo_.clear();
    pieces_ = std::move(pieces);
    build_ = std::move(b);
    par_ = 0.0f;  // a changed track has to be proven again
    ++revision_;
    return true;
}

bool TrackDraft::Insert(int at, const json& piece, std::string& error) {
    // An index out of range means the end, and the end means just before the finish: with 3
    // pieces, 7 becomes 3 and then 2.
    if (at < 0 || at > Count()) at = Count();
    if (at == Count() && Count() > 0) at = Count() - 1;  // the finish stays last
    std::vector<json> next = pieces_;
    next.insert(next.begin() + at, piece);
    if (is_type(piece, "kicker") && !(at + 1 < static_cast<int>(next.size()) && is_type(next[static_cast<size_t>(at + 1)], "gap")))
        next.insert(next.begin() + at + 1, NewPiece("gap"));
    return Try(std::move(next), error);
}

bool TrackDraft::Replace(int at, const json& piece, std::string& error) {
    if (at < 0 || at >= Count()) {
        error = "there is no piece " + std::to_string(at) + " to replace";
        return false;
    }
    std::vector<json> next = pieces_;
    next[static_cast<size_t>(at)] = piece;
    // A kicker is given a gap if none follows. Other combinations are left to the builder to
    // accept or refuse.
    if (is_type(piece, "kicker") && !(at + 1 < Count() && is_type(next[static_cast<size_t>(at + 1)], "gap")))
        next.insert(next.begin() + at + 1, NewPiece("gap"));
    return Try(std::move(next), error);
}

bool TrackDraft::Remove(int at, std::string& error) {
    if (at < 0 || at >= Count()) {
        error = "there is no piece " + std::to_string(at) + " to remove";
        return false;
    }
    if (is_type(pieces_[static_cast<size_t>(at)], "finish")) {
        error = "the finish stays: every track ends with one";
        return false;
    }
    std::vector<json> next = pieces_;
    int first = at, count = 1;
    // The pair goes in one edit, whichever half was named: with the kicker at 3 and the gap at 4,
    // Remove(4) erases from 3 on, two pieces.
    if (is_type(next[static_cast<size_t>(at)], "kicker") && at + 1 < Count() && is_type(next[static_cast<size_t>(at + 1)], "gap")) count = 2;
    else if (is_type(next[static_cast<size_t>(at)], "gap") && at > 0 && is_type(next[static_cast<size_t>(at - 1)], "kicker")) first = at - 1, count = 2;
    next.erase(next.begin() + first, next.begin() + first + count);
    return Try(std::move(next), error);
}

bool TrackDraft::SetField(int at, const std::string& field, float value, std::string& error, bool merge) {
    if (at < 0 || at >= Count()) {
        error = "there is no piece " + std::to_string(at);
        return false;
    }
    std::vector<json> next = pieces_;
    next[static_cast<size_t>(at)][field] = tidy(value);
    // The key holds index and field, as in "1.radius", so moving to another field or piece starts
    // a new undo step.
    return Try(std::move(next), error, merge ? std::to_string(at) + "." + field : std::string());
}

bool TrackDraft::SetItem(int at, const std::string& item, int value, std::string& error) {
    if (at < 0 || at >= Count()) {
        error = "there is no piece " + std::to_string(at);
        return false;
    }
    std::vector<json> next = pieces_;
    json& p = next[static_cast<size_t>(at)];
    // No coins, star or nitro means no key at all, not a 0 or false, which keeps the text short.
    if (item == "coins") {
        if (value > 0) p["coins"] = std::clamp(value, 0, TrackPieceItems::kMaxCoins);
        else p.erase("coins");
    } else if (item == "star" || item == "nitro") {
        if (value) p[item] = true;
        else p.erase(item);
    } else {
        error = "a piece holds no \"" + item + "\"";
        return false;
    }
    return Try(std::move(next), error);
}

bool TrackDraft::Undo() {
    if (undo_.empty()) return false;
    std::vector<json> prev = std::move(undo_.back());
    undo_.pop_back();
    TrackBuild b;
    std::string error;
    if (!build_track_text(TextOf(prev, 0), "track", b, error)) return false;  // every kept state built once
    redo_.push_back(std::move(pieces_));
    // Without this, the next step of the same slider would merge into an entry that belongs to an
    // earlier edit.
    last_key_.clear();
    pieces_ = std::move(prev);
    build_ = std::move(b);
    par_ = 0.0f;
    // The revision goes up here too, never back, so a comparison with an older number shows the
    // change.
    ++revision_;
    return true;
}

bool TrackDraft::Redo() {
    if (redo_.empty()) return false;
    std::vector<json> next = std::move(redo_.back());
    redo_.pop_back();
    TrackBuild b;
    std::string error;
    if (!build_track_text(TextOf(next, 0), "track", b, error)) return false;
    undo_.push_back(std::move(pieces_));
    last_key_.clear();
    pieces_ = std::move(next);
    build_ = std::move(b);
    par_ = 0.0f;
    ++revision_;
    return true;
}

}  // namespace sy
