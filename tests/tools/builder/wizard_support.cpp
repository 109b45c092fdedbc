#include "wizard_support.h"

#include "qt_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <string>

namespace wizard_test {

namespace {

constexpr int kDialogDeadlineMs = 5000;

class AnswererRun : public QObject {
public:
    AnswererRun()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            seen_ = nullptr;
            return;
        }
        if (modal != seen_) {
            seen_ = modal;
            deadline_ = QDeadlineTimer(kDialogDeadlineMs);
        }
        DialogAnswerer& a = Answerer();
        if (deadline_.hasExpired()) {
            a.Unanswered << QString::fromLatin1(modal->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
            return;
        }
        if (a.Handler && a.Handler(modal))
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            a.Messages << box->text();
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            if (!ok)
                ok = box->defaultButton();
            if (ok)
                ok->click();
            else
                box->reject();
            return;
        }
    }

    QTimer timer_;
    QPointer<QWidget> seen_;
    QDeadlineTimer deadline_;
};

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "builder_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        run_ = new AnswererRun;
    }
    void TearDown() override
    {
        delete run_;
        delete app_;
    }

private:
    QApplication* app_ = nullptr;
    AnswererRun* run_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

QPoint clickPoint(QAbstractButton* button)
{
    // Check boxes and radio buttons react only on their indicator and text.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (qobject_cast<QCheckBox*>(button))
        return button->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, button).center();
    if (qobject_cast<QRadioButton*>(button))
        return button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button).center();
    return button->rect().center();
}

} // namespace

DialogAnswerer& Answerer()
{
    static DialogAnswerer answerer;
    return answerer;
}

void Click(QAbstractButton* button)
{
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible()) << "clicked a button the user cannot see: "
                                     << button->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, clickPoint(button));
}

void TypeText(QLineEdit* edit, const QString& text)
{
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void TypeSpin(QSpinBox* spin, int value)
{
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, QString::number(value));
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(spin->value(), value);
}

void ClickRow(QListWidget* list, int row)
{
    ASSERT_TRUE(list->isVisible());
    ASSERT_LT(row, list->count());
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    EXPECT_EQ(list->currentRow(), row);
}

void Choose(QComboBox* combo, int index)
{
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), index);
}

void EditCell(QTableWidget* table, int row, int column, const QString& text)
{
    table->setCurrentCell(row, column);
    QTest::keyClick(table, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : table->viewport()->findChildren<QLineEdit*>()) {
        if (e->isVisible())
            editor = e;
    }
    ASSERT_NE(editor, nullptr) << "no cell editor opened";
    TypeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits through a queued call; the closed editor goes only
    // once deferred deletes run.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(table->item(row, column) ? table->item(row, column)->text() : QString(), text);
}

namespace {

void expectSameAxis(const Selection_Grid_Selection_Framework& e, const Selection_Grid_Selection_Framework& a,
                    bool extraStored, bool rowAxis)
{
    EXPECT_EQ(e.Count, a.Count);
    EXPECT_EQ(e.One_Per_Line, a.One_Per_Line);
    EXPECT_EQ(e.Has_Labels, a.Has_Labels);
    if (e.Has_Labels && a.Has_Labels) {
        ASSERT_EQ(e.Labels.Length(), a.Labels.Length());
        for (int32_t i = 0; i < e.Labels.Length(); ++i)
            EXPECT_EQ(e.Labels[i].View(), a.Labels[i].View()) << "label " << i;
    }
    if (extraStored) {
        EXPECT_EQ(e.Has_Extra_Value, a.Has_Extra_Value);
        if (e.Has_Extra_Value) {
            EXPECT_EQ(e.Extra_Value, a.Extra_Value);
        }
    }
    if (rowAxis) {
        EXPECT_EQ(e.Direct_Row_Labels, a.Direct_Row_Labels);
    }
}

void expectSameSets(const DynArray<Lotto_Numbers_Framework>& e, const DynArray<Lotto_Numbers_Framework>& a,
                    bool userSets)
{
    ASSERT_EQ(e.Length(), a.Length());
    for (int32_t i = 0; i < e.Length(); ++i) {
        SCOPED_TRACE((userSets ? "user set " : "main set ") + std::to_string(i));
        const auto& es = e[i];
        const auto& as = a[i];
        EXPECT_EQ(es.Title.View(), as.Title.View());
        EXPECT_EQ(es.Total_Selections, as.Total_Selections);
        if (userSets) {
            EXPECT_EQ(es.User_Selections, as.User_Selections);
        }
        EXPECT_EQ(es.Highest_Value, as.Highest_Value);
        EXPECT_EQ(es.Lowest_Value, as.Lowest_Value);
        EXPECT_EQ(es.Separate_Draw, as.Separate_Draw);
        EXPECT_EQ(es.Multiplier, as.Multiplier);
        {
            SCOPED_TRACE("columns");
            expectSameAxis(es.Grid.Columns, as.Grid.Columns, !userSets, false);
        }
        {
            SCOPED_TRACE("rows");
            expectSameAxis(es.Grid.Rows, as.Grid.Rows, !userSets, true);
        }
        EXPECT_EQ(es.Grid.Number_Labels.Has_Labels, as.Grid.Number_Labels.Has_Labels);
        if (es.Grid.Number_Labels.Has_Labels) {
            ASSERT_EQ(es.Grid.Number_Labels.Labels.Length(), as.Grid.Number_Labels.Labels.Length());
            for (int32_t k = 0; k < es.Grid.Number_Labels.Labels.Length(); ++k)
                EXPECT_EQ(es.Grid.Number_Labels.Labels[k].View(), as.Grid.Number_Labels.Labels[k].View());
        }
    }
}

} // namespace

