#include "framework/ui/jpeg_image.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <algorithm>
#include <cstdint>

#include <jpeglib.h>

namespace {

// Pictures larger than this are refused before any pixel memory is taken.
constexpr int64_t kMaxPixels = 64LL * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool damaged;
};

// libjpeg's own handler ends the process; unwind to the decoder instead.
void onError(j_common_ptr info)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(err->jump, 1);
}

void onMessage(j_common_ptr info, int level)
{
    // Negative levels are warnings about corrupt data; trace messages are ignored.
    if (level < 0)
        reinterpret_cast<ErrorManager*>(info->err)->damaged = true;
}

// Kept out of the setjmp frame so no local of it is live across longjmp.
bool decodeInto(jpeg_decompress_struct& info, ErrorManager& err, QImage& out)
{
    if (setjmp(err.jump))
        return false;

    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    if (static_cast<int64_t>(info.image_width) * info.image_height > kMaxPixels)
        return false;

    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    if (width <= 0 || height <= 0 || info.output_components != (cmyk ? 4 : 3))
        return false;

    out = QImage(width, height, QImage::Format_RGB888);
    if (out.isNull())
        return false;

    // libjpeg owns the row buffer, so a jump out of here leaks nothing.
    JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                 static_cast<JDIMENSION>(width * info.output_components), 1);
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        if (jpeg_read_scanlines(&info, rows, 1) != 1)
            return false;
        auto* dst = out.scanLine(y);
        const unsigned char* src = rows[0];
        if (!cmyk) {
            std::copy(src, src + width * 3, dst);
            continue;
        }
        // CMYK JPEGs are written inverted (as Adobe software does).
        for (int x = 0; x < width; ++x) {
            const int k = src[4 * x + 3];
            for (int c = 0; c < 3; ++c)
                dst[3 * x + c] = static_cast<unsigned char>(src[4 * x + c] * k / 255);
        }
    }
    jpeg_finish_decompress(&info);
    return !err.damaged;
}

} // namespace

QImage qov_DecodeJpeg(const QByteArray& data)
{
    if (data.isEmpty())
        return {};

    jpeg_decompress_struct info;
    ErrorManager err;
    info.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.emit_message = onMessage;
    err.damaged = false;

    QImage image;
    bool ok = false;
    if (!setjmp(err.jump)) {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                     static_cast<unsigned long>(data.size()));
        ok = decodeInto(info, err, image);
    }
    jpeg_destroy_decompress(&info);
    return ok ? image : QImage();
}

QImage qov_DecodeJpeg(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return qov_DecodeJpeg(file.readAll());
}
