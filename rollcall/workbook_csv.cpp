// .csv files as a workbook of one sheet, in UTF-8 (with or without a byte
// order mark) or in GBK, as spreadsheet programs here save them.
#include "workbook_readers.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace {

QString decode(const QByteArray &data, const QString &name)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    // GB18030 is a superset of GBK and reads every GBK file alike.
    QStringDecoder gbk("GB18030");
    if (!gbk.isValid())
        throw WorkbookError(QStringLiteral("文件“%1”不是 UTF-8 编码，本机无法识别其他编码。").arg(name));
    text = gbk.decode(data);
    if (gbk.hasError())
        throw WorkbookError(QStringLiteral("文件“%1”的编码无法识别（应为 UTF-8 或 GBK）。").arg(name));
    return text;
}

class CsvWorkbook : public Workbook
{
public:
    CsvWorkbook(const QByteArray &data, const QString &name)
    {
        parse(decode(data, name));
        m_sheets.append({QFileInfo(name).completeBaseName(), m_cells.lastRow, m_cells.lastColumn});
    }

    SheetCells readSheet(int index) override
    {
        if (index != 0)
            throw WorkbookError(QStringLiteral("CSV 文件只有一张表。"));
        return m_cells;
    }

private:
    // Fields separated by commas, records by line breaks; a quoted field may
    // hold commas, line breaks and doubled quotes.
    void parse(const QString &text)
    {
        int row = 1;
        int column = 1;
        QString field;
        bool quoted = false;
        bool wasQuoted = false;
        auto endField = [&] {
            if (!field.isEmpty())
                m_cells.setText(row, column, field);
            field.clear();
            wasQuoted = false;
            ++column;
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar ch = text.at(i);
            if (quoted) {
                if (ch == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else if (ch == u'"') {
                    quoted = false;
                } else {
                    field += ch;
                }
            } else if (ch == u'"' && field.isEmpty() && !wasQuoted) {
                quoted = wasQuoted = true;
            } else if (ch == u',') {
                endField();
            } else if (ch == u'\r' || ch == u'\n') {
                if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                    ++i;
                endField();
                ++row;
                column = 1;
                // A list past the limit is refused whatever follows.
                if (m_cells.lastRow > kMaxSheetRows)
                    return;
            } else {
                field += ch;
            }
        }
        endField();
    }

    SheetCells m_cells;
};

} // namespace

std::unique_ptr<Workbook> openCsv(const QByteArray &data, const QString &name)
{
    return std::make_unique<CsvWorkbook>(data, name);
}
