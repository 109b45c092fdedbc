// The start-page picture as JPEG bytes, painted and encoded at build time.
#pragma once

#include <cstddef>

extern const unsigned char kDunmoraLogoJpeg[];
extern const std::size_t kDunmoraLogoJpegSize;
