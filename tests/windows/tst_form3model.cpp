/*
 * Qt Test cases for ArticleListModel, a one-column list whose rows carry fixed texts "Article N"
 * and a tick each. The model is filled with fill(count, checked), which replaces any earlier rows.
 * Ticks are changed one at a time with setChecked, all together with setAllChecked, or through
 * setData with the check-state role. The tests compare rowCount, count, data and isChecked, and
 * count the dataChanged signals each change emits. One test runs QAbstractItemModelTester across a
 * sequence that includes empty and 100,000-row models.
 */
#include "ArticleListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

class TestArticleListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void passesTheModelTester();
    void fill_data();
    void fill();
    void ticksSetOneByOneAndAllAtOnce();
    void checkStateRoleSetsTheTick();
    void flagsAndHeader();
};

void TestArticleListModel::passesTheModelTester()
{
    ArticleListModel model;
    // The tester connects to the model's signals and checks each change against the item-model
    // contract, failing this test through QtTest; it must exist before the calls below so it sees
    // them.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.fill(5, true);
    model.setChecked(2, false);
    QVERIFY(model.setData(model.index(3), int(Qt::Unchecked), Qt::CheckStateRole));
    model.setAllChecked(false);
    model.setAllChecked(true);
    // Filling with zero rows and then clearing all ticks covers setAllChecked on an empty model.
    model.fill(0, true);
    model.setAllChecked(false);
    model.fill(100000, true);
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

void TestArticleListModel::fill_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("checked");
    QTest::newRow("one ticked item") << 1 << true;
    QTest::newRow("three clear items") << 3 << false;
    QTest::newRow("100,000 ticked items") << 100000 << true;
    QTest::newRow("none") << 0 << true;
}

void TestArticleListModel::fill()
{
    QFETCH(int, count);
    QFETCH(bool, checked);
    ArticleListModel model;
    model.fill(7, !checked); // what was there before goes
    model.fill(count, checked);
    QCOMPARE(model.rowCount(), count);
    QCOMPARE(model.count(), count);
    // Checks the first, second, middle and last rows; for count 1 the list is {0, 1, 0, 0} and row
    // 1 is skipped, for count 0 every entry is skipped.
    for (int row : { 0, 1, count / 2, count - 1 }) {
        if (row < 0 || row >= count)
            continue;
        // Texts are numbered from one, so row 0 shows "Article 1".
        QCOMPARE(model.data(model.index(row)).toString(), QStringLiteral("Article %1").arg(row + 1));
        QCOMPARE(model.data(model.index(row), Qt::CheckStateRole).toInt(), int(checked ? Qt::Checked : Qt::Unchecked));
        QCOMPARE(model.isChecked(row), checked);
    }
    // Rows just past either end give no tick and invalid data instead of failing.
    QVERIFY(!model.isChecked(count));
    QVERIFY(!model.isChecked(-1));
    QVERIFY(!model.data(model.index(count)).isValid());
}

void TestArticleListModel::ticksSetOneByOneAndAllAtOnce()
{
    ArticleListModel model;
    model.fill(4, true);
    // The spy is made after fill, so only the tick changes below are counted.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setChecked(1, false);
    QCOMPARE(changed.size(), 1);
    // The signal covers just the changed row: its top-left and bottom-right indexes are both row
    // 1.
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
    QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 1);
    QList<bool> ticks;
    for (int row = 0; row < 4; ++row)
        ticks.append(model.isChecked(row));
    QCOMPARE(ticks, (QList<bool> { true, false, true, true }));

    model.setChecked(1, false); // no change, no signal
    model.setChecked(9, true); // no such row
    QCOMPARE(changed.size(), 1);

    changed.clear();
    model.setAllChecked(false);
    // One signal spans rows 0 to 3 instead of one signal per row.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
    QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 3);
    for (int row = 0; row < 4; ++row)
        QVERIFY(!model.isChecked(row));
    model.setAllChecked(true);
    for (int row = 0; row < 4; ++row)
        QVERIFY(model.isChecked(row));
}

void TestArticleListModel::checkStateRoleSetsTheTick()
{
    ArticleListModel model;
    model.fill(2, true);
    QVERIFY(model.setData(model.index(0), int(Qt::Unchecked), Qt::CheckStateRole));
    QVERIFY(!model.isChecked(0));
    // The check state is accepted both as a plain int and as a Qt::CheckState variant.
    QVERIFY(model.setData(model.index(0), QVariant::fromValue(Qt::Checked), Qt::CheckStateRole));
    QVERIFY(model.isChecked(0));
    // The item texts are fixed.
    QVERIFY(!model.setData(model.index(0), QStringLiteral("Other"), Qt::EditRole));
    QCOMPARE(model.data(model.index(0)).toString(), QStringLiteral("Article 1"));
}

void TestArticleListModel::flagsAndHeader()
{
    ArticleListModel model;
    model.fill(1, true);
    // Rows can be ticked and selected but not edited, in line with setData refusing the edit role.
    const Qt::ItemFlags flags = model.flags(model.index(0));
    QVERIFY(flags.testFlag(Qt::ItemIsUserCheckable));
    QVERIFY(flags.testFlag(Qt::ItemIsSelectable));
    QVERIFY(!flags.testFlag(Qt::ItemIsEditable));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("ArticleNumber"));
    // itemText is static and needs no model; 12 gives "Article 12".
    QCOMPARE(ArticleListModel::itemText(12), QStringLiteral("Article 12"));
}

QTEST_GUILESS_MAIN(TestArticleListModel)
#include "tst_form3model.moc"
