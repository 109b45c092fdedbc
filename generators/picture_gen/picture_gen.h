// Helpers for the programs that paint a picture at build time and embed it as
// JPEG bytes in a C++ source, so a program carries its picture in itself.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qov_picture {

struct Rgb {
    double r, g, b;
};

// Colour at a point of the picture, x and y in pixels from the top left;
// channels in 0..255 (values outside are clamped when the pixel is stored).
using PixelFunction = std::function<Rgb(double x, double y)>;

// Packed 8-bit RGB rows, each pixel the mean of `samples` x `samples` evenly
// spaced points inside it, for smooth edges.
std::vector<unsigned char> Render(int width, int height, int samples, const PixelFunction& pixel);

// Baseline JPEG of packed RGB rows at the given quality (0..100).
std::vector<unsigned char> EncodeJpeg(const std::vector<unsigned char>& rgb, int width, int height, int quality);

// A source defining `const unsigned char <symbol>[]` with the bytes and
// `const std::size_t <symbol>Size`, marked as made by `generator`.
// False when the file cannot be written.
bool WriteEmbeddedSource(const std::string& path, std::string_view generator, std::string_view symbol,
                         const std::vector<unsigned char>& bytes);

// The bytes as they are, e.g. the .jpg itself. False when it cannot be written.
bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);

} // namespace qov_picture
