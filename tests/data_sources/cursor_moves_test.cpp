// What the engines are asked for as a print moves through a table: moves
// read nothing until a field is read, and the forward-only engines (Access
// files, ODBC) pass over rows without converting them and start again only
// for a move back past the rows they keep.
#include "data/forward_dataset.h"

#include <gtest/gtest.h>

namespace {

// Row r holds the value r in its one field; counts what it is asked.
class CountingForward : public ForwardDataset {
public:
    explicit CountingForward(int64_t rows) : m_rows(rows) { setTable(QStringLiteral("t"), {QStringLiteral("n")}, rows); }

    int restarts = 0, skipped = 0, fetched = 0;

protected:
    void restart() override
    {
        ++restarts;
        m_next = 0;
    }
    bool skipRow() override
    {
        if (m_next >= m_rows)
            return false;
        ++skipped;
        ++m_next;
        return true;
    }
    bool fetchRow(QVariant* cells) override
    {
        if (m_next >= m_rows)
            return false;
        ++fetched;
        cells[0] = QVariant(qlonglong(m_next++));
        return true;
    }

private:
    int64_t m_rows;
    int64_t m_next = 0;
};

int64_t N(const Dataset& ds)
{
    return ds.valueAt(0).toLongLong();
}

TEST(CursorMoves, MovesReadNothingUntilAFieldIsRead)
{
    CountingForward ds(1000);
    ds.first();
    for (int k = 0; k < 899; ++k)
        ds.next();
    ds.moveBy(-5);
    ds.moveBy(5);
    EXPECT_EQ(ds.restarts + ds.skipped + ds.fetched, 0);
    EXPECT_EQ(ds.recNo(), 900);
    EXPECT_EQ(N(ds), 899);
    EXPECT_EQ(N(ds), 899) << "a second read of the same record asks nothing more";
    EXPECT_EQ(ds.restarts, 1);
    EXPECT_LE(ds.fetched, 200) << "the rows before the record are passed over, not converted";
    EXPECT_EQ(ds.skipped + ds.fetched, 900);
}

TEST(CursorMoves, ForwardEnginesStartAgainOnlyForAMoveBackPastTheirWindow)
{
    CountingForward ds(5000);
    int64_t wrong = 0;
    for (ds.first(); !ds.eof(); ds.next())
        wrong += N(ds) != ds.recNo() - 1;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(ds.restarts, 1);
    EXPECT_EQ(ds.fetched, 5000);
    EXPECT_EQ(ds.skipped, 0);

    // Steps back and a bookmark near the end: still the rows kept.
    const int64_t mark = ds.bookmark();
    for (int k = 1; k <= 100; ++k) {
        ds.moveBy(-1);
        wrong += N(ds) != 4999 - k;
    }
    ds.gotoBookmark(mark);
    wrong += N(ds) != 4999;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(ds.restarts, 1);

    // Far back: one new start, and the rows around the record are kept
    // for the steps that usually follow.
    ds.first();
    ds.moveBy(1000);
    EXPECT_EQ(N(ds), 1000);
    EXPECT_EQ(ds.restarts, 2);
    const int fetchedThere = ds.fetched;
    for (int k = 1; k <= 20; ++k) {
        ds.moveBy(-1);
        wrong += N(ds) != 1000 - k;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(ds.restarts, 2);
    EXPECT_EQ(ds.fetched, fetchedThere);
}

}  // namespace
