#include "framework/ui/message_page.h"

#include "framework/ui/window_geometry.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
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

// The longest start of Word that is at most Width wide; one character at
// least, so every line takes something.
qsizetype fittingLength(const QFontMetrics& Metrics, const QString& Word, int Width)
{
    qsizetype low = 1, high = Word.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (Metrics.horizontalAdvance(Word.left(mid)) <= Width)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

// Text broken into lines of at most Width: at blanks where there are any, a
// word longer than a line wherever it has to be. Lines that fit stay as they are.
QString wrapped(const QString& Text, const QFontMetrics& Metrics, int Width)
{
    QStringList lines;
    for (const QString& line : Text.split(QLatin1Char('\n'))) {
        if (Metrics.horizontalAdvance(line) <= Width) {
            lines << line;
            continue;
        }
        QString current;
        for (QString word : line.split(QLatin1Char(' '))) {
            const QString joined = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            if (Metrics.horizontalAdvance(joined) <= Width) {
                current = joined;
                continue;
            }
            if (!current.isEmpty())
                lines << current;
            while (Metrics.horizontalAdvance(word) > Width) {
                const qsizetype n = fittingLength(Metrics, word, Width);
                lines << word.left(n);
                word.remove(0, n);
            }
            current = word;
        }
        lines << current;
    }
    return lines.join(QLatin1Char('\n'));
}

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
    text_ = text;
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

    const int n = static_cast<int>(buttons_.size());
    const int buttonWidth = n > 0 ? buttons_.first()->width() : kButtonWidth;
    const int buttonHeight = n > 0 ? buttons_.first()->height() : kButtonHeight;
    const int stripWidth = n > 0 ? n * buttonWidth + (n - 1) * kButtonGap : 0;
    const int stripHeight = buttonHeight + 1;

    // No box is larger than the screen's work area, whatever its text: a
    // line too long is broken, a text too tall scrolls.
    // Before the window manager framed any window of the program the frame
    // is not known: room is left for a title bar and borders all the same.
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QMargins unknownFrame = frame.isNull() ? QMargins(4, titleBar + 4, 4, 4) : QMargins();
    const QSize room = qov_ui::Client_Room(*this).shrunkBy(unknownFrame);
    const int maxOuterWidth = room.isValid() ? room.width() + frame.left() + frame.right() : QWIDGETSIZE_MAX;
    const int maxOuterHeight = room.isValid() ? room.height() + frame.top() + frame.bottom() : QWIDGETSIZE_MAX;
    // A few pixels spare: a label is a little wider than its lines' advance.
    const int maxLabelWidth = std::max(1, maxOuterWidth - labelLeft - Image1->width() - 4);
    const int maxLabelHeight = std::max(1, maxOuterHeight - stripHeight - kExtraHeight - kLabelTop);
    const QFontMetrics metrics = Label1->fontMetrics();
    Label1->setText(wrapped(text_, metrics, maxLabelWidth));
    Label1->adjustSize();
    const bool scrolls = Label1->height() > maxLabelHeight;
    if (scrolls && !scroll_) {
        // Made for the first text taller than the screen has room for.
        scroll_ = new QScrollArea(this);
        scroll_->setObjectName(QStringLiteral("ScrollBox1"));
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll_->setWidgetResizable(false);
        scroll_->viewport()->setAutoFillBackground(false);
    }
    if (scrolls) {
        const int bar = scroll_->verticalScrollBar()->sizeHint().width();
        Label1->setText(wrapped(text_, metrics, std::max(1, maxLabelWidth - bar)));
        Label1->adjustSize();
        if (scroll_->widget() != Label1)
            scroll_->setWidget(Label1);
        scroll_->setGeometry(labelLeft, kLabelTop, Label1->width() + bar, maxLabelHeight);
        scroll_->verticalScrollBar()->setValue(0);
        scroll_->show();
    } else {
        if (scroll_ && scroll_->widget() == Label1) {
            scroll_->takeWidget();
            Label1->setParent(this);
            Label1->show();
        }
        if (scroll_)
            scroll_->hide();
        Label1->move(labelLeft, kLabelTop);
    }
    const QSize textArea = scrolls ? scroll_->size() : Label1->size();

    const int w = textArea.width() + labelLeft + Image1->width();
    const int outerWidth = std::min(maxOuterWidth, w > stripWidth ? w : stripWidth + buttonWidth / 2);
    const int outerHeight =
        stripHeight + kExtraHeight + std::max(textArea.height() + kLabelTop, Image1->y() + Image1->height());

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
