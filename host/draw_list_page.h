// The host's draw-list window: every draw of the open database (number, date,
// the numbers of each main set with their labels), selectable singly and in
// ranges. Modules talk to it through the record in the cell
// QOV_LottoList_Map: they ask it to highlight draws and read the draws it has
// selected. The window is made with the host's other parts and lives until
// the host closes, hidden while not shown, so the record always names it: a
// highlight shows it.
#pragma once

#include "host/host_part.h"
#include "platform/qov_messages.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <vector>

class QTableView;
class TQOV_Lotto;
struct QOV_Host_Cells;

// The draws of one database as rows; texts are made when asked for, so a
// large database costs nothing per row.
class TQOV_Draw_List_Model : public QAbstractTableModel {
public:
    enum Column { Column_Draw = 0, Column_Date = 1, Column_First_Set = 2 };

    using QAbstractTableModel::QAbstractTableModel;

    // New content: one reset. Not owned; it must outlive the next call.
    void Set_Database(const TQOV_Lotto* Lotto);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const TQOV_Lotto* lotto_ = nullptr;
    int rows_ = 0;
    int sets_ = 0;
};

class TQOV_Draw_List_Page : public QWidget {
public:
    // Cells: the record it answers through. Settings: where its geometry is
    // kept between showings. Both not owned.
    TQOV_Draw_List_Page(QOV_Host_Cells& Cells, qov_host::Host_Settings& Settings);
    ~TQOV_Draw_List_Page() override;

    // New content after a load: the selection is emptied without being
    // announced (the part announces the load itself).
    void Refill(const TQOV_Lotto* Lotto);

    // The selected draws, 0-based and ascending.
    std::vector<int32_t> Selected_Draws() const;

    // Shown, un-minimised and in front (a highlight, WM_PLUGIN_SHOW, the menu).
    void Show_In_Front();

    QTableView* List = nullptr;
    TQOV_Draw_List_Model* Model = nullptr;

    // Placed before every show.
    void setVisible(bool Visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qov_platform::LResult resizeIndices(qov_platform::WParam Count);
    void highlight();
    // Writes the selection into the record's Indices and posts
    // WM_LOTTOLIST_CHANGED.
    void announce();
    void forget();
    void fitColumns();

    QOV_Host_Cells& cells_;
    qov_host::Host_Settings& settings_;
    // One announcement per user action: the selection may change several
    // times while one click or drag is handled.
    QTimer announceLater_;
    bool changed_ = false;  // by the user, not announced yet
    bool applying_ = false; // the window changes it itself
};

// The draw-list window as a part of the host: made hidden at its creation,
// shown from the "Draw List" entry at the end of the "Lotto" drop-down, again
// at start when it was left open, told of every load of the database.
class TQOV_Draw_List_Part : public TQOV_Host_Part {
public:
    explicit TQOV_Draw_List_Part(QOV_Host_Cells& Cells);
    ~TQOV_Draw_List_Part() override;

    void Create(TQOV_Main_Page& Main) override;
    void Save_Settings(qov_host::Host_Settings& Settings) override;
    void First_Show() override;
    void Database_Loaded(Load_Reason Reason) override;
    void Add_Lotto_Menu_Entries(QMenu& Menu) override;
    void Close() override;

    // Shows the window (or brings it forward).
    void Show_Window();
    // Null before the part's creation and after the host's close; hidden
    // while the user has not shown it.
    TQOV_Draw_List_Page* Page() const { return page_.data(); }

private:
    QOV_Host_Cells& cells_;
    TQOV_Main_Page* main_ = nullptr; // not owned
    QPointer<TQOV_Draw_List_Page> page_;
};
