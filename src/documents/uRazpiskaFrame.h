#pragma once

#include "uBaseFrame.h"

class QComboBox;
class QLabel;
class TActionButton;
class TAmountEdit;
class TLabeledEdit;

// The cash withdrawal order-receipt (document type 1): the account holder
// (the sender) orders his bank to pay an amount out in cash and authorises a
// person (the recipient, who has no account here), known by an identity
// document and EGN, to receive it.
class TfrmRazpiskaFrame : public TBaseFrame {
    Q_OBJECT
public:
    explicit TfrmRazpiskaFrame(QWidget* parent = nullptr);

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
    TLabeledEdit* edFromName;
    TLabeledEdit* edFromIBAN;
    TLabeledEdit* edFromBank;
    QComboBox* cbVidValuta;
    TAmountEdit* edSuma;
    TLabeledEdit* edUpalnomoshtenName;
    TLabeledEdit* edPassport;
    TLabeledEdit* edEGN;
    TActionButton* BitBtn2; // F7, the account holder
    TActionButton* BitBtn1; // F8, the authorised person

    // Outside the tab order.
    QLabel* lblNumber;
    QLabel* lblMultiFromIBAN;
    QLabel* lblVidValuta;
    QLabel* lblSuma;
};
