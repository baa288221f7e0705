#include "WindowsFixture.h"

#include <QDialog>
#include <QTest>
#include <QTimer>

// The test driver itself: a dialog that a failed check would leave open must
// not keep the suite waiting for ctest's timeout.
class TestFixture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qputenv("VM_MODAL_LIMIT_MS", "300"); }
    void modalDialogLeftOpenIsClosed();
};

void TestFixture::modalDialogLeftOpenIsClosed()
{
    WindowsFixture run;
    QDialog forgotten;
    bool driverMissedIt = false;
    QTimer::singleShot(5000, &forgotten, [&] {
        driverMissedIt = true;
        forgotten.reject();
    });
    QEXPECT_FAIL("", "the driver fails a test that leaves a modal dialog open", Continue);
    forgotten.exec();
    // Had the driver not failed the test, the expected failure would still be
    // pending and take the first of these checks; the second would then fail.
    QVERIFY(!driverMissedIt);
    QVERIFY(!driverMissedIt);
}

QTEST_MAIN(TestFixture)
#include "tst_fixture.moc"
