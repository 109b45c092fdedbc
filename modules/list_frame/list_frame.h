// The list frame: one module list on Qt's model/view with the services every
// list shares: the "Send To" submenu and its dispatch, the list as a drag
// source, the four selection commands, sorting, the HTML export through a
// template and the CSV export. A list is a TQOV_List_Model, its columns and
// one QOV_List_Kind; what the frame needs of its module comes in
// QOV_List_Module, so the frame depends on no module code.
#pragma once

#include "modules/list_frame/list_model.h"
#include "modules/list_frame/page_producer.h"
#include "modules/list_frame/row_selection.h"
#include "platform/qov_messages.h"
#include "host/shared/qov_plugin_records.h"

#include <QFontMetrics>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QAbstractItemDelegate;
class QAction;
class QHeaderView;
class QMenu;
class QOV_Error_Reporter;
class TQOV_Message_Page;
class TQOV_List_Frame;

namespace qov_platform {
class SharedCell;
}

namespace qov_list {
// The format of the drag object a list starts: it carries nothing, the
// receiver reads Track_DragDrop.
inline constexpr char DragDrop_Mime_Type[] = "application/x-qov-dragdrop";
// The template of that name shipped with the program, in "html" of the
// program folder (the host's working folder).
QString Shipped_Template(const QString& Name);
} // namespace qov_list

// What a module hands each of its lists. Cells are the module's own open
// handles; the frame reads their content at each use, so it always sees the
// host's present tables.
struct QOV_List_Module {
    WindowHandle Main_Window = 0;        // the module's main window: Source_Window, never offered
    WindowHandle Application_Window = 0; // the host's application window, which WM_DROP_DATA is posted to
    const qov_platform::SharedCell* DragDrop = nullptr;      // Track_DragDrop, read-write
    const qov_platform::SharedCell* Plugin_Array = nullptr;  // Track_Plugin_Array
    const qov_platform::SharedCell* Addon_Buttons = nullptr; // Track_Addon_Buttons
    const qov_platform::SharedCell* Plugins_Menu = nullptr;  // Track_Plugins_Menu
    // The window that sizes the index array; when empty, Host_Window of the record.
    std::function<WindowHandle()> Sizing_Window;
    // The full path of a template in the open draw database's HTML folder.
    std::function<QString(const QString& Name)> Template_Path;
    const QOV_Error_Reporter* Reporter = nullptr; // not owned; without it failures are not reported
    std::string* Location = nullptr;              // the module's location string; not owned
    TQOV_Message_Page* Message_Page = nullptr;    // not owned; without it a page is made for the message
};

// Location codes one list stores before its routines; an empty code stores nothing.
struct QOV_List_Locations {
    std::string Select_List_Row, ResortList, Use_Natural_Sort_Order, StartDrag, Store_DragDrop_Selection,
        Fill_DragDrop_Indices, Select_Rows_By_Mode, Csv_Header, Csv_Rows, Html;
};

// One list's values: what it sends, where it is offered, its template, its texts.
struct QOV_List_Kind {
    enum class Rows { Selected, All };

    int32_t Kind = DragDrop_Kind_Entries;  // DragDrop_Kind_Draws offers modules that accept draws
    const char* Source_Name = "";          // the cell's name; a constant text of the module
    QString Entries_Name = QStringLiteral("Lotto Entries"); // in the selection failure texts
    QString DragDrop_Error = QStringLiteral("Error seting up DragDrop Listings.");
    QString Template_Name;                 // empty: the list has no HTML export
    Rows Html_Rows = Rows::Selected;       // which rows the per-row tags list, in display order
    Rows Csv_Rows = Rows::Selected;        // Selected: in display order; All: in the module's order
    QOV_List_Locations Locations;
};

class TQOV_List_View;

class TQOV_List_Frame : public QWidget {
    Q_OBJECT

public:
    // Takes the model as a child.
    TQOV_List_Frame(QOV_List_Module Module, QOV_List_Kind Kind, TQOV_List_Model* Model, QWidget* parent = nullptr);
    ~TQOV_List_Frame() override;

