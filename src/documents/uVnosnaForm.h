#pragma once

#include "uSlipFrame.h"
#include "uVnosnaDoc.h"

class QFrame;
class QLineEdit;

// The deposit slip for a payment to or from the state budget with one
// payment line (document type 5): besides recipient, sender and amount it
// names the document paid on, with its kind, number, date and period, and
// the liable person.
class TfrmVnosna : public TSlipFrame, public TVnosnaDoc {
    Q_OBJECT
public:
    explicit TfrmVnosna(QWidget* parent = nullptr);

    void InitForm() override;
    void SetEditable(bool value) override;
    bool Validate() override;
    bool FormToRecord() override;
    void ShowRecord() override;

    // The slip's own controls (the shared ones are in TSlipFrame), in tab
    // order.
    TLabeledEdit* edPaymentReason;
    TLabeledEdit* edAdditionalComments;
    // The document paid on and its captions are TVnosnaDoc's; here its
    // period edits go by these names.
    TDateEdit*& edDocPeriodFrom = edDateFrom;
    TDateEdit*& edDocPeriodTo = edDateTo;

    // Outside the tab order.
    QLabel* lblNumber;
    QFrame* Shape1;
    QFrame* Shape2;
    QFrame* Shape3;
    QFrame* Shape4;
};
