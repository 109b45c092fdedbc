// The wheel visualisation: the lines of the generator's working database as a
// grid of positions, one tab per separately drawn set, the positions a line
// uses shaded. Its lists send and drag lines like the entry list does.
#pragma once

#include "modules/list_frame/list_frame.h"
#include "framework/user_dbase.h"

#include <QWidget>

#include <vector>

class QProgressBar;
class QTabWidget;

namespace qov_wheel {

// One set's grid: "Seq.", "Matrix ID    ", the set's positions as text, then
// one column per position 1..n.
class Visual_Orbel_Model : public TQOV_List_Model {
public:
    explicit Visual_Orbel_Model(QObject* parent = nullptr) : TQOV_List_Model(parent) {}

    // Rebuilds the rows and columns from db's set SetIndex; Lotto gives the
    // pool the matrix IDs are ranked in. Neither is owned.
    void Refresh(const TQOV_User_DBase* DB, const TQOV_Lotto_DBase* Lotto, int SetIndex);

    int Highest_Position() const { return highest_; }
    // Whether the line in SourceRow uses position P.
    bool Uses(int SourceRow, int P) const;
    static constexpr int First_Position_Column = 3;

    int Source_Row_Count() const override { return static_cast<int>(ids_.size()); }
    int Column_Count() const override { return First_Position_Column + highest_; }
    QString Column_Caption(int Column) const override;
    int64_t Row_Number(int SourceRow) const override { return int64_t(SourceRow) + 1; }
    QString Cell_Text(int SourceRow, int Column) const override;
    Sort_Rule Column_Sort_Rule(int Column) const override;
    std::optional<int64_t> Integer_Value(int SourceRow, int Column) const override;
    Qt::Alignment Column_Alignment(int Column) const override;

private:
    const TQOV_User_DBase* db_ = nullptr;
    int set_ = 0;
    int highest_ = 0;
    QString title_;
    std::vector<int64_t> ids_;     // per line, its matrix ID (0: none)
    std::vector<QString> texts_;   // per line, its positions as text
};

class TMainFrame_Visual_Orbel_List : public TQOV_List_Frame {
    Q_OBJECT

public:
    TMainFrame_Visual_Orbel_List(QOV_List_Module Module, int SetIndex, QWidget* parent = nullptr);

    Visual_Orbel_Model* Visual_Model() const { return model_; }
    int Set_Index() const { return set_; }

    QAction* OrganizeIDs1 = nullptr;
    QAction* ResetSortOrder1 = nullptr;
    QAction* HighlightEntries1 = nullptr;

    void Refresh(const TQOV_User_DBase* DB, const TQOV_Lotto_DBase* Lotto);
    void Organize_IDs(bool ById);

signals:
    // "Highlight Entries": the entries to select in the main list.
    void Highlight_Requested(const std::vector<int32_t>& Entries);

protected:
    void Popup_Rules() override;

private:
    Visual_Orbel_Model* model_;
    int set_;
};

class TQOV_Visual_Orbel_Page : public QWidget {
public:
    TQOV_Visual_Orbel_Page(QOV_List_Module Module, const TQOV_Lotto_DBase* Lotto, QWidget* parent = nullptr);

    QTabWidget* PageControl1 = nullptr;
    TMainFrame_Visual_Orbel_List* Lists[2] = {};
    QProgressBar* ProgressBar1 = nullptr;

    // Refills the lists from db (the second only when its tab is shown).
    void Refresh(const TQOV_User_DBase* DB);
    bool Second_Tab_Shown() const { return second_; }

private:
    const TQOV_Lotto_DBase* lotto_;
    bool second_ = false;
};

} // namespace qov_wheel