    TQOV_List_Model* Model() const { return model_; }
    const QOV_List_Module& Module() const { return module_; }
    const QOV_List_Kind& Kind() const { return kind_; }
    QOV_List_Kind& Kind() { return kind_; }

    // The list's view and its selection stay inside the frame: Qt's own
    // selection calls on them would answer for one row. What a list changes
    // of its view goes through these calls.
    QHeaderView* Header() const;
    // Paints the cells; the frame takes it (it keeps painting the selection itself).
    void Set_Cell_Delegate(QAbstractItemDelegate* Delegate);
    QFontMetrics List_Font_Metrics() const;
    // The width a cell needs to show Text whole.
    int Cell_Width(const QString& Text) const;
    void Set_Row_Background(const QColor& Color);
    void Focus_List();
    void Scroll_To_Row(int DisplayRow);
    // The current row (where keys move from) without a change of selection.
    void Set_Current_Row(int DisplayRow);
    // The rows are painted again (what the delegate shows changed).
    void Repaint_Rows();
    // Files dropped from the desktop reach the host as WM_DROPFILES.
    void Accept_Dropped_Files();
    // Drags are taken over the whole view, not only over its rows.
    void Accept_Drops_On_View();

    // "Select All", "Select Even", "Select Odd", "Invert Selection", "-",
    // "Send To"; a list adds its own items around them.
    QMenu* PopupMenu1 = nullptr;
    QAction* SelectAll1 = nullptr;
    QAction* SelectEven1 = nullptr;
    QAction* SelectOdd1 = nullptr;
    QAction* InvertSelection1 = nullptr;
    QMenu* SendTo1 = nullptr;
    TQOV_Page_Producer PageProducer1;

    // Takes drops of the suite's own drags of these record kinds on the
    // list's rows (Accepts_Drop decides) and emits Dropped for each; files
    // from the desktop pass on.
    void Accept_Drops(std::vector<int32_t> Kinds = {DragDrop_Kind_Draws, DragDrop_Kind_Entries,
                                                    DragDrop_Kind_File});

    // The parts of the pop-up rules every list has: the four selection
    // commands and the "Send To" item.
    void Enable_Selection_Commands(bool Enabled);
    void Enable_SendTo(bool Enabled);

    // "Send To".
    void Build_SendTo_Menu();
    QAction* Make_SendTo_MenuItem(QMenu* Parent, const QString& Caption, bool Enabled, int Tag, int ItemKind);
    void SendTo_Addon_Click(int Tag);
    void SendTo_Plugin_Click(int Tag);
    // Writes the record and posts WM_DROP_DATA; nothing is posted (false)
    // when the selection could not be stored.
    bool Send_To_Plugin(int32_t Group, int32_t Sub, int32_t Set, int32_t Item, bool InSub);
    // The record's source part and the selection; the drag starts only when
    // both were written.
    bool ListView1StartDrag();
    // Asks the host to size the index array and fills it; true only when the
    // host agreed and every index was written.
    bool Store_DragDrop_Selection();

    // Selection: 1 all, 2 even numbers, 3 odd numbers, 4 invert.
    void Select_Rows_By_Mode(int Mode);
    // Source rows of the selected rows, in display order.
    std::vector<int> Selected_Source_Rows() const;
    // The selected display rows, ascending; for callers that know the frame
    // only by name (Qt's meta-object call), such as code built with another
    // copy of this library.
    Q_INVOKABLE QList<int> Selected_Row_List() const;
    // The selection becomes these display rows.
    Q_INVOKABLE void Select_Row_List(const QList<int>& DisplayRows);
    bool Has_Selection() const;
    int Selected_Count() const;
    // The first selected display row, -1 when none.
    int First_Selected_Row() const;
    // The selection becomes the flagged display rows (one flag per row).
    void Select_Display_Rows(const std::vector<char>& Flags);
    // The selection becomes the display rows whose source rows are flagged;
    // the first of them is scrolled into view. Returns that display row, -1
    // when none is selected.
    int Select_Source_Rows(const std::vector<char>& SourceFlags);
    void Clear_Selection();

