#include "uCreditFrame.h"

#include "uAmountEdit.h"
#include "uDateEdit.h"
#include "uLabeledEdit.h"
#include "uResources.h"

#include <QComboBox>
#include <QLabel>

TfrmCredit::TfrmCredit(QWidget* parent)
    : TTransferFrame(parent, RecipientType)
    , edToBank(m_bankEdit)
{
    setObjectName(QStringLiteral("frmCredit"));
    resize(589, 422);
}

void TfrmCredit::InitForm()
{
    InitTransfer({TRes::PageFromName, TRes::PageFromIBAN, TRes::PageFromBICBank});
    edToBank->EditLabel->setText(ResStr(TRes::PageToBank));
}

bool TfrmCredit::Validate()
{
    return RunChecks({
        {edToName, TCheckKind::Text},
        {edToIBAN, TCheckKind::IBAN},
        {edSuma, TCheckKind::Amount},
        {edFromName, TCheckKind::Text},
        {edFromIBAN, TCheckKind::IBAN},
        {edPaymentReason, TCheckKind::Text},
        {cbPlateznaSistema, TCheckKind::ComboText},
        {cbTaksi, TCheckKind::ComboText},
    }) && CheckDates({edActionDate});
}
