/*
 * Hands out integer ids for textures and delays all GL work until bind(). picture() and create()
 * fill pixels in memory, external() records a GL name made elsewhere, and bind() makes the texture
 * if it has no name and uploads it if dirty. release_gl() drops the GL names but keeps the ids of
 * pictures and atlases, so a later bind() builds them again.
 */
#include "platform/ui/texture_cache.hpp"

#include <algorithm>

#include <SDL.h>

#include "platform/render/gl_api.hpp"
#include "platform/render/png_io.hpp"
#include "platform/scene/app.hpp"

namespace sy {

// The outputs other than `error` are written only once the picture has been read and its size
// accepted, so a failure leaves them as they were.
bool read_png_rgba(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error) {
    PngImage img;
    if (!read_png(path, img, error)) return false;
    if (img.width <= 0 || img.height <= 0 || img.width > 8192 || img.height > 8192) {
        error = "unsupported picture size";
        return false;
    }
    // Rows bottom-up, so row 0 of the texture is the bottom of the picture (GL's order).
    width = img.width;
    height = img.height;
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    // Copies rows in reverse: in a picture 3 rows high, row 0 comes from source row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(img.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - y)), row,
                    rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    return true;
}

TextureCache::~TextureCache() { release_gl(); }

int TextureCache::create(int width, int height, int channels) {
    const int id = next_++;
    UiTexture& t = textures_[id];
    t.width = width;
    t.height = height;
    t.channels = channels;
    t.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels), 0);
    return id;
}

int TextureCache::external(unsigned gl_name, int width, int height) {
    if (gl_name == 0) return 0;
    // A name not seen before is inserted with id 0, which is never handed out because next_ starts
    // at 1; 0 therefore means a new id is needed. A known name keeps its id and only has its size
    // refreshed.
    int& id = by_gl_name_[gl_name];
    if (id == 0) id = next_++;
    UiTexture& t = textures_[id];
    t.width = width;
    t.height = height;
    t.gl_name = gl_name;
    t.external = true;
    t.dirty = false;
    return id;
}

int TextureCache::picture(const std::string& path) {
    if (path.empty()) return 0;
    if (auto it = by_path_.find(path); it != by_path_.end()) return it->second;
    const int id = next_++;
    // Stored before loading, so a picture that fails is remembered too and is neither read nor
    // warned about again.
    by_path_[path] = id;
    UiTexture& t = textures_[id];
    std::string err;
    // Paths are below content/; a path that climbs out of it is refused.
    if (path.find("..") != std::string::npos || path.front() == '/' ||
        !read_png_rgba(app_.content_path(path), t.width, t.height, t.pixels, err)) {
        // A refused path never reaches the reader, so `err` is still empty here.
        if (err.empty()) err = "the path must stay below content/";
        app_.log().warning("UI picture " + path + " cannot be loaded: " + err);
        // A visible stand-in: a 2x2 magenta and black check.
        t.width = t.height = 2;
        t.channels = 4;
        t.pixels = {255, 0, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 0, 255, 255};
        t.failed = true;
    } else {
        t.file = path;
    }
    t.dirty = true;
    return id;
}

// The pointer survives later additions, since std::map does not move its entries, but release_gl()
// erases external ones.
UiTexture* TextureCache::get(int id) {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : &it->second;
}

unsigned TextureCache::bind(int id) {
    UiTexture* t = get(id);
    if (!t) return 0;
    if (t->external) {
        glBindTexture(GL_TEXTURE_2D, t->gl_name);
        return t->gl_name;
    }
    if (!t->gl_name) {
        GLuint name = 0;
        glGenTextures(1, &name);
        t->gl_name = name;
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A new texture has no contents, so this forces an upload even if the pixels went up to an
        // earlier one.
        t->dirty = true;
    } else {
        glBindTexture(GL_TEXTURE_2D, t->gl_name);
    }
    if (t->dirty) {
        if (t->pixels.empty() && !t->file.empty()) {
            // Let go after an earlier upload: read again (the texture went with a context).
            std::string err;
            int w = 0, h = 0;
            // The size must match, as the entry keeps its recorded width and height; otherwise the
            // picture becomes fully transparent at the old size.
            if (!read_png_rgba(app_.content_path(t->file), w, h, t->pixels, err) || w != t->width || h != t->height) {
                app_.log().warning("UI picture " + t->file + " cannot be loaded again: " + (err.empty() ? "its size changed" : err));
                t->pixels.assign(static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4, 0);
            }
        }
        // GL's default alignment of 4 would expect a one-channel row 5 pixels wide to take 8
        // bytes; the rows here are packed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const GLint fmt = t->channels == 1 ? GL_R8 : GL_RGBA8;
        const GLenum src = t->channels == 1 ? GL_RED : GL_RGBA;
        glTexImage2D(GL_TEXTURE_2D, 0, fmt, t->width, t->height, 0, src, GL_UNSIGNED_BYTE, t->pixels.data());
        t->dirty = false;
        // The driver has its own copy now; glyph atlases keep theirs, as new glyphs are written into it.
        if (!t->file.empty()) std::vector<std::uint8_t>().swap(t->pixels);
    }
    return t->gl_name;
}

void TextureCache::release_gl() {
    // Render textures belong to the renderer; forget them only.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.external) it = textures_.erase(it);
        else ++it;
    }
    // GL may reuse a deleted name for another texture, so old names must not lead to old ids.
    by_gl_name_.clear();
    // Nothing can be deleted without a current context; zeroing the names is enough to make bind()
    // start anew.
    if (!SDL_GL_GetCurrentContext()) {
        for (auto& [id, t] : textures_) t.gl_name = 0;
        return;
    }
    for (auto& [id, t] : textures_)
        if (t.gl_name) {
            GLuint n = t.gl_name;
            glDeleteTextures(1, &n);
            t.gl_name = 0;
        }
}

}  // namespace sy
