/*
 * Tests the editing grid's row handling through NameTable, a GridModel subclass that keeps names
 * in a map and throws DbError on a blank name, as the database does. Each test opens the table
 * before it moves, edits, appends or deletes rows. It then checks four things against each other:
 * the rows the model shows, the map that was actually stored, the current row, and the state and
 * marker in the vertical header. The last test ties a QItemSelectionModel to the table so that
 * each follows the other's current row while a row is deleted.
 */
#include "components/gridmodel.h"
#include "store/classdb.h"

#include <QItemSelectionModel>
#include <QMap>
#include <QtTest>

namespace {

// A table of names held in memory that refuses a blank name, as the
// database's rules do.
class NameTable : public GridModel
{
public:
    // Keys are handed out from 1 in list order, so kNames is stored under keys 1, 2 and 3.
    NameTable(const QStringList &names, bool retyping = false)
        : GridModel({QStringLiteral("姓名")}, nullptr)
        , m_retyping(retyping)
    {
        for (const QString &name : names)
            stored.insert(m_nextKey++, name);
    }

    // Reads each row back through the model rather than from stored, so typing that was never
    // stored shows too, such as the blank "  " in the refused-row test.
    QStringList shown() const
    {
        QStringList names;
        for (int row = 0; row < rowCount(); ++row)
            names << index(row, 0).data().toString();
        return names;
    }

    // The vertical header of the current row; the tests expect "▶" while browsing, "I" while
    // editing and "*" on an appended row.
    QString marker() const { return headerData(current(), Qt::Vertical).toString(); }

    // A QMap keeps its keys in order, so values() lists the names by key and a newly stored row
    // comes last.
    QMap<qint64, QString> stored;
    // Counts only stores that got through: a blank name throws before the count goes up.
    int stores = 0;

protected:
    QList<Row> readRows() override
    {
        QList<Row> rows;
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            rows.append({.key = it.key(), .values = {it.value()}});
        return rows;
    }

    // Refuses a name that is blank after trimming, before anything is stored. Key 0 marks a row
    // that was never stored; it takes the next key, written back into the row.
    void storeRow(Row &row) override
    {
        const QString name = row.values.at(0).toString();
        if (name.trimmed().isEmpty())
            throw DbError(QStringLiteral("数据库操作失败：CHECK constraint failed: name"));
        if (row.key == 0)
            row.key = m_nextKey++;
        stored.insert(row.key, name);
        ++stores;
    }

    void deleteRow(qint64 key) override { stored.remove(key); }

    // Decides whether typing the value a cell already holds marks the row as modified.
    bool retypingIsChange() const override { return m_retyping; }

private:
    bool m_retyping;
    // Only ever grows, so keys are not reused after a delete.
    qint64 m_nextKey = 1;
};

const QStringList kNames{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};

} // namespace

// The editing grid's rows: what leaving a row stores, what it drops, and a
// refused row kept as typed.
class TestGridModel : public QObject
{
    Q_OBJECT

private slots:
    void leavingARowStoresOnlyWhatWasTyped()
    {
        NameTable table(kNames);
        table.open();
        QCOMPARE(table.marker(), QStringLiteral("▶"));
        table.edit();
        QCOMPARE(table.marker(), QStringLiteral("I"));
        table.moveTo(1);
        QCOMPARE(table.state(), GridModel::State::Browse);
        // Leaving a row in which nothing was typed stores nothing.
        QCOMPARE(table.stores, 0);

        QVERIFY(table.setData(table.index(1, 0), QStringLiteral("乙乙")));
        QVERIFY(!table.setData(table.index(2, 0), QStringLiteral("丙丙"))); // only the current row takes typing
        QCOMPARE(table.state(), GridModel::State::Edit);
        // Stores the typed row, then moves on to row 2 and goes back to browsing.
        table.next();
        QCOMPARE(table.stored.values(), (QStringList{"甲", "乙乙", "丙"}));
        QCOMPARE(table.current(), 2);
        QCOMPARE(table.state(), GridModel::State::Browse);
    }

