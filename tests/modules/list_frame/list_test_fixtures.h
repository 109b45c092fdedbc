// A small list for the in-process tests: one row per element of Rows, shown
// in that order, its number and texts as given.
#pragma once

#include "modules/list_frame/csv_writer.h"
#include "modules/list_frame/list_frame.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace list_test {

struct Row {
    int64_t Number;
    QString Value; // an Integer column
    QString Date;  // a Text column
    QString Label; // a Text column by its own rule
};

class Rows_Model : public TQOV_List_Model {
public:
    std::vector<Row> Rows;

    int Source_Row_Count() const override { return static_cast<int>(Rows.size()); }
    int Column_Count() const override { return 4; }
    QString Column_Caption(int Column) const override
    {
        static const char* const captions[] = {"Seq.", "Matrix Offset ", "Date", "Label"};
        return QString::fromLatin1(captions[Column]);
    }
    int64_t Row_Number(int SourceRow) const override { return Rows[static_cast<std::size_t>(SourceRow)].Number; }
    QString Cell_Text(int SourceRow, int Column) const override
    {
        const Row& r = Rows[static_cast<std::size_t>(SourceRow)];
        switch (Column) {
        case 1: return r.Value;
        case 2: return r.Date;
        case 3: return r.Label;
        default: return TQOV_List_Model::Cell_Text(SourceRow, Column);
        }
    }
    Sort_Rule Column_Sort_Rule(int Column) const override
    {
        return Column == 3 ? Sort_Rule::Text : TQOV_List_Model::Column_Sort_Rule(Column);
    }
    // Rows added and taken away as a module announces them, one by one.
    void Insert_Rows(int At, const std::vector<Row>& Added)
    {
        beginInsertRows({}, At, At + static_cast<int>(Added.size()) - 1);
        Rows.insert(Rows.begin() + At, Added.begin(), Added.end());
        endInsertRows();
    }
    void Remove_Row(int At)
    {
        beginRemoveRows({}, At, At);
        Rows.erase(Rows.begin() + At);
        endRemoveRows();
    }
    void Csv_Header(QOV_Csv_Line& Line) const override
    {
        Line.Text(QStringLiteral("Seq."));
        Line.Text(QStringLiteral("Label"));
    }
    void Csv_Row(int SourceRow, QOV_Csv_Line& Line) const override
    {
        Line.Text(Cell_Text(SourceRow, 0));
        Line.Number(Cell_Text(SourceRow, 1));
        Line.Text(Cell_Text(SourceRow, 3));
    }
};

// Rows numbered 1..n with unremarkable texts.
inline Rows_Model* Numbered(int n)
{
    auto* model = new Rows_Model();
    for (int i = 1; i <= n; ++i)
        model->Rows.push_back(Row{i, QString::number(i * 10), QStringLiteral("01/01/2020"), QStringLiteral("x")});
    return model;
}

// Numbers of the rows as shown, top to bottom.
inline std::vector<int64_t> Shown(const TQOV_List_Frame& frame)
{
    std::vector<int64_t> numbers;
    for (int d = 0; d < frame.Model()->rowCount(); ++d)
        numbers.push_back(frame.Model()->Row_Number(frame.Model()->Source_Row(d)));
    return numbers;
}

inline std::vector<int64_t> Selected(const TQOV_List_Frame& frame)
{
    std::vector<int64_t> numbers;
    for (int row : frame.Selected_Source_Rows())
        numbers.push_back(frame.Model()->Row_Number(row));
    return numbers;
}

} // namespace list_test
