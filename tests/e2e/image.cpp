/*
 * Writes captured pixels as a PPM picture and formats colours for failure messages.
 */
#include "e2e/image.h"

#include <fstream>

bool Image::SavePpm(const std::string& path) const {
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << width << " " << height << "\n255\n";
    for (const Rgb& p : pixels) {
        // One byte per channel, as the maximum of 255 in the header requires, so channels must lie
        // in 0..255.
        const char bytes[] = {static_cast<char>(p.r), static_cast<char>(p.g),
                              static_cast<char>(p.b)};
        file.write(bytes, sizeof bytes);
    }
    return static_cast<bool>(file);
}

std::string Describe(const Rgb& colour) {
    return "(" + std::to_string(colour.r) + ", " + std::to_string(colour.g) + ", " +
           std::to_string(colour.b) + ")";
}
