#include "framework/ui/message_page.h"

#include "framework/ui/window_geometry.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int kLabelTop = 13;
constexpr int kLabelLeft = 64;
constexpr int kLabelLeftNoIcon = 25;
constexpr int kIconLeft = 16;
constexpr int kIconTop = 13;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 5;
constexpr int kStripBottom = 13;
constexpr int kExtraHeight = 55;

} // namespace

TQOV_Message_Page::TQOV_Message_Page(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setModal(true);
    setSizeGripEnabled(false);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText); // messages hold file names, never markup
    Label1->setWordWrap(false);
    Label1->move(kLabelLeft, kLabelTop);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(kIconLeft, kIconTop, kIconSize, kIconSize);
    Image1->hide();

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));

    const QStyle::StandardPixmap kinds[4] = {QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
                                             QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion};
    for (int i = 0; i < 4; ++i)
        images_[i] = style()->standardIcon(kinds[i], nullptr, this).pixmap(QSize(kIconSize, kIconSize),
                                                                           devicePixelRatioF());
}

int TQOV_Message_Page::ShowPage(const QString& Msg, const QString& Caption, int IconType, const QList<int>& Results,
                                const QStringList& Buttons)
{
    qDeleteAll(buttons_);
    buttons_.clear();
    setWindowTitle(Caption);
    QString text = Msg;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Label1->setText(text);
    iconType_ = IconType;

    for (qsizetype i = 0; i < Results.size(); ++i) {
        auto* button = new QPushButton(Buttons.value(i), Panel1);
        button->resize(kButtonWidth, kButtonHeight);
        const int result = Results[i];
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        buttons_.append(button);
    }
    if (!buttons_.isEmpty())
        buttons_.first()->setFocus();

    layOut();
    const int result = exec();

    // Every call builds its own row of buttons.
    qDeleteAll(buttons_);
    buttons_.clear();
    return result;
}

void TQOV_Message_Page::reject()
{
    done(CancelResult);
}

void TQOV_Message_Page::layOut()
{
    // Laid out and placed once, before it is shown: a size or place changed
    // while the window manager maps the box loses its first paint, and the
    // box stays black. The outer size is the frame's; the frame is the one
    // the window manager draws on the program's windows (or on this one,
    // where the platform tells it of a window made but not shown).
    if (!windowHandle())
        create();
    const QMargins frame = qov_ui::Frame_Margins(*this);

    const int labelLeft = iconType_ == IconNone ? kLabelLeftNoIcon : kLabelLeft;
    Label1->adjustSize();
    Label1->move(labelLeft, kLabelTop);

    const int n = static_cast<int>(buttons_.size());
    const int buttonWidth = n > 0 ? buttons_.first()->width() : kButtonWidth;
    const int buttonHeight = n > 0 ? buttons_.first()->height() : kButtonHeight;
    const int stripWidth = n > 0 ? n * buttonWidth + (n - 1) * kButtonGap : 0;
    const int stripHeight = buttonHeight + 1;

    const int w = Label1->width() + labelLeft + Image1->width();
    const int outerWidth = w > stripWidth ? w : stripWidth + buttonWidth / 2;
    const int outerHeight = stripHeight + kExtraHeight +
                            std::max(Label1->height() + kLabelTop, Image1->y() + Image1->height());

    const int clientWidth = outerWidth - frame.left() - frame.right();
    const int clientHeight = outerHeight - frame.top() - frame.bottom();
    setFixedSize(clientWidth, clientHeight);

    Panel1->setGeometry(clientWidth / 2 - stripWidth / 2, clientHeight - stripHeight - kStripBottom, stripWidth,
                        stripHeight);
    for (int i = 0; i < n; ++i)
        buttons_[i]->move(i * buttonWidth + i * kButtonGap, 0);

    qov_ui::Centre_Frame(*this);
}

void TQOV_Message_Page::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (iconType_ == IconNone)
        return;
    const int image = iconType_ >= IconError && iconType_ <= IconQuestion ? iconType_ : 0;
    QPainter painter(this);
    painter.drawPixmap(Image1->geometry(), images_[image]);
}
