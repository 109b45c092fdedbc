// A group box that keeps its drawn frame looks, pixel for pixel, as the
// style's own group box does: as built, with figures changing inside it, and
// after each change that alters its frame.
#include "framework/ui/group_box.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A window holding a group box with a figure label, as the range frames do.
struct Framed {
    QWidget window;
    QGroupBox* box = nullptr;
    QLabel* figure = nullptr;

    explicit Framed(bool kept)
    {
        window.resize(240, 200);
        box = kept ? new qov_ui::Group_Box(QStringLiteral("Range Limits"), &window)
                   : new QGroupBox(QStringLiteral("Range Limits"), &window);
        box->setGeometry(10, 10, 170, 150);
        auto* grid = new QGridLayout(box);
        figure = new QLabel(QStringLiteral("0"), box);
        grid->addWidget(new QLabel(QStringLiteral("Found"), box), 0, 0);
        grid->addWidget(figure, 0, 1);
        window.show();
        QApplication::processEvents();
    }

    QImage Shot()
    {
        QApplication::processEvents();
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        window.render(&image);
        return image;
    }
};

TEST(Group_Box, LooksAsTheStylesOwnThroughEveryChangeOfItsFrame)
{
    // Outlives the boxes that use it: a widget does not own the style it is given.
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_TRUE(windows);
    Framed kept(true), plain(false);
    struct Step {
        const char* what;
        std::function<void(Framed&)> change;
    };
    const std::vector<Step> steps{
        {"as built", [](Framed&) {}},
        {"a figure changed", [](Framed& f) { f.figure->setText(QStringLiteral("184,006")); }},
        {"resized", [](Framed& f) { f.box->resize(200, 170); }},
        {"a new title", [](Framed& f) { f.box->setTitle(QStringLiteral("Other Limits")); }},
        {"disabled", [](Framed& f) { f.box->setEnabled(false); }},
        {"enabled again", [](Framed& f) { f.box->setEnabled(true); }},
        {"flat", [](Framed& f) { f.box->setFlat(true); }},
        {"a larger font", [](Framed& f) {
             QFont font = f.box->font();
             font.setPointSize(font.pointSize() + 4);
             f.box->setFont(font);
         }},
        {"another palette", [](Framed& f) {
             QPalette palette = f.box->palette();
             palette.setColor(QPalette::Window, QColor(200, 230, 200));
             palette.setColor(QPalette::WindowText, QColor(120, 0, 0));
             f.box->setPalette(palette);
         }},
        {"another style", [&windows](Framed& f) { f.box->setStyle(windows.get()); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(kept);
        step.change(plain);
        // Drawn twice: the second time from what the box kept.
        kept.Shot();
        EXPECT_EQ(kept.Shot(), plain.Shot());
    }
}

} // namespace
