// The login dialog as a real widget: what a paste or a drop puts into its
// two edits.

#include "PasteTestTools.h"
#include "WidgetTestTools.h"
#include "uLoginDlg.h"

#include <QLineEdit>
#include <QTest>

class TestLoginDlg : public QObject {
    Q_OBJECT
private slots:
    void pastesKeepTheirRules_data();
    void pastesKeepTheirRules();
};

void TestLoginDlg::pastesKeepTheirRules_data()
{
    AddPasteWayRows();
}

void TestLoginDlg::pastesKeepTheirRules()
{
    QFETCH(int, way);
    if (!PlatformPastes(TPasteWay(way)))
        QSKIP("the platform has no selection clipboard for a middle click to paste");
    TfmLoginDlg dialog;
    QVERIFY(ShowActive(&dialog));
    // The user name is one line, as typed.
    QVERIFY(FocusOn(dialog.edUserName));
    QVERIFY(PasteInto(dialog.edUserName, QStringLiteral("Иван\tПетров\n"), TPasteWay(way)));
    QCOMPARE(dialog.edUserName->text(), QStringLiteral("Иван Петров"));
    // A password is compared exactly as it was given.
    QVERIFY(FocusOn(dialog.edPassword));
    QVERIFY(PasteInto(dialog.edPassword, QStringLiteral("та\tйна\n"), TPasteWay(way)));
    QCOMPARE(dialog.edPassword->text(), QStringLiteral("та\tйна\n"));
}

QTEST_MAIN(TestLoginDlg)
#include "tst_logindlg.moc"
