/*
 * Builds the progress window from three labels: the built-in JPEG picture across the top, the
 * version text over the picture's lower right corner, and a status line along the bottom. The
 * picture bytes are linked in from a source made at build time; when they fail to decode, the
 * label stays empty and Has_Picture reports false. Show_Centred centres the window only while it
 * is hidden, so a later call leaves it where it is and only raises it.
 */
#include "host/splash_screen.h"

#include "framework/ui/jpeg_image.h"
#include "framework/ui/window_geometry.h"
#include "platform/qov_window_manager.h"

#include <QByteArray>
#include <QLabel>
#include <QPixmap>

#include <cstddef>

// Written at build time by make_splash.
extern const unsigned char kQovSplashJpeg[];
extern const std::size_t kQovSplashJpegSize;

namespace {
// The status line's height; the picture gets the rest, 195 - 19 = 176 pixels, which is the height
// make_splash paints.
constexpr int kStatusHeight = 19;
}

TQOV_Splash_Screen::TQOV_Splash_Screen(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TQOV_Splash_Screen"));
    setFixedSize(Window_Width, Window_Height);

    Picture = new QLabel(this);
    Picture->setGeometry(0, 0, Window_Width, Window_Height - kStatusHeight);
    const QImage image = qov_DecodeJpeg(QByteArray::fromRawData(reinterpret_cast<const char*>(kQovSplashJpeg),
                                                                 static_cast<qsizetype>(kQovSplashJpegSize)));
    hasPicture_ = !image.isNull();
    if (hasPicture_)
        Picture->setPixmap(QPixmap::fromImage(image));

    Version_Label = new QLabel(QStringLiteral("Version " QOV_HOST_VERSION), this);
    Version_Label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    Version_Label->adjustSize();
    // Placed after adjustSize so its width is known: 8 pixels in from the right edge and 4 above
    // the status line.
    Version_Label->move(Window_Width - Version_Label->width() - 8, Window_Height - kStatusHeight - Version_Label->height() - 4);

    Status_Bar = new QLabel(this);
    Status_Bar->setTextFormat(Qt::PlainText);
    Status_Bar->setGeometry(0, Window_Height - kStatusHeight, Window_Width, kStatusHeight);
    Status_Bar->setFrameShape(QFrame::StyledPanel);
    Status_Bar->setIndent(4);

    // Nothing the user must answer is ever hidden behind it.
    qov_platform::Step_Aside_For_Modal_Windows(*this);
}

void TQOV_Splash_Screen::Show_Centred()
{
    if (!isVisible())
        qov_ui::Centre_Frame(*this);
    show();
    raise();
}

void TQOV_Splash_Screen::Set_Status(const QString& Text)
{
    Status_Bar->setText(Text);
}

QString TQOV_Splash_Screen::Status() const
{
    return Status_Bar->text();
}
