/*
 * The credit transfer page reuses TTransferFrame with the recipient side and the sender's
 * captions; only the check order is its own.
 */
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
    BuildTransfer();
}

// The payment reason is checked after the sender's fields, followed by the payment system and the
// fees.
bool TfrmCredit::Validate()
{
    // The payment reason is checked after the sender here.
    return CheckFields(
        {edToName, edToIBAN, edSuma, edFromName, edFromIBAN, edPaymentReason, cbPlateznaSistema, cbTaksi});
}
