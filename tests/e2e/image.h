#pragma once

#include <string>
#include <vector>

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// Pixels read back from a window, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    [[nodiscard]] const Rgb& At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    // Writes a binary PPM; returns false if the file cannot be written.
    [[nodiscard]] bool SavePpm(const std::string& path) const;
};

std::string Describe(const Rgb& colour);
