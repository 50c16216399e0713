#pragma once

#include "uBaseFrame.h"

class QComboBox;
class QLabel;
class QLayout;
class QMargins;
class TActionButton;
class TAmountEdit;
class TDateEdit;
class TLabeledEdit;
class TMasterRecord;

// What the two deposit slips for payments to or from the state budget have
// in common: the recipient with his payment kind, the currency and the
// amount, the liable person, the sender with his payment kind, the payment
// system, the fees and the execution date, with their look-ups, checks and
// their way into the record and back. Each slip adds what it pays for (one
// line or four) and places the controls on its page.
class TSlipFrame : public TBaseFrame {
    Q_OBJECT
public:
    void ShowIssuer() override;
    void ShowRecipient() override;
    QString GetIssuerName() override;
    QString GetRecipientName() override;

    TLabeledEdit* edToName;
    TLabeledEdit* edToIBAN;
    TLabeledEdit* edToBICBank;
    TLabeledEdit* edToBank;
    TLabeledEdit* edToVidPlashtane;
    QComboBox* cbVidValuta;
    TAmountEdit* edSuma;
    TLabeledEdit* edZName;
    TLabeledEdit* edZBulstat;
    TLabeledEdit* edZEGN;
    TLabeledEdit* edZPassport;
    TLabeledEdit* edFromName;
    TLabeledEdit* edFromIBAN;
    TLabeledEdit* edFromBICBank;
    TLabeledEdit* edFromVidPlashtane;
    QComboBox* cbPlateznaSistema;
    QComboBox* cbTaksi;
    TDateEdit* edActionDate;
    TActionButton* bnRecipient; // F8
    TActionButton* bnIssuer;    // F7

    QLabel* lblMultiToIBAN;
    QLabel* lblMultiFromIBAN;
    QLabel* lblVidValuta;
    QLabel* lblSuma;
    QLabel* lblPlateznaSistema;
    QLabel* lblTaksi;
    QLabel* lblDataIzpalnenie;

protected:
    // currency and amount: how the slip keeps them (on its one line, or as
    // the total of its four).
    TSlipFrame(QWidget* parent, TFieldBinding currency, TFieldBinding amount);

    // The rows of the bands that both slips lay out alike: the recipient with
    // his payment kind, currency and amount, the liable person, the sender
    // with payment kind, payment system, fees and execution date.
    QList<TPageField> m_recipientFields;
    QList<TPageField> m_amountFields;
    QList<TPageField> m_liablePersonFields;
    QList<TPageField> m_senderFields;
    // Lays the slip's rows out, compact, and chains them and the F7 / F8
    // buttons into the tab order.
    void BuildSlip(QLabel* numberLabel, const QList<TPageField>& fields);

    // BGN and the fee list.
    void PrepareSharedControls();

    // Rows closer together than the style's spacing, captions right above
    // their fields: a slip holds more rows than the page host is high.
    static void Compact(QWidget* widget, const QMargins& margins);

    // A slip checks the recipient and the amount first, then what it pays
    // for, and last the sender, payment system, fees and the liable
    // person's EGN.
    bool CheckRecipientAndAmount();
    bool CheckSenderAndPayment();

    // Parties and the shared rows into the record (the lines are the slip's).
    void SharedToRecord(TMasterRecord& record);
    // Last step of FormToRecord: the record's copy fields take the parties.
    static void TakeParties(TMasterRecord& record);
    // Parties and the shared rows from the record's copy fields.
    void ShowSharedFields(const TMasterRecord& record);
};
