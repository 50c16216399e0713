#pragma once

#include "uTransferFrame.h"

// The direct debit order (document type 3): the recipient collects from the
// payer's account. Built like the credit transfer order with the payer (the
// record's sender) at the top: payer, amount, payment text, recipient, then
// system, fees and date.
class TfrmDebit : public TTransferFrame {
    Q_OBJECT
public:
    explicit TfrmDebit(QWidget* parent = nullptr);

    bool Validate() override;

    // The payer's bank name; the recipient's has no edit on this page.
    TLabeledEdit* const edFromBank;
};
