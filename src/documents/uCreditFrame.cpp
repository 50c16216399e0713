#include "uCreditFrame.h"

#include "uAmountEdit.h"
#include "uDateEdit.h"
#include "uLabeledEdit.h"
#include "uResources.h"

#include <QComboBox>
#include <QLabel>

TfrmCredit::TfrmCredit(QWidget* parent)
    : TTransferFrame(parent, TAgentType::Recipient, {TRes::PageFromName, TRes::PageFromIBAN, TRes::PageFromBICBank},
                     TRes::PageToBank)
    , edToBank(m_bankEdit)
{
    setObjectName(QStringLiteral("frmCredit"));
    resize(589, 422);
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
           })
        && CheckDates({edActionDate});
}
