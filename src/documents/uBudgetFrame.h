#pragma once

#include "uBaseFrame.h"
#include "uVnosnaDoc.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TActionButton;
class TAmountEdit;
class TDateEdit;
class TLabeledEdit;

// The payment order to the budget (document type 2): a budget spending unit
// (the sender, by its name only) pays to the recipient's account, with the
// budget classification the bank form asks for. Read top to bottom in four
// bands: recipient, payment, the document paid on, the spending unit.
class TfrmBudget : public TBaseFrame, public TVnosnaDoc {
    Q_OBJECT
public:
    explicit TfrmBudget(QWidget* parent = nullptr);

    void InitForm() override;
    void SetEditable(bool value) override;
    bool Validate() override;
    bool FormToRecord() override;
    void ShowIssuer() override;
    void ShowRecipient() override;
    void ShowRecord() override;
    QString GetIssuerName() override;
    QString GetRecipientName() override;

    // Controls in tab order.
    TLabeledEdit* edToName;
    TLabeledEdit* edToIBAN;
    TLabeledEdit* edToBank;
    TLabeledEdit* edToVidPlashtane;
    QComboBox* cbVidValuta;
    TAmountEdit* edSuma;
    TLabeledEdit* edPaymentReason;
    TLabeledEdit* edParagraph;
    // The document paid on and its captions are TVnosnaDoc's; here its
    // period edits go by these names.
    TDateEdit*& edDocPeriodFrom = edDateFrom;
    TDateEdit*& edDocPeriodTo = edDateTo;
    TLabeledEdit* edFromName;
    TLabeledEdit* edKodDejnost;
    TDateEdit* edActionDate;
    TLabeledEdit* edKodRazporeditel;
    TLabeledEdit* edSebra;
    TActionButton* BitBtn1; // F8, the recipient
    TActionButton* BitBtn2; // F7, the spending unit

    // Outside the tab order.
    QLabel* lblNumber;
    QLabel* lblMultiToIBAN;
    QLabel* lblVidValuta;
    QLabel* lblSuma;
    QLabel* lblDataIzpalnenie;
};
