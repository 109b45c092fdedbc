// Paints the builder's start-page picture (a number card beside three drawn
// balls), encodes it as JPEG and writes it both as a .jpg file and as a C++
// source holding its bytes, so the program carries the picture in itself.
//
//   make_logo <out.jpg> <out.cpp>

#include "generators/picture_gen/picture_gen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 180;
constexpr int kSamples = 4; // per axis, for smooth edges

using qov_picture::Rgb;

Rgb mix(Rgb a, Rgb b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

struct Ball {
    double cx, cy, radius;
    Rgb colour;
};

const Ball kBalls[] = {
    {150, 112, 30, {230, 190, 30}},
    {196, 86, 30, {200, 40, 40}},
    {178, 140, 26, {40, 90, 200}},
};

// The card: 7 x 7 cells with a few numbers marked.
constexpr double kCardX = 18, kCardY = 30, kCell = 15;
constexpr int kCardCells = 7;
const int kMarked[][2] = {{1, 0}, {4, 1}, {2, 3}, {6, 3}, {0, 5}, {5, 6}};

Rgb background(double x, double y)
{
    const Rgb top{18, 34, 82}, bottom{70, 110, 170};
    Rgb c = mix(top, bottom, y / kHeight);
    // A soft light behind the balls.
    const double d = std::hypot(x - 175, y - 110) / 120.0;
    return mix(c, Rgb{140, 170, 220}, std::max(0.0, 0.45 * (1 - d)));
}

bool insideCard(double x, double y, Rgb& out)
{
    const double size = kCell * kCardCells;
    if (x < kCardX || y < kCardY || x >= kCardX + size || y >= kCardY + size)
        return false;
    const double lx = x - kCardX, ly = y - kCardY;
    const int col = static_cast<int>(lx / kCell), row = static_cast<int>(ly / kCell);
    const double fx = lx - col * kCell, fy = ly - row * kCell;
    if (fx < 1 || fy < 1) {
        out = {150, 130, 100};
        return true;
    }
    out = {250, 244, 225};
    for (const auto& m : kMarked) {
        if (m[0] == col && m[1] == row &&
            std::hypot(fx - kCell / 2 - 0.5, fy - kCell / 2 - 0.5) < kCell * 0.36)
            out = {210, 40, 40};
    }
    return true;
}

bool insideBall(double x, double y, Rgb& out)
{
    // Later balls lie in front.
    for (int i = static_cast<int>(std::size(kBalls)) - 1; i >= 0; --i) {
        const Ball& b = kBalls[i];
        const double dx = (x - b.cx) / b.radius, dy = (y - b.cy) / b.radius;
        const double d2 = dx * dx + dy * dy;
        if (d2 >= 1)
            continue;
        // Lambert shading with a light from the upper left and a highlight.
        const double dz = std::sqrt(1 - d2);
        const double lx = -0.5, ly = -0.6, lz = 0.62;
        const double diffuse = std::max(0.0, dx * lx + dy * ly + dz * lz);
        Rgb c = mix(Rgb{b.colour.r * 0.25, b.colour.g * 0.25, b.colour.b * 0.25}, b.colour, diffuse);
        const double shine = std::pow(std::max(0.0, diffuse), 40);
        c = mix(c, Rgb{255, 255, 255}, shine);
        // The white disc that carries a ball's number.
        if (std::hypot(dx + 0.05, dy + 0.05) < 0.42)
            c = mix(Rgb{200, 200, 200}, Rgb{255, 255, 255}, diffuse);
        out = c;
        return true;
    }
    return false;
}

Rgb pixel(double x, double y)
{
    Rgb c;
    if (insideBall(x, y, c) || insideCard(x, y, c))
        return c;
    return background(x, y);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <out.jpg> <out.cpp>\n", argv[0]);
        return 2;
    }

    const std::vector<unsigned char> jpeg =
        qov_picture::EncodeJpeg(qov_picture::Render(kWidth, kHeight, kSamples, pixel), kWidth, kHeight, 90);
    // Both are written even when one fails.
    const bool jpgOk = qov_picture::WriteBytes(argv[1], jpeg);
    const bool srcOk = qov_picture::WriteEmbeddedSource(argv[2], "make_logo", "kDunmoraLogoJpeg", jpeg);
    if (!jpgOk || !srcOk) {
        std::fprintf(stderr, "make_logo: cannot write the output files\n");
        return 1;
    }
    return 0;
}
