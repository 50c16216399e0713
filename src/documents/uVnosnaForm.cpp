/*
 * Builds the one-line deposit slip by taking TSlipFrame's shared row lists and putting its own
 * payment text and the document paid on between them, separated by rule rows, before BuildSlip
 * lays them out. The slip's single payment line is detail 0 of the record. FormToRecord writes the
 * shared rows and then the document into it, and ShowRecord reads it back in the same way.
 */
#include "uVnosnaForm.h"

#include "uAmountEdit.h"
#include "uBusinessObjects.h"
#include "uDateEdit.h"
#include "uLabeledEdit.h"
#include "uPageLayout.h"
#include "uPageLists.h"
#include "uResources.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>

TfrmVnosna::TfrmVnosna(QWidget* parent)
    : TSlipFrame(parent, LineCurrency(), LineAmount())
{
    setObjectName(QStringLiteral("frmVnosna"));
    resize(580, 520);

    QList<TPageField> fields = m_recipientFields;
    fields << RuleRow(NAMED(Shape1));
    fields += m_amountFields;
    fields += {
        EditField(NAMED(edPaymentReason), 33, TRes::PagePaymentReason)
            .Shows(LineText(&TDetailRecord::PaymentReason, &TDetailRecord::SetPaymentReason))
            .Checked(TCheckKind::Text),
        EditField(NAMED(edAdditionalComments), 33, TRes::PageAdditionalComments)
            .Shows(LineText(&TDetailRecord::AdditionalInfo, &TDetailRecord::SetAdditionalInfo)),
    };
    // The document paid on goes into the line and back in TVnosnaDoc.
    static_cast<TVnosnaDoc&>(*this) = TVnosnaDoc::Make(this, 17, m_captions);
    // Kind and number share one row under one caption; the document date, the period caption and
    // the from and to dates share the next row.
    fields += {
        RuleRow(NAMED(Shape2)),
        Field(NAMED(cbDocType), Named(NAMED(lblDocTypeNumber))).At(TFieldPlace::Columns).Checked(TCheckKind::DocKind),
        Field(NAMED(edDocNumber)).At(TFieldPlace::InColumns),
        Field(NAMED(edDocDate), Named(NAMED(lblDocDate))).At(TFieldPlace::Columns).Checked(TCheckKind::Date),
        Field(NAMED(lblPeriod)).At(TFieldPlace::InColumns),
        Field(NAMED(edDocPeriodFrom), Named(NAMED(lblDateFrom))).At(TFieldPlace::InColumns).Checked(TCheckKind::Date),
        Field(NAMED(edDocPeriodTo), Named(NAMED(lblDateTo))).At(TFieldPlace::InColumns).Checked(TCheckKind::Date),
        RuleRow(NAMED(Shape3)),
    };
    fields += m_liablePersonFields;
    fields << RuleRow(NAMED(Shape4));
    fields += m_senderFields;
    // lblNumber must exist before BuildSlip, which takes it as the slip's number label.
    Create(NAMED(lblNumber), this);
    BuildSlip(lblNumber, fields);
}

void TfrmVnosna::InitForm()
{
    ResetPage(lblNumber);
    PrepareSharedControls();
    FillDocKindItems(cbDocType);
    edToName->setFocus(Qt::OtherFocusReason);
}

void TfrmVnosna::SetEditable(bool value)
{
    EnableControls(value, edToName);
}

bool TfrmVnosna::Validate()
{
    // The checks run in the slip's order: recipient and amount, payment reason, document kind,
    // then sender, payment system, fees and the liable person's EGN.
    return CheckFields({edToName, edToIBAN, edSuma, edPaymentReason, cbDocType, edFromName, edFromIBAN,
                        cbPlateznaSistema, cbTaksi, edZEGN});
}

bool TfrmVnosna::FormToRecord()
{
    TMasterRecord& record = *CurrentRecord;
    SharedToRecord(record);
    // TEmptyDate::None: an empty document or period date is stored as 0, not as today.
    ToLine(*record.GetDetail(0), TVnosnaDoc::TEmptyDate::None);

    TakeParties(record);
    return false;
}

void TfrmVnosna::ShowRecord()
{
    const TMasterRecord& record = *CurrentRecord;
    lblNumber->setText(FormatDocNumber(record.ID));
    ShowSharedFields(record);
    // The document fields of detail 0 are shown after the shared rows.
    FromLine(*record.GetDetail(0));
    update();
}
