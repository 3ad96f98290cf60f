#pragma once
// What a frame would put on the screen, written down as bytes: the renderer's draw lists with their
// transforms, colours, materials and uniforms, the cameras, the window size, and whatever overlays (the UI's
// batch with its fills and text quads) add. Two frames with equal records show the same picture, so the
// second need not be drawn or swapped. Meshes and materials are written by address and version; the
// record holds them, so nothing new can take their address while it is compared against.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace sy {

class FrameRecord {
public:
    void clear() {
        bytes_.clear();
        held_.clear();
        must_draw_ = false;
    }
    // Values without padding bytes only (numbers, glm vectors and matrices, vertices), so equal values
    // give equal bytes.
    template <class T>
    void add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        raw(&v, sizeof v);
    }
    void add(const std::string& s) {
        add(s.size());
        raw(s.data(), s.size());
    }
    template <class T>
    void add_all(const std::vector<T>& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        add(v.size());
        raw(v.data(), v.size() * sizeof(T));
    }
    void raw(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        bytes_.insert(bytes_.end(), p, p + n);
    }
    void hold(std::shared_ptr<const void> object) { held_.push_back(std::move(object)); }

    // Something this frame shows cannot be told from the record (a texture whose pixels changed): draw it.
    void must_draw() { must_draw_ = true; }
    bool needs_drawing() const { return must_draw_; }

    bool same_picture(const FrameRecord& shown) const { return !must_draw_ && !shown.bytes_.empty() && bytes_ == shown.bytes_; }
    std::size_t size() const { return bytes_.size(); }
    // Whether the first `n` bytes of both are equal.
    bool same_start(const FrameRecord& other, std::size_t n) const {
        return n <= bytes_.size() && n <= other.bytes_.size() && std::memcmp(bytes_.data(), other.bytes_.data(), n) == 0;
    }

private:
    std::vector<unsigned char> bytes_;
    std::vector<std::shared_ptr<const void>> held_;
    bool must_draw_ = false;
};

}  // namespace sy
