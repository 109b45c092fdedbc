// The libjpeg decoder and the builder's own picture.
#include "framework/ui/jpeg_image.h"
#include "tools/builder/logo_data.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Wraps the embedded logo bytes in a QByteArray, casting the size constant to qsizetype, Qt's
// length type.
QByteArray logoBytes()
{
    return QByteArray(reinterpret_cast<const char*>(kDunmoraLogoJpeg), static_cast<qsizetype>(kDunmoraLogoJpegSize));
}

// Within JPEG's loss of the colour that was painted.
void expectNear(QColor actual, QColor expected)
{
    // Each channel may differ by up to 24 from the painted value, because JPEG compression does
    // not keep colours exact.
    EXPECT_NEAR(actual.red(), expected.red(), 24);
    EXPECT_NEAR(actual.green(), expected.green(), 24);
    EXPECT_NEAR(actual.blue(), expected.blue(), 24);
}

TEST(JpegDecoder, DecodesTheLogoFromMemoryAndFromAFile)
{
    // Decodes from memory first; the expected size is 240 by 180 pixels.
    const QImage image = qov_DecodeJpeg(logoBytes());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(240, 180));
    // The card's paper, a marked cell, the red ball and the dark sky.
    expectNear(image.pixelColor(25, 37), QColor(250, 244, 225));
    expectNear(image.pixelColor(40, 37), QColor(210, 40, 40));
    expectNear(image.pixelColor(180, 80), QColor(185, 37, 37));
    // The corner pixel is only required to be dark (lightness under 80), not to match a given
    // colour.
    EXPECT_LT(image.pixelColor(2, 2).lightness(), 80);

    // QTemporaryDir deletes its directory when it goes out of scope, so the written file lasts
    // only for this test.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(logoBytes());
    // Closing flushes the written bytes before the decoder opens the same path.
    file.close();
    // Decoding by path must give exactly the image decoded from memory.
    EXPECT_EQ(qov_DecodeJpeg(path), image);
}

TEST(JpegDecoder, RefusesWhatIsNotACompletePicture)
{
    const QByteArray logo = logoBytes();
    // Overwrites 64 bytes from the middle with 0xFF, so the header stays intact and only the
    // compressed data is damaged.
    QByteArray damaged = logo;
    for (qsizetype i = logo.size() / 2; i < logo.size() / 2 + 64; ++i)
        damaged[i] = static_cast<char>(0xFF);
    struct Case {
        const char* what;
        QByteArray data;
    };
    // Every case must give a null image; the streamed text names the case that failed.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"not a JPEG", QByteArray("GIF89a this is something else entirely")},
        {"header only", logo.left(200)},
        {"cut in half", logo.left(logo.size() / 2)},
        {"scan overwritten", damaged},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(qov_DecodeJpeg(c.data).isNull()) << c.what;
    // A path that does not exist also gives a null image.
    EXPECT_TRUE(qov_DecodeJpeg(QStringLiteral("/nonexistent/picture.jpg")).isNull());
}

} // namespace
