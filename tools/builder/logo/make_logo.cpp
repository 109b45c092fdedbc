// Paints the builder's start-page picture (a number card beside three drawn
// balls), encodes it as JPEG and writes it both as a .jpg file and as a C++
// source holding its bytes, so the program carries the picture in itself.
//
//   make_logo <out.jpg> <out.cpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 180;
constexpr int kSamples = 4; // per axis, for smooth edges

struct Rgb {
    double r, g, b;
};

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
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &rgb[static_cast<std::size_t>(info.next_scanline) * kWidth * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);

    std::ofstream jpg(argv[1], std::ios::binary);
    jpg.write(reinterpret_cast<const char*>(encoded), static_cast<std::streamsize>(encodedSize));
    std::ofstream src(argv[2]);
    src << "// Generated by make_logo; do not edit.\n#include <cstddef>\n\n"
           "extern const unsigned char kDunmoraLogoJpeg[];\nextern const std::size_t kDunmoraLogoJpegSize;\n\n"
           "const unsigned char kDunmoraLogoJpeg[] = {";
    for (unsigned long i = 0; i < encodedSize; ++i)
        src << (i % 16 == 0 ? "\n    " : " ") << static_cast<unsigned>(encoded[i]) << ',';
    src << "\n};\nconst std::size_t kDunmoraLogoJpegSize = sizeof(kDunmoraLogoJpeg);\n";
    std::free(encoded);

    jpg.close();
    src.close();
    if (!jpg || !src) {
        std::fprintf(stderr, "make_logo: cannot write the output files\n");
        return 1;
    }
    return 0;
}
