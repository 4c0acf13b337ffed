/*
 * Holds a picture as rows of RGBA bytes, four to a pixel, and answers questions about its colours.
 * The bytes come from a capture or through Load. At turns a position into a Color, and CountNear
 * and Describe build on it, while Colours reads the bytes directly. Width must match the bytes and
 * positions must lie inside the picture, because At computes its offset without checking either.
 */
#pragma once
// A picture the client drew, and the checks the tests make on it.
#include <png.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "client/png.h"
#include "platform/math/color.h"
#include "platform/ui/layout.h"

namespace carpark::client {

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top

    Color At(float fx, float fy) const {
        int x = static_cast<int>(fx), y = static_cast<int>(fy);
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    // Alpha is left out of the comparison.
    static bool Near(const Color& a, const Color& b, float tolerance) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
    int CountNear(const Rect& r, const Color& c, float tolerance) const {
        int n = 0;
        // Edges are cut to whole pixels and the far one is excluded: y 10.6 with height 2 covers
        // rows 10 and 11.
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                n += Near(At(x, y), c, tolerance);
        return n;
    }
    // How many distinct colours (to 1/32) the picture holds: a blank one has one or two.
    int Colours() const {
        std::vector<bool> seen(32 * 32 * 32);
        int n = 0;
        for (size_t i = 0; i < rgba.size(); i += 4) {
            // Five bits per channel make the index: white gives 31 * 1024 + 31 * 32 + 31 = 32767,
            // the last slot.
            size_t k = (rgba[i] >> 3) * 1024 + (rgba[i + 1] >> 3) * 32 + (rgba[i + 2] >> 3);
            if (!seen[k]) seen[k] = true, ++n;
        }
        return n;
    }
    std::string Describe(float x, float y) const {
        return "pixel (" + std::to_string(int(x)) + "," + std::to_string(int(y)) + ") is " + ColorToString(At(x, y));
    }
    void Save(const std::string& path) const {
        std::string error;
        WritePng(path, width, height, rgba, &error);
    }
    static Pixels Load(const std::string& path) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        Pixels p;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
        // Must be set before PNG_IMAGE_SIZE, which works out the bytes per pixel from the format.
        image.format = PNG_FORMAT_RGBA;
        p.width = static_cast<int>(image.width);
        p.height = static_cast<int>(image.height);
        p.rgba.resize(PNG_IMAGE_SIZE(image));
        // A failed decode drops the half-filled picture, so the caller gets width 0 and no bytes,
        // as when the file cannot be opened.
        if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) p = Pixels{};
        return p;
    }
};

}  // namespace carpark::client