    // Sorting.
    void ListView1ColumnClick(int Column);
    void ResortList();
    void Use_Natural_Sort_Order(bool Enable);
    void Select_List_Row(int Index);
    void Set_Sort_Order(int Column, bool Ascending);
    int Sort_Column() const { return sortColumn_; }
    bool Sort_Ascending() const { return sortAscending_; }
    bool Is_Natural_Order() const { return sortColumn_ == 0 && sortAscending_; }
    // Sizes a column to show its caption (and sort mark) and Widest, its
    // widest value, whole; never below Minimum.
    void Fit_Column(int Column, const QString& Widest, int Minimum);
    // The width at which the view shows every column whole.
    int Full_Width() const;

    // The module's rows changed: shows them again in the present sort.
    void Reload();
    // The module removed these source rows (ascending): the present order
    // is kept without sorting again.
    void Rows_Removed(const std::vector<int32_t>& Removed);

    // HTML export. The template in the draw database's own HTML folder, else
    // the one shipped with the program; when neither exists, the first.
    QString Template_File() const;
    bool Template_Exists() const;
    bool SaveHtmlFile(const QString& TemplateFile, const QString& OutputFile);
    // "Save to HTML File": asks for the output file, then SaveHtmlFile.
    void SaveHtml_Command();
    // For tag handlers: the rows the per-row tags list, in display order.
    std::vector<int> Html_Source_Rows() const;
    // One escaped value per exported row, each followed by "<BR>".
    QString Html_Per_Row(const std::function<QString(int SourceRow)>& Value) const;

    // CSV export: the model's header and rows, written whole or not at all.
    bool Export_Csv(const QString& FileName);
    // "Export to *.csv" / "Save to CSV File (*.csv)": asks for the file, then Export_Csv.
    void Export_Csv_Command(const QString& Title);

signals:
    // The pop-up menu opens, before "Send To" is rebuilt: an owner that
    // listens enables the items itself, in place of the default rules.
    void Popup_Opening();
    // A drag or "Send To" is about to hand the selection over: a list whose
    // source is filled only on demand fills it now.
    void About_To_Send();
    // One of the suite's drags was dropped on the list and accepted.
    void Dropped();
    // The selection changed: the runs of display rows that became selected
    // and of those that no longer are, nothing else. After a removal of
    // selected rows both are empty (the rows are gone): ask again.
    void Selection_Spans_Changed(const QOV_Row_Spans& Selected, const QOV_Row_Spans& Deselected);

protected:
    // Hands the drag to the platform once the record is written.
    virtual void Start_Platform_Drag();
    // Enables the pop-up items: the owner's rules when it listens to
    // Popup_Opening, else the selection commands follow whether the list has
    // rows and "Send To" whether a row is selected.
    virtual void Popup_Rules();
    // Whether a drag whose record is this may be dropped here: by default
    // one of the kinds taken, from another module's window.
    virtual bool Accepts_Drop(const DragDrop_Framework& Record) const;
    // Writes the selected rows into the drag record (Store_DragDrop_Selection's
    // step): a list whose rows are not what it sends, because it fills an
    // outgoing database first, stores its selection itself.
    virtual bool Store_Selection();
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void setLocation(const std::string& code) const;
    void report(const QString& text) const;
    DragDrop_Framework* record() const;
    void sortNow();
    void showPopup(const QPoint& pos);
    void popupOpening();
    void addSendToEntries(QMenu* parent, const qov_platform::SharedCell* list, int itemKind);
    QString askFile(const QString& title, const QString& filter, const QString& suffix);

    friend class TQOV_List_View;

    QOV_List_Module module_;
    QOV_List_Kind kind_;
    TQOV_List_Model* model_; // a child
    TQOV_List_View* view_;   // a child, named "ListView1"
    TQOV_Row_Selection_Model* rowSelection_; // a child
    int sortColumn_ = 0;
    bool sortAscending_ = true;
    int savedSortColumn_ = 0;
    bool savedSortAscending_ = true;
    std::vector<int32_t> dropKinds_;
};
