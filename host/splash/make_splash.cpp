// Paints the host's progress-window picture (a glass draw drum with its balls
// and the row of balls it has drawn on a tray), encodes it as JPEG and writes a
// C++ source holding the bytes, so the program carries the picture in itself.
//
//   make_splash <out.cpp> [<out.jpg>]

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

constexpr int kWidth = 324;
constexpr int kHeight = 176;
constexpr int kSamples = 3; // per axis, for smooth edges

struct Rgb {
    double r, g, b;
};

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

    std::vector<unsigned char> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Rgb sum{0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Rgb c = pixel(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
                    sum.r += c.r;
                    sum.g += c.g;
                    sum.b += c.b;
                }
            }
            const double n = kSamples * kSamples;
            unsigned char* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
            p[0] = static_cast<unsigned char>(std::clamp(sum.r / n, 0.0, 255.0));
            p[1] = static_cast<unsigned char>(std::clamp(sum.g / n, 0.0, 255.0));
            p[2] = static_cast<unsigned char>(std::clamp(sum.b / n, 0.0, 255.0));
        }
    }

    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* encoded = nullptr;
    unsigned long encodedSize = 0;
    jpeg_mem_dest(&info, &encoded, &encodedSize);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 88, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &rgb[static_cast<std::size_t>(info.next_scanline) * kWidth * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);

    bool ok = true;
    {
        std::ofstream src(argv[1]);
        src << "// Generated by make_splash; do not edit.\n#include <cstddef>\n\n"
               "extern const unsigned char kQovSplashJpeg[];\nextern const std::size_t kQovSplashJpegSize;\n\n"
               "const unsigned char kQovSplashJpeg[] = {";
        for (unsigned long i = 0; i < encodedSize; ++i)
            src << (i % 16 == 0 ? "\n    " : " ") << static_cast<unsigned>(encoded[i]) << ',';
        src << "\n};\nconst std::size_t kQovSplashJpegSize = sizeof(kQovSplashJpeg);\n";
        src.close();
        ok = ok && static_cast<bool>(src);
    }
    if (argc == 3) {
        std::ofstream jpg(argv[2], std::ios::binary);
        jpg.write(reinterpret_cast<const char*>(encoded), static_cast<std::streamsize>(encodedSize));
        jpg.close();
        ok = ok && static_cast<bool>(jpg);
    }
    std::free(encoded);
    if (!ok) {
        std::fprintf(stderr, "make_splash: cannot write the output files\n");
        return 1;
    }
    return 0;
}