    void aNewRowIsStoredOnlyWhenTypedInto()
    {
        NameTable table(kNames);
        table.open();
        table.append();
        QCOMPARE(table.rowCount(), 4);
        QCOMPARE(table.current(), 3);
        QCOMPARE(table.marker(), QStringLiteral("*"));
        // Leaving an appended row that was never typed into drops it.
        table.moveTo(0);
        QCOMPARE(table.shown(), kNames);
        QCOMPARE(table.current(), 0);

        table.append();
        table.setData(table.index(3, 0), QStringLiteral("丁"));
        table.next(); // Enter on the last row only stores it
        QCOMPARE(table.stored.values(), (QStringList{"甲", "乙", "丙", "丁"}));
        QCOMPARE(table.current(), 3);
        // Three names already used keys 1 to 3, so the new row is stored under 4.
        QCOMPARE(table.key(3), qint64(4));

        // An empty table makes its first row when it is typed into.
        NameTable empty({});
        empty.open();
        empty.edit();
        QCOMPARE(empty.state(), GridModel::State::Insert);
        QCOMPARE(empty.rowCount(), 1);
    }

    void aRefusedRowStaysAsTypedUntilTakenBack()
    {
        NameTable table(kNames);
        table.open();
        table.setData(table.index(0, 0), QStringLiteral("  "));
        // Both moving away and posting hit the blank-name check, so the row stays current and in
        // edit mode, and the map is left as it was.
        QVERIFY_THROWS_EXCEPTION(DbError, table.moveTo(1));
        QVERIFY_THROWS_EXCEPTION(DbError, table.post());
        QCOMPARE(table.current(), 0);
        QCOMPARE(table.state(), GridModel::State::Edit);
        QCOMPARE(table.shown().first(), QStringLiteral("  "));
        QCOMPARE(table.stored.values(), kNames);

        table.cancel();
        QCOMPARE(table.shown(), kNames);
        QCOMPARE(table.state(), GridModel::State::Browse);
        table.moveTo(1);
        QCOMPARE(table.current(), 1);

        // A refused new row goes with Escape.
        table.append();
        table.setData(table.index(3, 0), QStringLiteral(" "));
        QVERIFY_THROWS_EXCEPTION(DbError, table.next());
        table.cancel();
        QCOMPARE(table.shown(), kNames);
        // Dropping the appended row at index 3 leaves row 2 current, not row 1 where the append
        // started.
        QCOMPARE(table.current(), 2);
    }

    void retypingAName_data()
    {
        QTest::addColumn<bool>("retypingIsChange");
        QTest::newRow("no change") << false;
        QTest::newRow("a change, stored when the row is left") << true;
    }

    void retypingAName()
    {
        QFETCH(bool, retypingIsChange);
        NameTable table(kNames, retypingIsChange);
        table.open();
        table.setData(table.index(0, 0), QStringLiteral("甲"));
        // Whether the table counts as modified follows retypingIsChange, and so does whether
        // leaving the row stores it.
        QCOMPARE(table.isModified(), retypingIsChange);
        table.moveTo(1);
        QCOMPARE(table.stores, retypingIsChange ? 1 : 0);
        QCOMPARE(table.stored.values(), kNames);
    }

    // The grid follows the list's current row and the list follows the
    // grid's, which moves its current cell while the row is being removed.
    void deletingTheCurrentRowUnderAGrid_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("current");
        QTest::newRow("first") << 0 << QStringList{"乙", "丙"} << 0;
        QTest::newRow("middle") << 1 << QStringList{"甲", "丙"} << 1;
        // Deleting the last row leaves the row before it, now the last, as current.
        QTest::newRow("last") << 2 << QStringList{"甲", "乙"} << 1;
    }

    void deletingTheCurrentRowUnderAGrid()
    {
        QFETCH(int, row);
        QFETCH(QStringList, left);
        QFETCH(int, current);
        NameTable table(kNames);
        QItemSelectionModel grid(&table);
        connect(&grid, &QItemSelectionModel::currentRowChanged, &table, [&](const QModelIndex &index) {
            if (index.isValid())
                table.moveTo(index.row());
        });
        table.open();
        table.moveTo(row);
        // NoUpdate sets the grid's current cell without selecting anything, so when deleteCurrent
        // moves that cell, the handler above moves the table with it.
        grid.setCurrentIndex(table.index(row, 0), QItemSelectionModel::NoUpdate);
        table.deleteCurrent();
        QCOMPARE(table.shown(), left);
        QCOMPARE(table.stored.values(), left);
        QCOMPARE(table.current(), current);
    }
};

QTEST_GUILESS_MAIN(TestGridModel)
#include "test_gridmodel.moc"
