/*
 * Packs a level's JSON text into one line a player can paste, and turns such a line back into
 * checked text. Encoding deflates the text against the fixed dictionary, adds the checksum of the
 * unpacked text and writes the bytes as letters, digits, '-' and '_'. Decoding goes the other way,
 * from the cheap tests (length, prefix, version) to unpacking, the checksum and at last the track
 * builder. Both ways must use the same dictionary and raw deflate form, or the data does not
 * unpack. No state is kept between calls.
 */
#include "driving/editor/track_code.hpp"

#include <cctype>
#include <cstdint>
#include <vector>

#include <openssl/evp.h>
#include <zlib.h>

#include "driving/track/track_builder.hpp"

namespace sy {

namespace {

// The preset dictionary of version 1: the words a level's text is made of. It is part of the code's form and
// must never change for version 1 (a new piece type's words can only go into a later version's dictionary).
const std::string kDictionaryV1 =
    "\"star\":true\"nitro\":true\"boost\":true\"checkpoint\":true\"offset\":\"coins\":"
    "{\"type\":\"timedgap\",\"length\":\"away\":\"bridged\":"
    "{\"type\":\"platform\",\"length\":\"rise\":\"ride\":"
    "{\"type\":\"beam\",\"length\":\"width\":"
    "{\"type\":\"bridge\",\"length\":\"width\":"
    "{\"type\":\"megaramp\",\"drop\":\"slope\":"
    "{\"type\":\"bank\",\"radius\":\"angle\":\"bank\":"
    "{\"type\":\"finish\",\"length\":30}]"
    "{\"type\":\"loop\",\"radius\":10,\"shift\":"
    "{\"type\":\"kicker\",\"length\":\"angle\":15},{\"type\":\"gap\",\"length\":20,\"speed\":26"
    "{\"type\":\"ramp\",\"length\":40,\"rise\":"
    "{\"type\":\"curve\",\"radius\":40,\"angle\":90},"
    "{\"type\":\"straight\",\"length\":40},"
    "{\"name\":\"\",\"par\":\"pieces\":[\"spawn\":{\"at\":2,\"piece\":0},"
    "{\"type\":\"straight\",\"length\":";

// EVP_EncodeBlock writes four characters for every three bytes and then a closing NUL, hence the
// extra place that the resize drops again. Five bytes get 4 * 2 + 1 = 9 places, become 8
// characters and, without the one '=', end as 7.
std::string to_base64url(const std::vector<unsigned char>& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    while (!out.empty() && out.back() == '=') out.pop_back();
    for (char& c : out) c = c == '+' ? '-' : c == '/' ? '_' : c;
    return out;
}

// The padding that was cut off follows from the length: 7 characters get one '=' and decode to 6
// bytes, the last of them mere padding. A '+', '/' or '=' in the input is refused, since
// to_base64url leaves none.
bool from_base64url(std::string text, std::vector<unsigned char>& out) {
    for (char& c : text) {
        if (c == '-') c = '+';
        else if (c == '_') c = '/';
        else if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    // One character beyond a group of four carries six bits, less than a byte, so no encoder ends
    // there.
    if (text.size() % 4 == 1) return false;
    size_t pad = 0;
    while (text.size() % 4) text.push_back('='), ++pad;
    out.assign(text.size() / 4 * 3, 0);
    // The result counts the bytes that '=' stands for, so pad has to come off it afterwards.
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0 || static_cast<size_t>(n) < pad) return false;
    out.resize(static_cast<size_t>(n) - pad);
    return true;
}

std::uint32_t crc_of(const std::string& text) {
    return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

}  // namespace

std::string TrackCode::encode(const std::string& level_json, std::string& error) {
    z_stream z{};
    // Raw deflate (no zlib header or trailer: the code carries its own checksum), best compression.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        error = "zlib could not start";
        return {};
    }
    deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(kDictionaryV1.data()), static_cast<uInt>(kDictionaryV1.size()));
    std::vector<unsigned char> bytes(deflateBound(&z, static_cast<uLong>(level_json.size())) + 4);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(level_json.data()));
    z.avail_in = static_cast<uInt>(level_json.size());
    z.next_out = bytes.data();
    z.avail_out = static_cast<uInt>(bytes.size() - 4);
    // One call is enough because deflateBound sized the buffer for the worst case; anything but
    // Z_STREAM_END means the output is incomplete.
    const int r = deflate(&z, Z_FINISH);
    const size_t used = z.total_out;
    deflateEnd(&z);
    if (r != Z_STREAM_END) {
        error = "zlib could not pack the track";
        return {};
    }
    bytes.resize(used);
    const std::uint32_t crc = crc_of(level_json);
    // Highest byte first: 0x12345678 goes in as 12, 34, 56, 78, the order in which decode shifts
    // them together.
    for (int s = 24; s >= 0; s -= 8) bytes.push_back(static_cast<unsigned char>(crc >> s));
    return std::string(kPrefix) + std::to_string(kVersion) + "." + to_base64url(bytes);
}

