/*
 * Checks that Caption_Text doubles every ampersand, so a QAction shows the text exactly as written
 * with no character taken as a shortcut mark; an empty text stays empty.
 */
#include "framework/ui/qt_text.h"

#include <QAction>

#include <gtest/gtest.h>

#include <vector>

TEST(QtText, ACaptionShowsEveryAmpersandAsWritten)
{
    struct Case {
        QString Text, Caption, Shown;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Main"), QStringLiteral("Main"), QStringLiteral("Main")},
        {QStringLiteral("R&D"), QStringLiteral("R&&D"), QStringLiteral("R&D")},
        {QStringLiteral("&Bonus&"), QStringLiteral("&&Bonus&&"), QStringLiteral("&Bonus&")},
        {QStringLiteral("A && B"), QStringLiteral("A &&&& B"), QStringLiteral("A && B")},
        {QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qov_text::Caption_Text(c.Text).toStdString(), c.Caption.toStdString());
        // A command's text without its shortcut marks is what a menu shows.
        QAction action(qov_text::Caption_Text(c.Text));
        // QAction::iconText drops single ampersands and turns doubled ones into one, so it reads
        // back the text as a menu would show it.
        EXPECT_EQ(action.iconText().toStdString(), c.Shown.toStdString()) << c.Text.toStdString();
    }
}
