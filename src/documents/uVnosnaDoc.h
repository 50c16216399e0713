#pragma once

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
class TCaptions;
class TDateEdit;
class TDetailRecord;

// The document that a payment to or from the budget is made on (a
// declaration, an audit act, ...): its kind, number, date and the period
// paid for, with their five captions. The budget order and the deposit slip
// have one, the four-line slip one on each line. A page or a line takes it
// as a base, the way a form takes its Ui class, so that the controls keep
// the form's names; each page names and places them as its form does.
struct TVnosnaDoc {
    QComboBox* cbDocType;
    QLineEdit* edDocNumber; // digits only
    TDateEdit* edDocDate;
    TDateEdit* edDateFrom;
    TDateEdit* edDateTo;
    QLabel* lblDocTypeNumber; // over the kind and the number
    QLabel* lblDocDate;
    QLabel* lblPeriod; // the period's caption, right-aligned left of it
    QLabel* lblDateFrom;
    QLabel* lblDateTo;

    // The controls on parent, with their captions' entries in captions; the
    // number takes at most numberLength digits.
    static TVnosnaDoc Make(QWidget* parent, int numberLength, TCaptions& captions);

    // What an empty date edit stores: today's date, or no date (0).
    enum class TEmptyDate { Today, None };
    // Into the payment line: the kind's code (-1 for a typed kind), the
    // number and the three dates.
    void ToLine(TDetailRecord& line, TEmptyDate emptyDate) const;
    // From the payment line; an unknown kind code leaves the combo as it is.
    void FromLine(const TDetailRecord& line) const;
};
