// What every kind of search on the search pages shares: the window it talks
// to, the tabs it adds its pages to, and the checks of typed limits.
#pragma once

#include "modules/statistics/search_host.h"

#include <QObject>
#include <QString>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class QWidget;
class TQOV_Spin_Edit;
struct Lotto_Numbers_Framework;

namespace qov_statistics {

// The open draw database as the search pages lay themselves out for it.
struct Search_Setup {
    const TQOV_Lotto& Lotto;
    const Static_Stats_Framework* Record; // may be null
    const Lotto_Numbers_Framework& First;
    // The second main set, if any.
    const Lotto_Numbers_Framework* Second;

    // How the second set is drawn.
    enum class Second_Kind { None, Multiplier, Separate, Bonus };
    Second_Kind Kind() const;
    // A sum default of the record when the record holds them.
    int32_t Sum_Default(int32_t Element, int32_t Fallback) const;
};

} // namespace qov_statistics

// A kind adds its tabs to Tabs and keeps the inputs of its last search.
class TQOV_Search_Kind : public QObject {
public:
    TQOV_Search_Kind(QOV_Search_Host& Host, QTabWidget& Tabs);

    // Puts the pages back as they open, before any database is looked at.
    virtual void Reset() {}
    // Fills the pages for a database with at least one main set.
    virtual void Setup(const qov_statistics::Search_Setup& Setup) = 0;

protected:
    const TQOV_Lotto* lotto() const { return host_.Lotto(); }
    QString setTitle(int Set) const;
    bool tabShown(QWidget* Page) const;
    void showTab(QWidget* Page, bool Shown);
    void setTabCaption(QWidget* Page, const QString& Caption);
    // A page of a start and an end value and a "&Search" button (with the
    // bonus-ball box when Include is given).
    QWidget* rangePage(const QString& Name, const QString& Caption, TQOV_Spin_Edit*& Start, TQOV_Spin_Edit*& End,
                       QPushButton*& Search, QCheckBox** Include);
    // Both values valid, within their limits and in order; a warning otherwise.
    bool validatePair(TQOV_Spin_Edit* Start, TQOV_Spin_Edit* End, int32_t& From, int32_t& To);
    // Chooses the item of that text again; false when the list no longer has it.
    static bool reselect(QComboBox* Combo, const QString& Text);
    void showSearchError() const;

    QOV_Search_Host& host_;
    QTabWidget& tabs_;

private:
    struct Validation {
        bool Valid = true;
        int Error_Kind = 0;
    };
    bool validate(TQOV_Spin_Edit* Edit, Validation& State);
    void warn(int ErrorKind);
};
