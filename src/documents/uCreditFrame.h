#pragma once

#include "uBaseFrame.h"

class QComboBox;
class QLabel;
class TActionButton;
class TAmountEdit;
class TDateEdit;
class TLabeledEdit;

// The credit transfer order (document type 4): the sender pays from his
// account to the recipient's account. Read top to bottom like the bank's
// form: recipient, amount, payment text, sender, then system, fees and date.
class TfrmCredit : public TBaseFrame {
    Q_OBJECT
public:
    explicit TfrmCredit(QWidget* parent = nullptr);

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
    TLabeledEdit* edToBICBank;
    TLabeledEdit* edToBank;
    QComboBox* cbVidValuta;
    TAmountEdit* edSuma;
    TLabeledEdit* edPaymentReason;
    TLabeledEdit* edAdditionalComments;
    TLabeledEdit* edFromName;
    TLabeledEdit* edFromIBAN;
    TLabeledEdit* edFromBICBank;
    QComboBox* cbPlateznaSistema;
    QComboBox* cbTaksi;
    TDateEdit* edActionDate;
    TActionButton* BitBtn2;  // F7, the sender
    TActionButton* BitBtn1;  // F8, the recipient

    // Outside the tab order.
    QLabel* lblNumber;
    QLabel* lblMultiToIBAN;
    QLabel* lblMultiFromIBAN;
    QLabel* lblVidValuta;
    QLabel* lblSuma;
    QLabel* lblPlateznaSistema;
    QLabel* lblTaksi;
    QLabel* lblDataIzpalnenie;
};
