#include "csv_writer.h"

#include "lotto.h"
#include "qt_text.h"

namespace qov_list {

QString Csv_Quoted(const QString& Field)
{
    QString quoted = Field;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace qov_list

void QOV_Csv_Line::Text(const QString& Field)
{
    fields_ += qov_list::Csv_Quoted(Field);
    fields_ += QLatin1Char(';');
}

void QOV_Csv_Line::Number(const QString& Field)
{
    const bool plain = !Field.contains(QLatin1Char(';')) && !Field.contains(QLatin1Char('"')) &&
                       !Field.contains(QLatin1Char('\r')) && !Field.contains(QLatin1Char('\n'));
    fields_ += plain ? Field : qov_list::Csv_Quoted(Field);
    fields_ += QLatin1Char(';');
}

void QOV_Csv_Line::Set_Headers(const DynArray<Lotto_Numbers_Framework>& Sets)
{
    for (int32_t s = 0; s < Sets.Length(); ++s) {
        const QString title = qov_text::FromShort(Sets[s].Title);
        const int32_t count = Sets[s].Total_Selections;
        if (count == 1) {
            Text(title);
            continue;
        }
        for (int32_t i = 1; i <= count; ++i)
            Text(title + QLatin1Char('_') + QString::number(i));
    }
}

QString QOV_Csv_Line::Finished() const
{
    QString line = fields_;
    if (line.endsWith(QLatin1Char(';')))
        line.chop(1);
    return line + QStringLiteral("\r\n");
}
