// The "Range Limits" window of the combinations tabs: how many combinations
// are listed and possible, their smallest and largest count, the threshold of
// the chosen size ("&Apply") and a listing below, at or above a value
// ("Re-&List").
#pragma once

#include "framework/set_numbers.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class TQOV_Spin_Edit;

// The combinations tabs fill it (Setup) and do what its buttons ask for.
class TQOV_Statistics_Search_Sensitivity_Page : public QWidget {
    Q_OBJECT
public:
    explicit TQOV_Statistics_Search_Sensitivity_Page(QWidget* MainWindow);

    // Numbers: the numbers of a list's set (1 or 2), whose K-combinations
    // "Combo's" counts.
    void Setup(int32_t Found, int32_t Maximum, int List, int32_t K, int ItemIndex, int32_t Threshold,
               int32_t Minimum, const qov_numbers::Set_Numbers& Numbers);
    // A "Re-&List" that needed a new count shows what it listed when that ends.
    void Show_Relisted(int32_t Found);
    // A cancelled count of the list shown leaves nothing to show: the figures
    // go back to "---" and neither button runs until the next set-up.
    void Clear(int List);
    int Shown_List() const { return list_; }

    QLabel *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr, *Label9 = nullptr, *Label11 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    TQOV_Spin_Edit* SpinEdit1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;

signals:
    // "&Apply": the threshold of the list's size at ItemIndex; the figures
    // are wanted again after it.
    void Threshold_Chosen(int32_t Value, int ItemIndex, int List);
    void Figures_Wanted();
    // "Re-&List": the list's combinations counted Low to High times.
    void Relist_Wanted(int32_t Low, int32_t High, int List);

public:
    void setVisible(bool Visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void valueChanged();
    void applyClick();
    void relistClick();

    QPointer<QWidget> mainWindow_;
    int32_t maximum_ = 0, minimum_ = 0, threshold_ = 0;
    int itemIndex_ = -1;
    int list_ = 1;
};
