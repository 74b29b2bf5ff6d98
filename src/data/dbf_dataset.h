#pragma once
// ".DBF" tables (dBASE III/IV and Visual FoxPro): shapelib reads the
// header and fields; records come from blocks read ahead and are decoded
// by field type, so the FoxPro binary types (integer, double, currency,
// date-time) and memos read too. Deleted records are skipped.
#include "data/cursor_dataset.h"
#include "data/dbf_memo.h"

#include <QFile>
#include <shapefil.h>
#include <vector>

class DbfDataset : public CursorDataset {
public:
    // Throws TagoraError when the file is not a readable table.
    explicit DbfDataset(const QString& path);
    ~DbfDataset() override;

protected:
    void seekRow(int64_t row) override;
    QVariant cell(int column) const override;

private:
    struct Field {
        char type;
        int offset;  // in the raw record (byte 0 is the deletion mark)
        int width;
        int decimals;
    };
    enum class Text { Utf8OrCp1250, Cp1250, Ibm852, Utf8 };
    QString decode(const QByteArray& raw) const;
    // The raw record (deletion mark first), or null past the file's end.
    const char* recordAt(int record);

    DBFHandle m_dbf = nullptr;
    std::vector<Field> m_fields;
    std::vector<int> m_live;  // record numbers of the records not deleted; empty when none is
    Text m_text = Text::Utf8OrCp1250;
    std::unique_ptr<DbfMemo> m_memo;
    const char* m_record = nullptr;
    int m_recordLength = 0;  // deletion mark and fields
    QFile m_file;
    int m_headerLength = 0;
    int m_stride = 0;        // record length of the header
    int m_recordsInFile = 0;
    QByteArray m_block;      // whole records read at once
    int m_blockFirst = 0;
    int m_blockCount = 0;
};
