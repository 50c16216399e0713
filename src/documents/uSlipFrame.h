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
class TPageLayout;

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
    explicit TSlipFrame(QWidget* parent);

    // The shared controls that come before and after the slip's own ones in
    // the tab order.
    QList<QWidget*> LeadingTabOrder() const;
    QList<QWidget*> TrailingTabOrder() const;

    // BGN and the fee list.
    void PrepareSharedControls();

    // Rows closer together than the style's spacing, captions right above
    // their fields: a slip holds more rows than the page host is high.
    static void Compact(QWidget* widget, const QMargins& margins);

    // The bands of the form that both slips lay out alike.
    void LayRecipient(TPageLayout& layout);
    void LayCurrencyAndAmount(TPageLayout& layout);
    void LayLiablePerson(TPageLayout& layout);
    void LaySender(TPageLayout& layout);

    // A slip checks the recipient and the amount first, then what it pays
    // for, and last the sender, payment system, fees and the liable
    // person's EGN (an empty EGN passes).
    bool CheckRecipientAndAmount();
    bool CheckSenderAndPayment();

    // Parties, payment kinds, liable person, payment system, fees and
    // execution date into the record (amounts and lines are the slip's).
    void SharedToRecord(TMasterRecord& record);
    // Last step of FormToRecord: the record's copy fields take the parties.
    static void TakeParties(TMasterRecord& record);

    // From the record's copy fields.
    void ShowRecipientFields(const TMasterRecord& record);
    void ShowLiablePersonAndPayment(const TMasterRecord& record);
    void ShowSenderFields(const TMasterRecord& record);
};
