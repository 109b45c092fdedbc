// Paints the host's progress-window picture (a glass draw drum with its balls
// and the row of balls it has drawn on a tray), encodes it as JPEG and writes a
// C++ source holding the bytes, so the program carries the picture in itself.
//
//   make_splash <out.cpp> [<out.jpg>]

#include "generators/picture_gen/picture_gen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 324;
constexpr int kHeight = 176;
constexpr int kSamples = 3; // per axis, for smooth edges

using qov_picture::Rgb;

Rgb mix(Rgb a, Rgb b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

struct Ball {
    double cx, cy, radius;
    Rgb colour;
};

// Inside the drum.
const Ball kDrumBalls[] = {
    {58, 118, 11, {236, 120, 30}}, {80, 124, 11, {60, 160, 70}},  {102, 116, 11, {220, 50, 60}},
    {68, 98, 11, {70, 100, 210}},  {92, 96, 11, {240, 200, 40}},  {116, 100, 11, {150, 70, 190}},
    {48, 80, 11, {40, 170, 180}},  {112, 76, 11, {236, 120, 30}}, {78, 72, 11, {220, 50, 60}},
};

// The drawn row: six main balls and a bonus ball set apart.
const Ball kDrawn[] = {
    {170, 128, 14, {220, 50, 60}},  {201, 128, 14, {240, 200, 40}}, {232, 128, 14, {60, 160, 70}},
    {263, 128, 14, {70, 100, 210}}, {294, 128, 14, {236, 120, 30}}, {186, 92, 12, {150, 70, 190}},
};

constexpr double kDrumX = 82, kDrumY = 96, kDrumR = 52;

Rgb background(double x, double y)
{
    const Rgb top{16, 22, 58}, bottom{60, 40, 96};
    Rgb c = mix(top, bottom, y / kHeight);
    // A faint fan of light rays from behind the drum.
    const double angle = std::atan2(y - kDrumY, x - kDrumX);
    const double ray = 0.5 + 0.5 * std::cos(angle * 14);
    const double fall = std::max(0.0, 1 - std::hypot(x - kDrumX, y - kDrumY) / 260.0);
    return mix(c, Rgb{110, 90, 170}, 0.22 * ray * fall);
}

bool shadeBall(const Ball& b, double x, double y, Rgb& out)
{
    const double dx = (x - b.cx) / b.radius, dy = (y - b.cy) / b.radius;
    const double d2 = dx * dx + dy * dy;
    if (d2 >= 1)
        return false;
    const double dz = std::sqrt(1 - d2);
    const double diffuse = std::max(0.0, dx * -0.45 + dy * -0.55 + dz * 0.7);
    Rgb c = mix(Rgb{b.colour.r * 0.2, b.colour.g * 0.2, b.colour.b * 0.2}, b.colour, diffuse);
    c = mix(c, Rgb{255, 255, 255}, std::pow(diffuse, 30));
    // A pale band round the middle, where a real ball carries its number.
    if (std::abs(dy) < 0.28)
        c = mix(c, Rgb{245, 245, 240}, 0.75 * diffuse);
    out = c;
    return true;
}

Rgb pixel(double x, double y)
{
    Rgb c = background(x, y);

    // The tray under the drawn balls.
    if (y > 143 && y < 149 && x > 150 && x < 314)
        c = mix(Rgb{150, 150, 170}, Rgb{90, 90, 110}, (y - 143) / 6);
    for (const Ball& b : kDrawn)
        shadeBall(b, x, y, c);

    // The chute from the drum to the tray.
    const double chute = (y - 112) - (x - 130) * 0.35;
    if (x > 128 && x < 160 && std::abs(chute) < 3)
        c = mix(c, Rgb{170, 170, 190}, 0.8);

    // The drum: balls seen through tinted glass with a rim and a highlight.
    const double dr = std::hypot(x - kDrumX, y - kDrumY);
    if (dr < kDrumR) {
        for (const Ball& b : kDrumBalls)
            shadeBall(b, x, y, c);
        c = mix(c, Rgb{150, 190, 230}, 0.18);
        const double hx = x - (kDrumX - 20), hy = y - (kDrumY - 24);
        const double h = std::exp(-(hx * hx / 220 + hy * hy / 90));
        c = mix(c, Rgb{255, 255, 255}, 0.55 * h);
    }
    if (std::abs(dr - kDrumR) < 2.2)
        c = mix(Rgb{200, 205, 225}, Rgb{120, 125, 150}, (y - (kDrumY - kDrumR)) / (2 * kDrumR));
    // Its stand.
    if (y > kDrumY + kDrumR && y < 166 && std::abs(x - kDrumX) < 6 + (y - kDrumY - kDrumR) * 0.9)
        c = Rgb{110, 110, 135};
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <out.cpp> [<out.jpg>]\n", argv[0]);
        return 2;
    }

    const std::vector<unsigned char> jpeg =
        qov_picture::EncodeJpeg(qov_picture::Render(kWidth, kHeight, kSamples, pixel), kWidth, kHeight, 88);
    bool ok = qov_picture::WriteEmbeddedSource(argv[1], "make_splash", "kQovSplashJpeg", jpeg);
    if (argc == 3)
        ok = qov_picture::WriteBytes(argv[2], jpeg) && ok;
    if (!ok) {
        std::fprintf(stderr, "make_splash: cannot write the output files\n");
        return 1;
    }
    return 0;
}
