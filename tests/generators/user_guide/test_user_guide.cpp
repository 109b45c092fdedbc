// The user guide as the build ships it: the page in help/ and every picture
// it shows beside it.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

namespace {

// An unreadable file gives an empty string, so the test's isEmpty check covers both a missing page
// and an empty one.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Only the first capture group of each match is kept, and the set merges repeats, so a picture
// shown twice counts once when the sets are compared.
QSet<QString> matches(const QString& text, const QRegularExpression& pattern)
{
    QSet<QString> found;
    for (const QRegularExpressionMatch& m : pattern.globalMatch(text))
        found.insert(m.captured(1));
    return found;
}

} // namespace

TEST(UserGuide, TheProgramFolderShipsThePageAndEveryPictureItShows)
{
    const QDir help(QStringLiteral(QOV_HELP_DIR));
    const QString page = readAll(help.filePath(QStringLiteral("user-guide.html")));
    ASSERT_FALSE(page.isEmpty()) << "no page in " << help.path().toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<title>"))) << "a browser's tab names it";

    // Paths come from the img src attributes of the built page and from the image links of the
    // markdown source. The link pattern stops at ')' or whitespace, so a title written after the
    // path is left out.
    const QSet<QString> shown = matches(page, QRegularExpression(QStringLiteral("<img[^>]*src=\"([^\"]+)\"")));
    const QSet<QString> named = matches(readAll(QStringLiteral(QOV_USER_GUIDE_SOURCE)),
                                        QRegularExpression(QStringLiteral("!\\[[^]]*\\]\\(([^)\\s]+)\\)")));
    EXPECT_FALSE(named.isEmpty());
    EXPECT_EQ(shown, named) << "the page shows the guide's pictures";
    EXPECT_FALSE(page.contains(QStringLiteral("alt=\"\""))) << "every picture says what it shows";
    for (const QString& picture : shown) {
        SCOPED_TRACE(picture.toStdString());
        EXPECT_FALSE(QDir::isAbsolutePath(picture)) << "the folder can be moved";
        QFile file(help.filePath(picture));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Only the first 8 bytes are read, which is enough to check how the file starts.
        EXPECT_TRUE(file.read(8).startsWith("\x89PNG")) << "a picture, not a pointer file";
    }
}
