#pragma once

// Helpers of the main window's tests: the credit transfer page, filled as a
// clerk would, and what its save stored.

#include "WidgetTestTools.h"
#include "uAmountEdit.h"
#include "uCreditFrame.h"
#include "uDM.h"
#include "uLabeledEdit.h"
#include "uMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>

inline TfrmCredit* CreditPage(const TfmMain& fm)
{
    return qobject_cast<TfrmCredit*>(fm.DocumentPage());
}

// Replaces the edit's text by typing.
inline void Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    TypeText(edit, text);
}

// Everything the credit transfer page checks, typed as a clerk would.
inline void FillCreditPage(TfrmCredit* page, const QString& reason)
{
    Type(page->edToName, QStringLiteral("Община Пловдив"));
    Type(page->edToIBAN, QStringLiteral("BG80BNBG96611020345678"));
    Type(page->edSuma, QStringLiteral("125.50"));
    Type(page->edPaymentReason, reason);
    Type(page->edFromName, QStringLiteral("Иван Петров"));
    Type(page->edFromIBAN, QStringLiteral("BG18RZBB91550123456789"));
    Type(page->cbPlateznaSistema->lineEdit(), QStringLiteral("РИНГС"));
    page->cbTaksi->setCurrentIndex(1);
}

inline QString StoredReason(int masterID)
{
    QSqlQuery q = DM->Exec(QStringLiteral("SELECT PAYMENT_REASON FROM DETAIL_RECORDS WHERE MASTER_ID = ?"), {masterID});
    return q.next() ? q.value(0).toString() : QString();
}
