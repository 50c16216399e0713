#pragma once

#include "uTransferFrame.h"

// The credit transfer order (document type 4): the sender pays from his
// account to the recipient's account. Read top to bottom like the bank's
// form: recipient, amount, payment text, sender, then system, fees and date.
class TfrmCredit : public TTransferFrame {
    Q_OBJECT
public:
    explicit TfrmCredit(QWidget* parent = nullptr);

    bool Validate() override;

    // The recipient's bank name; the sender's has no edit on this page.
    TLabeledEdit* const edToBank;
};
