// Turns the user guide's markdown into the page the program folder ships:
//   qov_make_user_guide docs/user-guide.md program/help/user-guide.html
// It runs during the build, which may have no display, hence the offscreen
// platform.
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSaveFile>
#include <QString>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: qov_make_user_guide GUIDE.md PAGE.html\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString markdown = QString::fromUtf8(source.readAll());
    QTextDocument document;
    document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    // The browser's tab shows the guide's first heading.
    QString title = QStringLiteral("User guide");
    for (const QString& line : markdown.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("# "))) {
            title = line.mid(2).trimmed();
            break;
        }
    }
    document.setMetaInformation(QTextDocument::DocumentTitle, title);

    // The body would carry the build machine's default font; the reader's
    // browser knows his better.
    QString html = document.toHtml().replace(QRegularExpression(QStringLiteral("<body style=\"[^\"]*\">")),
                                             QStringLiteral("<body>"));
    // Qt's reader gives only the first picture its text; every picture gets
    // its own from the markdown.
    const QRegularExpression picture(QStringLiteral("!\\[([^]]*)\\]\\(([^)\\s]+)\\)"));
    for (const QRegularExpressionMatch& m : picture.globalMatch(markdown)) {
        const QString source =
            QStringLiteral("<img src=\"") + m.captured(2).toHtmlEscaped() + QStringLiteral("\" alt=\"");
        const qsizetype at = html.indexOf(source);
        if (at < 0)
            continue;
        const qsizetype from = at + source.size();
        const qsizetype to = html.indexOf(QLatin1Char('"'), from);
        if (to >= 0)
            html.replace(from, to - from, m.captured(1).toHtmlEscaped());
    }

    QSaveFile page(QString::fromLocal8Bit(argv[2]));
    if (!page.open(QIODevice::WriteOnly) || page.write(html.toUtf8()) < 0 || !page.commit()) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
