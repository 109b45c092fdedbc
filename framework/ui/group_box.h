// A group box whose frame is drawn once per size and look, then copied.
// The style draws a whole group box frame (a scaled border image and its
// title) at every paint, whatever the part to paint; a figure label or a
// button inside that changes repaints the box under it, so a window that
// updates its figures spent most of a millisecond on the frame each time.
#pragma once

#include <QGroupBox>
#include <QPixmap>

namespace qov_ui {

class Group_Box : public QGroupBox {
public:
    explicit Group_Box(QWidget* Parent = nullptr);
    explicit Group_Box(const QString& Title, QWidget* Parent = nullptr);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    // The frame as the style draws it, and what it was drawn for (a change of
    // style, palette, font or size empties it).
    QPixmap frame_;
    QString title_;
    bool enabled_ = true, flat_ = false;
    Qt::Alignment alignment_;
};

} // namespace qov_ui