void ExpectSameDatabase(const TQOV_Lotto_DBase& e, const TQOV_Lotto_DBase& a)
{
    EXPECT_EQ(e.Title.View(), a.Title.View());
    EXPECT_EQ(e.Kind.View(), a.Kind.View());
    EXPECT_EQ(e.Has_Sub_Kind, a.Has_Sub_Kind);
    if (e.Has_Sub_Kind) {
        EXPECT_EQ(e.Sub_Kind.View(), a.Sub_Kind.View());
    }
    EXPECT_EQ(e.Main_Grid_Horizontal, a.Main_Grid_Horizontal);
    expectSameSets(e.Main_Number_Sets, a.Main_Number_Sets, false);
    EXPECT_EQ(e.Has_Text_Grids, a.Has_Text_Grids);
    if (e.Has_Text_Grids) {
        EXPECT_EQ(e.Text_Grid_Option_1, a.Text_Grid_Option_1);
        EXPECT_EQ(e.Text_Grid_Option_2, a.Text_Grid_Option_2);
        ASSERT_EQ(e.Text_Grids.Length(), a.Text_Grids.Length());
        for (int32_t t = 0; t < e.Text_Grids.Length(); ++t) {
            EXPECT_EQ(e.Text_Grids[t].Title.View(), a.Text_Grids[t].Title.View());
            EXPECT_EQ(e.Text_Grids[t].Columns.Count, a.Text_Grids[t].Columns.Count);
            EXPECT_EQ(e.Text_Grids[t].Rows.Count, a.Text_Grids[t].Rows.Count);
        }
    }
    for (int d = 1; d <= 7; ++d)
        EXPECT_EQ(e.Draw_Days[d], a.Draw_Days[d]) << "weekday " << d;

    ASSERT_EQ(e.Games.Length(), a.Games.Length());
    for (int32_t g = 0; g < e.Games.Length(); ++g) {
        SCOPED_TRACE("game " + std::to_string(g));
        const auto& eg = e.Games[g];
        const auto& ag = a.Games[g];
        EXPECT_EQ(eg.Title.View(), ag.Title.View());
        ASSERT_EQ(eg.Divisions.Length(), ag.Divisions.Length());
        for (int32_t d = 0; d < eg.Divisions.Length(); ++d) {
            SCOPED_TRACE("division " + std::to_string(d));
            EXPECT_EQ(eg.Divisions[d].Title.View(), ag.Divisions[d].Title.View());
            EXPECT_EQ(eg.Divisions[d].Assigned, ag.Divisions[d].Assigned);
            ASSERT_EQ(eg.Divisions[d].Matches.Length(), ag.Divisions[d].Matches.Length());
            for (int32_t m = 0; m < eg.Divisions[d].Matches.Length(); ++m)
                EXPECT_EQ(eg.Divisions[d].Matches[m], ag.Divisions[d].Matches[m]) << "match " << m;
        }
        ASSERT_EQ(eg.Costs.Length(), ag.Costs.Length());
        for (int32_t c = 0; c < eg.Costs.Length(); ++c) {
            EXPECT_EQ(eg.Costs[c].Cost, ag.Costs[c].Cost);
            ASSERT_EQ(eg.Costs[c].Payouts.Length(), ag.Costs[c].Payouts.Length());
            for (int32_t p = 0; p < eg.Costs[c].Payouts.Length(); ++p)
                EXPECT_EQ(eg.Costs[c].Payouts[p].Amount, ag.Costs[c].Payouts[p].Amount) << "payout " << p;
        }
    }
    EXPECT_EQ(e.No_Payout_Data, a.No_Payout_Data);
    EXPECT_EQ(e.Has_Machine_BallSet, a.Has_Machine_BallSet);
    EXPECT_EQ(e.User_Grid_Horizontal, a.User_Grid_Horizontal);
    expectSameSets(e.User_Number_Sets, a.User_Number_Sets, true);

    ASSERT_EQ(e.Draws.Length(), a.Draws.Length());
    for (int32_t i = 0; i < e.Draws.Length(); ++i) {
        SCOPED_TRACE("draw " + std::to_string(i));
        const auto& ed = e.Draws[i];
        const auto& ad = a.Draws[i];
        EXPECT_EQ(ed.Date.View(), ad.Date.View());
        EXPECT_EQ(ed.Matrix_Offset, ad.Matrix_Offset);
        ASSERT_EQ(ed.Numbers.Length(), ad.Numbers.Length());
        for (int32_t s = 0; s < ed.Numbers.Length(); ++s) {
            ASSERT_EQ(ed.Numbers[s].Length(), ad.Numbers[s].Length());
            for (int32_t k = 0; k < ed.Numbers[s].Length(); ++k)
                EXPECT_EQ(ed.Numbers[s][k], ad.Numbers[s][k]);
        }
        if (e.Has_Machine_BallSet) {
            EXPECT_EQ(ed.Machine.View(), ad.Machine.View());
            EXPECT_EQ(ed.BallSet.View(), ad.BallSet.View());
        }
    }
}

