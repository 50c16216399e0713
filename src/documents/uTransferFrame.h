#pragma once

#include "uBaseFrame.h"

#include <array>

class QComboBox;
class QLabel;
class TActionButton;
class TAmountEdit;
class TDateEdit;
class TLabeledEdit;
enum class TRes;

// The plan that the credit transfer and the direct debit orders share. The
// party whose bank name the page asks for comes first (name, IBAN, BIC, bank
// name), then currency and amount, the two lines of payment text, the other
// party (name, IBAN, BIC), the payment system, and a last row with fees
// and execution date. A page of this plan names the party that comes first, the
// captions of the sender's block and the order of its checks.
class TTransferFrame : public TBaseFrame {
    Q_OBJECT
public:
    void InitForm() override;
    void SetEditable(bool value) override;
    bool FormToRecord() override;
    void ShowIssuer() override;
    void ShowRecipient() override;
    void ShowRecord() override;
    QString GetIssuerName() override;
    QString GetRecipientName() override;

    // Controls of both plans; the first party's bank name edit is the page's.
    TLabeledEdit* edToName;
    TLabeledEdit* edToIBAN;
    TLabeledEdit* edToBICBank;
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
    TActionButton* BitBtn2; // F7, the sender
    TActionButton* BitBtn1; // F8, the recipient

    // Outside the tab order.
    QLabel* lblNumber;
    QLabel* lblMultiToIBAN;
    QLabel* lblMultiFromIBAN;
    QLabel* lblVidValuta;
    QLabel* lblSuma;
    QLabel* lblPlateznaSistema;
    QLabel* lblTaksi;
    QLabel* lblDataIzpalnenie;

protected:
    // firstSide: the party type (sender or recipient) that comes first on
    // the page and whose account's bank name the page shows. The sender's
    // block takes the captions given (name, IBAN, BIC), the first party's
    // bank name edit bankCaption, the rest the shared ones.
    TTransferFrame(QWidget* parent, TAgentType firstSide, const std::array<TRes, 3>& senderCaptions, TRes bankCaption);

    // Lays the page out and chains its tab order; rows of the page's own
    // stand after the payment text.
    void BuildTransfer(const QList<TPageField>& ownFields = {});

    // The bank name edit of the party that comes first.
    TLabeledEdit* m_bankEdit;

private:
    struct TSide {
        TLabeledEdit* name;
        TLabeledEdit* iban;
        TLabeledEdit* bic;
        TLabeledEdit* bank; // nullptr on the side without a bank name edit
    };
    TSide Side(TAgentType agentType) const;
    void ShowParty(TAgentType agentType);
    void PartyFromPage(TAgentType agentType);

    const TAgentType m_firstSide;
    // The rows until BuildTransfer lays them out: the first party, the
    // payment, the second party with system, fees and date.
    QList<TPageField> m_leadingFields;
    QList<TPageField> m_paymentFields;
    QList<TPageField> m_trailingFields;
};
