// Lines of the lists' CSV exports: fields ended by ";", the last ";" dropped,
// lines ended by CR LF. Text fields stand between double quotes with quotes
// doubled, so a title like  A "B"; C  reads back as it was; numbers stand bare
// unless they hold a ";" or a quote themselves.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>

struct Lotto_Numbers_Framework;
template <typename T>
class DynArray;

class QOV_Csv_Line {
public:
    void Text(const QString& Field);
    void Number(const QString& Field);
    void Number(int64_t Value) { Number(QString::number(Value)); }

    // The number-set part of a header: for each set its title when it has one
    // number, else the title, "_" and 1 .. its number count.
    void Set_Headers(const DynArray<Lotto_Numbers_Framework>& Sets);

    // The line as written: without its last ";" and with CR LF.
    QString Finished() const;
    // The same, appended to a file's content in UTF-8; the line is emptied.
    void Append_To(std::string& Content);
    bool Empty() const { return fields_.isEmpty(); }

private:
    QString fields_;
};

namespace qov_list {
// A field between double quotes with every quote doubled.
QString Csv_Quoted(const QString& Field);
} // namespace qov_list
