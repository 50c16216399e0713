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
    BuildTransfer();
}

bool TfrmDebit::Validate()
{
    // The payment reason is checked before the recipient here, as the
    // page reads.
    return CheckFields();
}
