// The ticket checker's "Date Picker" answers the keys of a box: Escape is its
// "&Close", wherever the focus stands in it.
#include "host/shared/plugin_tables.h"
#include "tests/host/host_fixture.h"
#include "tests/modules/winnings/winnings_test_support.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace host_test;

namespace {

// Starts the host with only the Prellis module listed, runs its "Winnings" entry and keeps that
// window. The database is saved as Databases/default.qvx with one draw before Start(), so the host
// finds it on its first start.
class DatePickerKeys : public HostFixture {
protected:
    void SetUp() override
    {
        TQOV_Lotto db = winnings_test::MakeBonusGame();
        db.Kind = "Lotto";
        db.Has_Sub_Kind = true;
        db.Sub_Kind = "Fenwo5";
        winnings_test::AddDraw(db, "01/01/2020", {{1, 2, 3, 4, 5, 6}, {7}}, {{1e6, 5e4, 1500, 50, 10, 1}});
        db.File_Name = folder_.File("Databases/default.qvx");
        std::string location;
        ASSERT_TRUE(db.SaveToFile(location));

        folder_.Write_Module_List({addModule(QOV_PRELLIS_MODULE, "Prellis")});
        Start();
        Plugin_Entry_Index found{};
        bool listed = false;
        // Every entry of every group is visited, and the last one captioned "Winnings" is kept.
        // listed records that any was found, which a default Plugin_Entry_Index cannot show.
        qov_host::For_Each_Plugin(plugins()->Groups(), [&](QOV_Plugin_Data_Framework& entry, Plugin_Entry_Index at) {
            if (entry.Caption.Str() == "Winnings") {
                found = at;
                listed = true;
            }
        });
        ASSERT_TRUE(listed);
        manager()->Run_Entry(found);
        pump();
        if (QOV_Plugin_Data_Framework* entry = qov_host::Find_Entry(plugins()->Groups(), found))
            window_ = qov_platform::WidgetOf(entry->Window);
        ASSERT_NE(window_, nullptr);
    }

    // Opens the picker as the groups menu would: aboutToShow is emitted first so "AddDate1" gets
    // the enabled state it has when the menu opens, and then the action runs. Returns the first
    // top-level widget named QOV_Datepick_Page, or nullptr when the menu, the action or the window
    // is absent, or the action is disabled.
    QWidget* openDatePicker()
    {
        auto* menu = window_->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
        if (!menu)
            return nullptr;
        emit menu->aboutToShow();
        QAction* add = menu->findChild<QAction*>(QStringLiteral("AddDate1"));
        if (!add || !add->isEnabled())
            return nullptr;
        add->trigger();
        pump();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("QOV_Datepick_Page"))
                return w;
        return nullptr;
    }

    QWidget* window_ = nullptr;
};

TEST_F(DatePickerKeys, EscapeClosesItWhereverTheFocusIs)
{
    // Each pass opens the picker again, so the loop also shows that a closed picker reopens.
    for (const char* focus : {"MonthCalendar1", "BitBtn1"}) {
        QWidget* picker = openDatePicker();
        ASSERT_NE(picker, nullptr) << focus;
        ASSERT_TRUE(picker->isVisible()) << focus;
        QWidget* target = picker->findChild<QWidget*>(QString::fromLatin1(focus));
        ASSERT_NE(target, nullptr) << focus;
        // The calendar's own view takes the keys the calendar is given.
        if (auto* calendar = qobject_cast<QCalendarWidget*>(target))
            target = calendar->findChild<QAbstractItemView*>();
        ASSERT_NE(target, nullptr) << focus;
        QTest::keyClick(target, Qt::Key_Escape);
        pump();
        EXPECT_FALSE(picker->isVisible()) << "Escape in " << focus;
    }

    // Another key leaves it open.
    QWidget* picker = openDatePicker();
    ASSERT_NE(picker, nullptr);
    // Shift+Escape is not plain Escape, so the picker must stay visible.
    QTest::keyClick(picker->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::Key_Escape, Qt::ShiftModifier);
    pump();
    EXPECT_TRUE(picker->isVisible());
}

} // namespace
