// A program that shows the message page as the suite's programs do, for the
// window-manager tests: a main window on the screen, then the boxes named on
// the command line one after the other, each as soon as the one before it
// was answered. Each box is captioned "Box <n>" and its message grows with n,
// so every box is laid out anew. "--owned" makes the main window the boxes'
// owner, as the host's is; without it they have none, as the download
// manager's have none.
#include "framework/ui/message_page.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool owned = arguments.contains(QStringLiteral("--owned"));
    int boxes = 3;
    for (const QString& a : arguments)
        if (a.startsWith(QStringLiteral("--boxes=")))
            boxes = a.mid(8).toInt();

    QWidget main;
    main.setWindowTitle(QStringLiteral("Message Boxes"));
    main.resize(400, 120);
    main.show();

    TQOV_Message_Page page(owned ? &main : nullptr);
    QTimer::singleShot(500, &main, [&] {
        if (arguments.contains(QStringLiteral("--hide-main")))
            main.hide();
        for (int n = 1; n <= boxes; ++n) {
            QString text = QStringLiteral("Error while downloading Q.O.V Lotto Database.") + QString(n * 7, QLatin1Char('x'));
            for (int line = 0; line < n % 4; ++line)
                text += QStringLiteral("\rRef: QOV Database Download 00101") + QString::number(line);
            page.ShowPage(text, QStringLiteral("Box ") + QString::number(n), TQOV_Message_Page::IconError, {1},
                          {QStringLiteral("&OK")});
        }
        app.quit();
    });
    return app.exec();
}
