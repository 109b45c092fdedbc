#include "host/splash_screen.h"

#include "framework/ui/jpeg_image.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include <cstddef>

// Written at build time by make_splash.
extern const unsigned char kQovSplashJpeg[];
extern const std::size_t kQovSplashJpegSize;

namespace {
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
    Version_Label->move(Window_Width - Version_Label->width() - 8, Window_Height - kStatusHeight - Version_Label->height() - 4);

    Status_Bar = new QLabel(this);
    Status_Bar->setTextFormat(Qt::PlainText);
    Status_Bar->setGeometry(0, Window_Height - kStatusHeight, Window_Width, kStatusHeight);
    Status_Bar->setFrameShape(QFrame::StyledPanel);
    Status_Bar->setIndent(4);
}

void TQOV_Splash_Screen::Show_Centred()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->geometry();
        move(desk.center() - QPoint(Window_Width / 2, Window_Height / 2));
    }
    aside_ = nullptr;
    show();
    raise();
    qApp->installEventFilter(this);
}

bool TQOV_Splash_Screen::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched->isWidgetType()) {
        QWidget* window = static_cast<QWidget*>(Watched);
        if (Event->type() == QEvent::Show && window != this && window->isWindow() && window->isModal() &&
            isVisible() && !aside_) {
            aside_ = window;
            stepping_ = true;
            hide();
            stepping_ = false;
        } else if ((Event->type() == QEvent::Hide || Event->type() == QEvent::Destroy) && window == aside_.data()) {
            aside_ = nullptr;
            show();
            raise();
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

void TQOV_Splash_Screen::closeEvent(QCloseEvent* Event)
{
    // Also when closed while stepped aside: it must not come back then.
    aside_ = nullptr;
    qApp->removeEventFilter(this);
    QWidget::closeEvent(Event);
}

void TQOV_Splash_Screen::hideEvent(QHideEvent* Event)
{
    // Closed for good: stop watching. Stepping aside keeps the watch on, so
    // the window comes back when the modal one goes.
    if (!stepping_ && !aside_)
        qApp->removeEventFilter(this);
    QWidget::hideEvent(Event);
}

void TQOV_Splash_Screen::Set_Status(const QString& Text)
{
    Status_Bar->setText(Text);
}

QString TQOV_Splash_Screen::Status() const
{
    return Status_Bar->text();
}
