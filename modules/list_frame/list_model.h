// The model under every module list. A list derives from it and answers for
// its rows in the order the module keeps them (its "source rows"): the row's
// number (the 1-based draw or entry number its caption shows) and its cell
// texts, made when the view asks. The base keeps the display order as a row
// permutation of its own, sorted on keys taken once per sort, so lists of a
// million rows need no item per row. A list reads the module's data through
// indexes it looks up at each call, never through pointers that a reload of
// the database could leave dangling.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QOV_Csv_Line;

class TQOV_List_Model : public QAbstractTableModel {
public:
    // How a column sorts.
    enum class Sort_Rule {
        Caption, // the row number
        Integer, // the whole number a cell shows; cells that show none come last
        Text,    // the cell text without regard to case
    };

    explicit TQOV_List_Model(QObject* parent = nullptr);
    ~TQOV_List_Model() override;

    // What a list answers.
    virtual int Source_Row_Count() const = 0;
    virtual int Column_Count() const = 0;
    virtual QString Column_Caption(int Column) const = 0;
    // The 1-based number the row's caption shows.
    virtual int64_t Row_Number(int SourceRow) const = 0;
    // Column 0 is the caption: the row number in plain digits.
    virtual QString Cell_Text(int SourceRow, int Column) const;
    // The summary lists' rules: the caption, "Date" and "Draw Machine" as
    // text, every other column as a whole number.
    virtual Sort_Rule Column_Sort_Rule(int Column) const;
    // The value an Integer column sorts by; by default read from the cell text.
    virtual std::optional<int64_t> Integer_Value(int SourceRow, int Column) const;
    virtual Qt::Alignment Column_Alignment(int Column) const;
    // What a "Send To" or a drag hands over for the row: its number - 1.
    virtual int32_t Send_Index(int SourceRow) const;

    // CSV lines of the list; a list that exports overrides both.
    virtual void Csv_Header(QOV_Csv_Line& Line) const;
    virtual void Csv_Row(int SourceRow, QOV_Csv_Line& Line) const;

    // The module's rows changed: the display order starts again from the
    // module's order (the caller sorts again when it is not natural).
    void Reload();
    // The module removed the source rows Removed (ascending, no repeats): one
    // reset in which the display order keeps every other row where it stood,
    // renumbered. That is the order a new sort would give, since sorts are
    // stable on the module's order.
    void Remove_Source_Rows(const std::vector<int32_t>& Removed);

    // The source row shown at a display row, and back (-1 when out of range).
    int Source_Row(int DisplayRow) const
    {
        return order_.empty() ? DisplayRow : order_[static_cast<std::size_t>(DisplayRow)];
    }
    int Display_Row(int SourceRow) const;
    bool Natural_Order() const { return order_.empty(); }

    // Orders the display rows by one column (a stable order: rows with equal
    // keys keep the module's order). Column 0 ascending is the module's own
    // order and needs no permutation. Persistent indexes follow their rows.
    void Sort_Rows(int Column, bool Ascending);

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // What a sort works in, kept for the next sort of the same rows: a list of
    // ten million rows would otherwise allocate and clear its buffers each time.
    struct Sort_Buffers {
        std::vector<uint32_t> narrow;  // a key per row: its low 32 bits, then its place in the keys' span
        std::vector<int32_t> missing;  // rows without a key, ascending
        std::vector<int32_t> order;    // the new display order
        std::vector<uint64_t> group, spare; // (key << 32 | row) of one small group of rows
    };
    bool orderByIntegers(int Column, bool Caption, bool Ascending);
    void sortGroup(std::size_t First, std::size_t End, int Bits, bool RowsAscending);
    // Shows sort_.order (Reordered) or the module's order.
    void applyOrder(bool Reordered);

    std::vector<int32_t> order_; // display row -> source row; empty in the module's order
    Sort_Buffers sort_;
};
