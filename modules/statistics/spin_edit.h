// The number edit of the search pages and the "Range Limits" window.
#pragma once

#include <QLineEdit>

#include <cstdint>

// A number edit with limits. What is typed stays as typed (the searches read
// and check it); a value set in code is held between the limits, unless both
// are 0. Up and Down step by one.
class TQOV_Spin_Edit : public QLineEdit {
public:
    explicit TQOV_Spin_Edit(QWidget* parent = nullptr);

    int32_t MinValue() const { return min_; }
    int32_t MaxValue() const { return max_; }
    void Set_Limits(int32_t Min, int32_t Max);
    // The typed value held between the limits; the minimum when the text is no number.
    int32_t Value() const;
    void Set_Value(int32_t Value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int32_t clamp(int64_t value) const;
    int32_t min_ = 1;
    int32_t max_ = 1;
};
