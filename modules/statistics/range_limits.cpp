/*
 * Builds the "Range Limits" tool window for a search by value. It shows how many combinations the
 * set holds and how many were found, the minimum and maximum of the found values, and a threshold
 * that can be edited between them. Setup loads one list's figures and must come first before Apply
 * or Re-List can be enabled. Clear empties the window only for the list it holds. Apply emits the
 * threshold together with the item and list it came with, and then asks for the figures again.
 * Re-List emits a value range built from the radio buttons and "incl. Value", and the count comes
 * back through Show_Relisted.
 */
#include "modules/statistics/range_limits.h"
#include "platform/qov_pending_paint.h"

#include "modules/shared/finder/combination_count.h"
#include "framework/ui/group_box.h"
#include "framework/ui/number_text.h"
#include "framework/ui/qt_text.h"
#include "host/shared/qov_error_report.h"
#include "modules/statistics/search_values.h"
#include "modules/statistics/spin_edit.h"
#include "framework/ui/window_geometry.h"
#include "modules/common/module_kit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace {

QLabel* valueLabel(QWidget* parent, const char* name)
{
    // Value labels read "---" until Setup fills them, and go back to it on Clear.
    auto* label = new QLabel(QStringLiteral("---"), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(90);
    return label;
}

QLabel* captionLabel(QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

TQOV_Statistics_Search_Sensitivity_Page::TQOV_Statistics_Search_Sensitivity_Page(QWidget* MainWindow)
    : mainWindow_(MainWindow)
{
    setObjectName(QStringLiteral("TQOV_Statistics_Search_Sensitivity_Page"));
    setWindowTitle(QStringLiteral("Range Limits"));
    qov_kit::Make_Companion_Window(*this, qov_platform::Companion_Role::Tool);

    auto* left = new qov_ui::Group_Box(this);
    left->setObjectName(QStringLiteral("Panel1"));
    auto* lg = new QGridLayout(left);
    lg->addWidget(captionLabel(left, "Label10", "Combo's"), 0, 0);
    Label11 = valueLabel(left, "Label11");
    lg->addWidget(Label11, 0, 1);
    lg->addWidget(captionLabel(left, "Label8", "Found"), 1, 0);
    Label9 = valueLabel(left, "Label9");
    lg->addWidget(Label9, 1, 1);
    RadioButton1 = new QRadioButton(QStringLiteral("List All Below Value"), left);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("List All Equal to Value"), left);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(QStringLiteral("List All Above Value"), left);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    // By default Re-List lists the values above the set value, with the value itself included.
    RadioButton3->setChecked(true);
    lg->addWidget(RadioButton1, 2, 0, 1, 2);
    lg->addWidget(RadioButton2, 3, 0, 1, 2);
    lg->addWidget(RadioButton3, 4, 0, 1, 2);
    CheckBox1 = new QCheckBox(QStringLiteral("incl. Value"), left);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    Button2 = new QPushButton(QStringLiteral("Re-&List"), left);
    Button2->setObjectName(QStringLiteral("Button2"));
    lg->addWidget(CheckBox1, 5, 0);
    lg->addWidget(Button2, 5, 1);

    auto* right = new qov_ui::Group_Box(this);
    right->setObjectName(QStringLiteral("Panel2"));
    auto* rg = new QGridLayout(right);
    rg->addWidget(captionLabel(right, "Label7", "Found"), 0, 0);
    Label4 = valueLabel(right, "Label4");
    rg->addWidget(Label4, 0, 1);
    rg->addWidget(captionLabel(right, "Label1", "Minimum"), 1, 0);
    Label5 = valueLabel(right, "Label5");
    rg->addWidget(Label5, 1, 1);
    rg->addWidget(captionLabel(right, "Label2", "Maximum"), 2, 0);
    Label6 = valueLabel(right, "Label6");
    rg->addWidget(Label6, 2, 1);
    rg->addWidget(captionLabel(right, "Label3", "Set Value"), 3, 0);
    SpinEdit1 = new TQOV_Spin_Edit(right);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The spin edit is limited to 0 until Setup gives it the found minimum and maximum.
    SpinEdit1->Set_Limits(0, 0);
    SpinEdit1->Set_Value(2);
    rg->addWidget(SpinEdit1, 3, 1);
    // The stretch row keeps the right panel's rows at the top when the left panel is taller.
    rg->setRowStretch(4, 1);

    Button1 = new QPushButton(QStringLiteral("&Apply"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button3 = new QPushButton(QStringLiteral("&Close"), this);
    Button3->setObjectName(QStringLiteral("Button3"));

    auto* panels = new QHBoxLayout();
    panels->addWidget(left);
    panels->addWidget(right);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panels);
    layout->addLayout(buttons);

    // Every edit checks the value again, which enables or disables both buttons.
    connect(SpinEdit1, &QLineEdit::textChanged, this, [this] { valueChanged(); });
    // Return acts as Apply only while Apply is enabled, so a value that is not valid is never
    // applied.
    connect(SpinEdit1, &QLineEdit::returnPressed, this, [this] {
        if (Button1->isEnabled())
            Button1->click();
    });
    connect(Button1, &QPushButton::clicked, this, [this] { applyClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { relistClick(); });
    connect(Button3, &QPushButton::clicked, this, [this] { close(); });
}

void TQOV_Statistics_Search_Sensitivity_Page::Setup(int32_t Found, int32_t Maximum, int List, int32_t K,
                                                    int ItemIndex, int32_t Threshold, int32_t Minimum,
                                                    const qov_numbers::Set_Numbers& Numbers)
{
    // These are kept for the signals. minimum_ and maximum_ bound the spin edit, and maximum_ is
    // the top of an "above" Re-List.
    maximum_ = Maximum;
    minimum_ = Minimum;
    threshold_ = Threshold;
    itemIndex_ = ItemIndex;
    list_ = List;
    Label9->setText(qov_text::Grouped_Number(Found));
    // Both found labels start with the same count. Only Label9 later changes, through
    // Show_Relisted.
    Label4->setText(qov_text::Grouped_Number(Found));
    Label5->setText(qov_text::Grouped_Number(Minimum));
    Label6->setText(qov_text::Grouped_Number(Maximum));
    // The set's own numbers, whatever it starts at; exact for every size:
    // C(80, 7) is 3,176,716,400, past any 32-bit value.
    const std::optional<qov_numbers::Count128> possible = Numbers.Combinations(K);
    // When the count is not available, 0 is shown. The digits are formatted without a separator
    // and then grouped for display.
    Label11->setText(qov_text::Grouped_Digits(qov_text::FromLatin1(qov_finder::FormatCount(possible.value_or(0), ""))));
    SpinEdit1->Set_Limits(Minimum, Maximum);
    // Signals are blocked so that setting the value does not check it half way through.
    // valueChanged then runs once, with the new limits and item.
    SpinEdit1->blockSignals(true);
    // Held between the new limits, as any value set here: a threshold of 2
    // below a minimum of 3 shows 3, and "Re-&List" can run without typing.
    SpinEdit1->Set_Value(Threshold);
    SpinEdit1->blockSignals(false);
    valueChanged();
    Button1->setEnabled(Button1->isEnabled() && ItemIndex != -1);
}

void TQOV_Statistics_Search_Sensitivity_Page::Show_Relisted(int32_t Found)
{
    Label9->setText(qov_text::Grouped_Number(Found));
}

void TQOV_Statistics_Search_Sensitivity_Page::Clear(int List)
{
    // A Clear for another list leaves this window's figures as they are.
    if (List != list_)
        return;
    maximum_ = minimum_ = 0;
    itemIndex_ = -1;
    for (QLabel* label : {Label4, Label5, Label6, Label9, Label11})
        label->setText(QStringLiteral("---"));
    SpinEdit1->Set_Limits(0, 0);
    Button1->setEnabled(false);
    Button2->setEnabled(false);
}

void TQOV_Statistics_Search_Sensitivity_Page::setVisible(bool Visible)
{
    // Opens at the corner of the main window's frame, placed before the
    // window manager maps it.
    if (Visible && !isVisible() && mainWindow_) {
        if (!testAttribute(Qt::WA_Resized))
            adjustSize(); // its first show: the size its layout asks for
        qov_ui::Open_At(*this, qov_ui::Frame_Of(*mainWindow_).Rect().topLeft());
    }
    QWidget::setVisible(Visible);
}

void TQOV_Statistics_Search_Sensitivity_Page::keyPressEvent(QKeyEvent* event)
{
    // Escape is "&Close", as in every box with one.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Button3->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TQOV_Statistics_Search_Sensitivity_Page::valueChanged()
{
    int32_t v = 0;
    // The typed text is parsed rather than Value(), so text that is empty, only partly typed or
    // out of range disables both buttons.
    const bool valid = qov_statistics::Text_To_Integer(SpinEdit1->text().toStdString(), v) && itemIndex_ != -1 &&
                       v >= SpinEdit1->MinValue() && v <= SpinEdit1->MaxValue();
    Button1->setEnabled(valid);
    Button2->setEnabled(valid);
}

void TQOV_Statistics_Search_Sensitivity_Page::applyClick()
{
    // The threshold is taken from the spin edit, which holds the value between the limits.
    threshold_ = SpinEdit1->Value();
    QOV_Busy_Cursor busy;
    emit Threshold_Chosen(threshold_, itemIndex_, list_);
    // Pending paints are handled between the two signals, so the window is redrawn before the
    // figures are worked out again.
    qov_platform::Paint_Pending();
    emit Figures_Wanted();
}

void TQOV_Statistics_Search_Sensitivity_Page::relistClick()
{
    const int64_t v = SpinEdit1->Value();
    // x is 1 when the value itself is left out. With a value of 5 and x = 1, "below" lists 0 to 4,
    // "equal" lists 5 to 5 and "above" lists 6 to maximum_. With x = 0 the ranges become 0 to 5
    // and 5 to maximum_.
    const int64_t x = CheckBox1->isChecked() ? 0 : 1;
    int64_t low = 0, high = 0;
    if (RadioButton1->isChecked()) {
        low = 0;
        high = v - x;
    } else if (RadioButton2->isChecked()) {
        // "Equal" ignores "incl. Value".
        low = high = v;
    } else {
        low = v + x;
        high = maximum_;
    }
    QOV_Busy_Cursor busy;
    qov_platform::Paint_Pending();
    const auto to32 = [](int64_t value) {
        // A range end past the 32-bit limits is clamped to them instead of wrapping.
        return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    };
    // What was listed comes back through Show_Relisted, at once or when a count ends.
    emit Relist_Wanted(to32(low), to32(high), list_);
}
