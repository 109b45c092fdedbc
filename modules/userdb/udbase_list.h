// The entry list frame of the editor and of the two wheel modules: one row per
// entry of the working user database, made when the view asks ("Seq." is the
// entry index + 1), sorted on keys taken once per sort, with "Apply Sort", the
// HTML report and the CSV export. The list only reads the database; every
// change goes through the protocols frame, which tells the list afterwards.
#pragma once

#include "modules/userdb/column_fit.h"
#include "modules/list_frame/list_frame.h"
#include "framework/user_dbase.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;

namespace qov_userdb {

class TQOV_UDBase_List_Model : public TQOV_List_Model {
public:
    static QString Editor_File_Caption() { return QStringLiteral("                        Q.O.V File"); }

    explicit TQOV_UDBase_List_Model(QString File_Caption = Editor_File_Caption(), QObject* parent = nullptr);

    // The working database and the host's draw database; neither owned. The
    // columns follow the database's number sets (BuildColumns).
    void Set_Database(const TQOV_User_Lotto_DBase* DB, const TQOV_Lotto_DBase* Lotto);
    const TQOV_User_Lotto_DBase* Database() const { return db_; }
    const TQOV_Lotto_DBase* Lotto() const { return lotto_; }

    int Set_Count() const { return sets_; }
    int File_Column() const { return sets_ + 1; }
    // The columns again, after the database's sets were set (one reset).
    void Build_Columns();

    // The texts of the set column of an entry and of its file column.
    QString Numbers_Text(int Entry, int SetIndex) const;
    QString File_Text(int Entry) const;

    int Source_Row_Count() const override;
    int Column_Count() const override { return sets_ + 2; }
    QString Column_Caption(int Column) const override;
    int64_t Row_Number(int SourceRow) const override { return int64_t(SourceRow) + 1; }
    QString Cell_Text(int SourceRow, int Column) const override;
    Sort_Rule Column_Sort_Rule(int Column) const override;
    // A set column sorts by its numbers, first number first, never by the
    // text: a label or a three-digit number would put the text out of order.
    std::optional<int64_t> Integer_Value(int SourceRow, int Column) const override;
    Qt::Alignment Column_Alignment(int Column) const override;
    void Csv_Header(QOV_Csv_Line& Line) const override;
    void Csv_Row(int SourceRow, QOV_Csv_Line& Line) const override;

private:
    const TQOV_User_Lotto_DBase* db_ = nullptr;
    const TQOV_Lotto_DBase* lotto_ = nullptr;
    QString fileCaption_;
    int sets_ = 0;
    // Per set column: whether its numbers pack into one 63-bit key.
    std::vector<char> packable_;
};

class TMainFrame_UDBase_List : public TQOV_List_Frame {
    Q_OBJECT

public:
    // The editor's values: entries from "QOV_Mem_Map_UDBase", "Tessaly_List.html".
    static QOV_List_Kind Editor_Kind();

    TMainFrame_UDBase_List(QOV_List_Module Module, QOV_List_Kind Kind, TQOV_UDBase_List_Model* Model,
                           QWidget* parent = nullptr);

    TQOV_UDBase_List_Model* UDBase_Model() const { return model_; }

    // Added after "Send To": "Save to HTML File", "Apply Sort", "-", "Export to *.csv".
    QAction* SavetoHTMLFile2 = nullptr;
    QAction* ApplySort1 = nullptr;
    QAction* Exporttocsv1 = nullptr;

    // Whether the module has a current file (the HTML rule of the pop-up).
    std::function<bool()> Has_Current_File;
    // "Apply Sort" rewrote the working database: the database to rewrite.
    std::function<TQOV_User_Lotto_DBase*()> Writable_Database;

    void BuildColumns();
    // The protocols changed the entries in bulk: one reset; a removal
    // announced with Expect_Removal keeps the order without sorting again.
    void Reset_Rows();
    void Expect_Removal(const std::vector<int32_t>& Entries);
    void AddEntryRow(int32_t Entry);
    // Rows for several new entries, placed in the present sort at once.
    void AddEntryRows(const std::vector<int32_t>& Entries);
    void UpdateEntryRow(int32_t Entry);
    void Labels_Changed();
    void ClearListSelection();

    // The entries of the selected rows, in display order.
    std::vector<int32_t> Selected_Entries() const;
    // The entry of the first selected row, or -1.
    int32_t First_Selected_Entry() const;
    // Selects exactly these entries, whatever the sort, and scrolls to the
    // first of them as displayed.
    void Select_Entries(const std::vector<int32_t>& Entries);

    void ApplySort1Click();
    void SavetoHTMLFile2Click() { SaveHtml_Command(); }
    void Exporttocsv1Click() { Export_Csv_Command(QStringLiteral("Save to CSV File (*.csv)")); }

signals:
    // The selection changed (the cards and the command buttons follow).
    void Selection_Changed();
    // "Apply Sort" moved the entries into the displayed order.
    void Entries_Reordered();

protected:
    // The editor's rules, then the owner's (Popup_Opening).
    void Popup_Rules() override;

private:
    QString htmlTag(const QOV_Html_Tag& Tag) const;
    // Columns of numbers are never narrower than their widest value.
    int widestNumbersText(int SetIndex) const;
    void fitSequenceColumn();
    Sequence_Column_Fit sequenceFit_;

    TQOV_UDBase_List_Model* model_; // a child of the frame
    std::vector<int32_t> expectedRemoval_;
    int countBeforeRemoval_ = -1;
};

} // namespace qov_userdb
