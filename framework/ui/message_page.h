// The message page: the one small modal dialog with which every deliverable
// shows its errors, questions and notices. The caller chooses the text, the
// caption, the icon and a row of buttons with their results.
#pragma once

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

class TQOV_Message_Page : public QDialog {
    Q_OBJECT

public:
    // Icon kinds of ShowPage.
    enum { IconError = 1, IconInformation = 2, IconQuestion = 3, IconNone = 4 };
    // The result of a page closed without any of its buttons.
    static constexpr int CancelResult = 2;

    explicit TQOV_Message_Page(QWidget* parent = nullptr);

    // Shows Msg ("\r" breaks a line; a line wider than the screen is broken
    // too, and a text taller than it scrolls) modally under Caption with one button per
    // element of Results: button i reads Buttons[i] and returns Results[i].
    // IconType 1 error, 2 information, 3 question, 4 none; any other value
    // shows the neutral warning symbol.
    int ShowPage(const QString& Msg, const QString& Caption, int IconType, const QList<int>& Results,
                 const QStringList& Buttons);

    QLabel* Label1 = nullptr;  // the message, sized to its text (in ScrollBox1 when that shows)
    QLabel* Image1 = nullptr;  // hidden; marks where the icon is painted
    QWidget* Panel1 = nullptr; // the button strip

public slots:
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut();

    QScrollArea* scroll_ = nullptr; // "ScrollBox1", made for the first text that needs it
    QString text_; // the message, its line breaks as "\n"
    QList<QPushButton*> buttons_;
    int iconType_ = 0;
    QPixmap images_[4]; // 0 neutral, 1 error, 2 information, 3 question
};
