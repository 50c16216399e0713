#pragma once

#include "uSlipFrame.h"

class QFrame;
class QLineEdit;

// The deposit slip for a payment to or from the state budget with one
// payment line (document type 5): besides recipient, sender and amount it
// names the document paid on, with its kind, number, date and period, and
// the liable person.
class TfrmVnosna : public TSlipFrame {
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
    QComboBox* cbDocType;
    QLineEdit* edDocNumber;
    TDateEdit* edDocDate;
    TDateEdit* edDocPeriodFrom;
    TDateEdit* edDocPeriodTo;

    // Outside the tab order.
    QLabel* lblNumber;
    QLabel* lblDocTypeNumber;
    QLabel* lblDocDate;
    QLabel* lblPeriod;
    QLabel* lblDateFrom;
    QLabel* lblDateTo;
    QFrame* Shape1;
    QFrame* Shape2;
    QFrame* Shape3;
    QFrame* Shape4;
};
