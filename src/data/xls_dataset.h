#pragma once
// ".XLS" workbooks read with FreeXL; one worksheet is one table. Cells are
// read straight from the library's worksheet, so moves cost nothing and
// nothing is copied. The library itself holds every cell of the workbook
// from the moment it opens it (some 90 bytes a text cell); a worksheet's
// 65 536 rows bound that.
#include "data/cursor_dataset.h"

class XlsDataset : public CursorDataset {
public:
    // `sheet` is a worksheet name as TableNames lists it ("Arkusz1$") or
    // without the trailing "$"; empty takes the first worksheet. With
    // `header` the first row names the columns (an empty cell gives "F<n>");
    // without it every row is a record and the columns are "F1", "F2", ….
    // Throws TagoraError.
    XlsDataset(const QString& path, const QString& sheet, bool header);
    ~XlsDataset() override;

    // Worksheet names with the "$" the table lists of spreadsheet
    // connections have always carried, so stored table names keep working.
    static QStringList TableNames(const QString& path);

protected:
    void seekRow(int64_t row) override { m_row = unsigned(row) + m_firstRow; }
    QVariant cell(int column) const override;

private:
    QVariant read(unsigned row, unsigned short column) const;

    const void* m_xls = nullptr;
    unsigned m_firstRow = 0;  // 1 with a header row
    unsigned m_row = 0;
};