// level_json is emptied first and filled after the last check, so it is empty after a failure. It
// must not be the same string as `pasted`.
bool TrackCode::decode(const std::string& pasted, std::string& level_json, std::string& error) {
    level_json.clear();
    // What a chat or a mail client adds round a pasted code (spaces, line breaks) is not part of it.
    std::string code;
    for (char c : pasted)
        if (!std::isspace(static_cast<unsigned char>(c))) code.push_back(c);
    if (code.empty()) {
        error = "There is no track code to read.";
        return false;
    }
    if (code.size() > kMaxCodeLength) {
        error = "This is not a track code: it is far longer than any track's code.";
        return false;
    }
    const size_t dot = code.find('.');
    // The version needs at least one character: the dot of "SY1." is at 3, that of "SY." at 2,
    // which is refused.
    if (code.rfind(kPrefix, 0) != 0 || dot == std::string::npos || dot < 3) {
        error = "This is not a track code (a code starts with \"SY1.\").";
        return false;
    }
    const std::string version = code.substr(2, dot - 2);
    // At most four digits, so std::stoi below can neither overflow nor throw.
    bool digits = version.size() <= 4;
    for (char c : version) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (!digits) {
        error = "This is not a track code (a code starts with \"SY1.\").";
        return false;
    }
    if (std::stoi(version) != kVersion) {
        error = std::stoi(version) > kVersion ? "This track code was made by a newer version of the game: update the game to play it."
                                               : "This is not a track code (a code starts with \"SY1.\").";
        return false;
    }
    std::vector<unsigned char> bytes;
    // Four bytes are the checksum, so fewer than five leave no packed data.
    if (!from_base64url(code.substr(dot + 1), bytes) || bytes.size() < 5) {
        error = "This track code is damaged: it holds characters a code never has, or it was cut short.";
        return false;
    }
    const size_t packed = bytes.size() - 4;
    std::uint32_t want = 0;
    for (size_t i = 0; i < 4; ++i) want = want << 8 | bytes[packed + i];

    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) {
        error = "This track code could not be unpacked.";
        return false;
    }
    inflateSetDictionary(&z, reinterpret_cast<const Bytef*>(kDictionaryV1.data()), static_cast<uInt>(kDictionaryV1.size()));
    // The fixed buffer bounds what a short code can unpack to. If it fills before the stream ends,
    // inflate does not return Z_STREAM_END and `got` is above kMaxTextLength, which picks the
    // first message below.
    std::string text(kMaxTextLength + 1, '\0');
    z.next_in = bytes.data();
    z.avail_in = static_cast<uInt>(packed);
    z.next_out = reinterpret_cast<Bytef*>(text.data());
    z.avail_out = static_cast<uInt>(text.size());
    const int r = inflate(&z, Z_FINISH);
    const size_t got = z.total_out;
    const size_t left = z.avail_in;
    inflateEnd(&z);
    // Bytes left after the end of the stream are refused as well: the packed part has to be used
    // up exactly.
    if (r != Z_STREAM_END || left != 0) {
        error = got > kMaxTextLength ? "This track code unpacks to far more than any track holds."
                                     : "This track code is damaged: it could not be unpacked.";
        return false;
    }
    text.resize(got);
    // Compared before the builder runs, so a damaged text is reported as damage and not as a fault
    // in some piece.
    if (crc_of(text) != want) {
        error = "This track code is damaged: its checksum does not match.";
        return false;
    }
    // The same strict reader as every shipped level: it names the piece and the field at fault.
    TrackBuild build;
    std::string why;
    if (!build_track_text(text, "track code", build, why)) {
        error = "This track code's track cannot be built (" + why + ").";
        return false;
    }
    level_json = std::move(text);
    return true;
}

}  // namespace sy
