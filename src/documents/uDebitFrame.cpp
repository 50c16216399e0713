#include "uDebitFrame.h"

#include "uAmountEdit.h"
#include "uDateEdit.h"
#include "uLabeledEdit.h"
#include "uResources.h"

#include <QComboBox>
#include <QLabel>

TfrmDebit::TfrmDebit(QWidget* parent)
    : TTransferFrame(parent, TAgentType::Sender, {TRes::DebitPayerName, TRes::DebitPayerIBAN, TRes::DebitPayerBIC},
                     TRes::DebitPayerBank)
    , edFromBank(m_bankEdit)
{
    setObjectName(QStringLiteral("frmDebit"));
    resize(570, 498);
}

bool TfrmDebit::Validate()
{
    // The payment reason is checked before the recipient here.
    return RunChecks({
               {edFromName, TCheckKind::Text},
               {edFromIBAN, TCheckKind::IBAN},
               {edSuma, TCheckKind::Amount},
               {edPaymentReason, TCheckKind::Text},
               {edToName, TCheckKind::Text},
               {edToIBAN, TCheckKind::IBAN},
               {cbPlateznaSistema, TCheckKind::ComboText},
               {cbTaksi, TCheckKind::ComboText},
           })
        && CheckDates({edActionDate});
}
