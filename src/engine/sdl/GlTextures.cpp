/*
 * Turns image references and names into GL textures on demand and caches them, by image address in
 * one map and by name in the other. Both Get overloads compare the cached entry with its source
 * and call Upload when the image or its revision differs; a name is looked up in Textures first
 * and as a PNG after that. Collect drops entries whose image is gone, while named ones stay until
 * Clear. Uploading and deleting need the GL context current, and that includes the destructor when
 * textures are left.
 */
#include "engine/sdl/GlTextures.h"

#include "engine/Application.h"
#include "engine/Log.h"

#include <epoxy/gl.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace Korvu::Engine::Sdl {
namespace {

void Delete(GlTexture& t) {
    if (t.id) {
        GLuint id = t.id;
        glDeleteTextures(1, &id);
    }
    t = {};
}

std::shared_ptr<PixelImage> LoadPng(const std::string& name) {
    std::string file = Application::AssetFile(name);
    // The name is tried as given and then with the extension, so "felt" also finds "felt.png".
    if (file.empty()) file = Application::AssetFile(name + ".png");
    if (file.empty()) return nullptr;
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, which makes the copy below
    // w * h * 4 bytes: 8192 for 64x32.
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        Debug::LogWarning("Texture " + file + " cannot be read: " + stbi_failure_reason());
        return nullptr;
    }
    auto image = std::make_shared<PixelImage>();
    image->width = w;
    image->height = h;
    image->rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace

GlTextures::~GlTextures() { Clear(); }

void GlTextures::Clear() {
    for (auto& [key, e] : m_images) Delete(e.texture);
    for (auto& [key, e] : m_named) Delete(e.texture);
    m_images.clear();
    m_named.clear();
}

// Reuses the id in `t` when it has one, and returns the handle the caller must store in its place.
// An image with no area or too few bytes (a 2x2 one needs 16) frees the old texture and yields an
// empty handle.
GlTexture GlTextures::Upload(const PixelImage& image, GlTexture t) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        Delete(t);
        return t;
    }
    if (!t.id) {
        GLuint id = 0;
        glGenTextures(1, &id);
        t.id = id;
    }
    ++m_uploads;
    // Get may be called in the middle of drawing, so the caller's 2D binding is put back at the
    // end.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = image.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // The minifying filter reads mipmaps; without a full set matching the new pixels the texture
    // would be incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    t.width = image.width;
    t.height = image.height;
    return t;
}

GlTexture GlTextures::Get(const TextureRef& ref) {
    if (ref.image) {
        ImageEntry& e = m_images[ref.image.get()];
        // The address alone does not prove it is the same image, since memory can be reused; the
        // weak pointer settles that.
        if (e.image.lock() != ref.image || e.revision != ref.image->revision || !e.texture) {
            e.image = ref.image;
            e.revision = ref.image->revision;
            e.texture = Upload(*ref.image, e.texture);
        }
        return e.texture;
    }
    return ref.name.empty() ? GlTexture{} : Get(ref.name);
}

GlTexture GlTextures::Get(const std::string& name) {
    if (name.empty()) return {};
    // Creates the entry even for a name that leads nowhere, which is where `missing` is
    // remembered.
    NamedEntry& e = m_named[name];
    if (std::shared_ptr<PixelImage> registered = Textures::Find(name)) {
        if (e.registered.lock() != registered || e.revision != registered->revision || !e.texture) {
            e.registered = registered;
            e.revision = registered->revision;
            e.texture = Upload(*registered, e.texture);
            // Cleared so that a file is looked for afresh if the name is unregistered later.
            e.missing = false;
            e.fromRegistry = true;
        }
        return e.texture;
    }
    if (e.fromRegistry) {  // unregistered since: look for a file of that name instead
        Delete(e.texture);
        e.fromRegistry = false;
    }
    // A file is read once, and a failed search is not repeated or logged again on each call.
    if (e.texture || e.missing) return e.texture;
    if (std::shared_ptr<PixelImage> file = LoadPng(name)) {
        e.texture = Upload(*file, e.texture);
    } else {
        e.missing = true;
        Debug::LogWarning("Texture \"" + name + "\" is neither registered nor a PNG under the assets folder");
    }
    return e.texture;
}

void GlTextures::Collect() {
    for (auto it = m_images.begin(); it != m_images.end();) {
        if (it->second.image.expired()) {
            Delete(it->second.texture);
            // erase returns the next entry; advancing the erased iterator would be invalid.
            it = m_images.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Korvu::Engine::Sdl
