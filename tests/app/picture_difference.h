/*
 * Loads both files through one local function that brings them to the same four-byte RGBA layout,
 * then counts differing pixels row by row. A file that cannot be read or a difference in size puts
 * a text in Error and leaves both counts at zero, so Error has to be looked at before the counts:
 * zero different pixels alone does not mean equal pictures.
 */
#pragma once
// How far two screenshots (PNG files) differ: the pixels whose colour differs at all.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace AppTest {

struct PictureDifference {
    std::string Error;  // a file that cannot be read, or sizes that differ
    long DifferentPixels = 0;
    long Pixels = 0;
};

inline PictureDifference ComparePictures(const std::filesystem::path& a, const std::filesystem::path& b) {
    PictureDifference result;
    auto load = [&result](const std::filesystem::path& file) -> SDL_Surface* {
        SDL_Surface* read = IMG_Load(file.string().c_str());
        if (!read) {
            result.Error = "cannot read " + file.string() + ": " + IMG_GetError();
            return nullptr;
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(read);
        return rgba;
    };
    SDL_Surface* first = load(a);
    // The second file is loaded only when the first one was, so with two unreadable files Error
    // names the first.
    SDL_Surface* second = first ? load(b) : nullptr;
    if (first && second && (first->w != second->w || first->h != second->h))
        result.Error = "the sizes differ: " + std::to_string(first->w) + "x" + std::to_string(first->h) +
                       " and " + std::to_string(second->w) + "x" + std::to_string(second->h);
    if (first && second && result.Error.empty()) {
        result.Pixels = static_cast<long>(first->w) * first->h;
        for (int y = 0; y < first->h; ++y) {
            // Rows are found by pitch, the row's length in bytes, which may be more than width
            // times four, and may differ between the surfaces.
            const auto* rowA = static_cast<const Uint8*>(first->pixels) + y * first->pitch;
            const auto* rowB = static_cast<const Uint8*>(second->pixels) + y * second->pitch;
            // x counts bytes, not pixels: a width of 270 gives offsets 0, 4, up to 1076. The
            // fourth byte, alpha, is not compared.
            for (int x = 0; x < first->w * 4; x += 4)
                if (rowA[x] != rowB[x] || rowA[x + 1] != rowB[x + 1] || rowA[x + 2] != rowB[x + 2])
                    ++result.DifferentPixels;
        }
    }
    // Both calls are reached on failed loads too; SDL_FreeSurface takes null and does nothing.
    SDL_FreeSurface(first);
    SDL_FreeSurface(second);
    return result;
}

}  // namespace AppTest