std::unique_ptr<TQOV_Lotto> ReadDatabase(const QString& path)
{
    auto db = std::make_unique<TQOV_Lotto>();
    db->File_Name = qov_text::ToPath(path);
    std::string location;
    EXPECT_TRUE(db->LoadFromFile(false, location)) << "cannot read back " << path.toStdString();
    return db;
}

void WriteDatabase(TQOV_Lotto& db, const QString& path)
{
    db.File_Name = qov_text::ToPath(path);
    std::string location;
    ASSERT_TRUE(db.SaveToFile(location)) << "cannot write " << path.toStdString();
}

std::unique_ptr<TQOV_Lotto> SampleDatabase()
{
    auto db = std::make_unique<TQOV_Lotto>();
    db->Title = "Sample Lotto";
    db->Kind = "Lotto";
    db->Main_Grid_Horizontal = true;
    db->Main_Number_Sets.SetLength(2);
    auto& main = db->Main_Number_Sets[0];
    main.Title = "Main";
    main.Total_Selections = 6;
    main.Highest_Value = 49;
    main.Lowest_Value = 1;
    main.Grid.Columns.Count = 7;
    main.Grid.Rows.Count = 7;
    auto& bonus = db->Main_Number_Sets[1];
    bonus.Title = "Bonus";
    bonus.Total_Selections = 1;
    bonus.Highest_Value = 49;
    bonus.Lowest_Value = 1;
    bonus.Grid.Columns.Count = 7;
    bonus.Grid.Rows.Count = 7;
    db->Draw_Days[4] = true;
    db->Draw_Days[7] = true;
    db->Games.SetLength(1);
    auto& game = db->Games[0];
    game.Title = "Lotto";
    game.Divisions.SetLength(2);
    game.Divisions[0].Title = "Jackpot";
    game.Divisions[0].Matches.SetLength(2);
    game.Divisions[0].Matches[0] = 6;
    game.Divisions[0].Matches[1] = 0;
    game.Divisions[0].Assigned = 1;
    game.Divisions[1].Title = "Five and Bonus";
    game.Divisions[1].Matches.SetLength(2);
    game.Divisions[1].Matches[0] = 5;
    game.Divisions[1].Matches[1] = 1;
    game.Divisions[1].Assigned = 1;
    game.Costs.SetLength(1);
    game.Costs[0].Cost = 1.5;
    game.Costs[0].Payouts.SetLength(2);
    game.Costs[0].Payouts[0].Amount = 1000000;
    game.Costs[0].Payouts[1].Amount = 25000.5;
    db->User_Number_Sets.SetLength(1);
    auto& user = db->User_Number_Sets[0];
    user.Title = "Pick";
    user.Total_Selections = 6;
    user.User_Selections = 6;
    user.Highest_Value = 49;
    user.Lowest_Value = 1;
    user.Grid.Columns.Count = 7;
    user.Grid.Rows.Count = 7;
    return db;
}

void WizardTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    Answerer().Reset();
    endCalls = 0;
    window = std::make_unique<TDunmora_Main>();
    window->OpenDialog = [this] { return nextOpenName; };
    window->SaveDialog = [this] { return nextSaveName; };
    window->EndProgram = [this] { ++endCalls; };
    window->show();
    QApplication::processEvents();
}

void WizardTest::TearDown()
{
    window.reset();
    EXPECT_TRUE(Answerer().Unanswered.isEmpty()) << Answerer().Unanswered.join(QStringLiteral(", ")).toStdString();
    Answerer().Reset();
}

void WizardTest::Create()
{
    Click(window->Button1);
    ASSERT_EQ(window->CurrentPage(), 1);
}

void WizardTest::Load(const QString& path)
{
    nextOpenName = path;
    Click(window->Button2);
}

void WizardTest::Next()
{
    const int page = window->CurrentPage();
    Click(window->Button3);
    ASSERT_EQ(window->CurrentPage(), page + 1);
}

void WizardTest::Back()
{
    const int page = window->CurrentPage();
    Click(window->Button4);
    ASSERT_EQ(window->CurrentPage(), page - 1);
}

void WizardTest::NextTo(int page)
{
    while (window->CurrentPage() < page) {
        Next();
        if (HasFatalFailure())
            return;
    }
    ASSERT_EQ(window->CurrentPage(), page);
}

void WizardTest::SaveAs(const QString& path)
{
    nextSaveName = path;
    Click(window->Button5);
}

} // namespace wizard_test
