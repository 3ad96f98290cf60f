#pragma once
// Share codes: a player's track as a short line of text that can be sent in a message and pasted on
// another machine.
//
//   "SY1." + base64url( raw deflate of the level's JSON text, with a fixed preset dictionary
//                       + CRC-32 of that JSON text, 4 bytes big-endian )
//
// "SY" says it is a track code, the digit after it is the version of the code (a later game that changes the
// form writes "SY2." and still reads "SY1."). The JSON is a level file as content/levels/ holds them (name,
// par, spawn, pieces), so decoding ends in the same strict reader as the shipped levels: a code whose text
// decodes but whose track breaks a rule (too many pieces, a field out of range) is refused with the reader's
// message. Nothing here touches a file; a refused code changes nothing.
#include <string>

namespace sy {

struct TrackCode {
    static constexpr const char* kPrefix = "SY";
    static constexpr int kVersion = 1;
    static constexpr size_t kMaxCodeLength = 12000;  // characters of a pasted code
    static constexpr size_t kMaxTextLength = 96 * 1024;  // bytes of JSON a code may unpack to

    // The code of a level's JSON text; empty with `error` set when zlib fails.
    static std::string encode(const std::string& level_json, std::string& error);
    // The level's JSON text of a code, checked by the track builder; false with one message for a player
    // in `error` ("This is not a track code.", "This track code is damaged: ...").
    static bool decode(const std::string& code, std::string& level_json, std::string& error);
};

}  // namespace sy
