#pragma once

#include "uSlipFrame.h"
#include "uVnosnaDoc.h"

#include <array>

class QFrame;
class QLineEdit;
class QScrollArea;

// The deposit slip for payments to or from the state budget with up to four
// payment lines (document type 6): the one-line slip's parties, liable
// person and payment fields, a currency and a typed total for the whole
// slip, and four lines in a box that shows one line at a time.
class TfrmVnosnaGoljama : public TSlipFrame {
    Q_OBJECT
public:
    explicit TfrmVnosnaGoljama(QWidget* parent = nullptr);

    void InitForm() override;
    void SetEditable(bool value) override;
    bool Validate() override;
    bool FormToRecord() override;
    void ShowRecord() override;

    // One payment line on its own panel, with the document it pays on; the
    // controls of line N are named with N at the end (edSuma2, cbDocType3,
    // edDateTo4).
    struct TLine : TVnosnaDoc {
        QFrame* pnl;
        QLabel* lblLineNumber;
        TLabeledEdit* edToVidPlashtane;
        TAmountEdit* edSuma;
        TLabeledEdit* edPaymentReason;
        TLabeledEdit* edAdditionalComments;
        QLabel* lblSuma;

        // Names every control after its member, the line's number at the
        // end.
        void Name(int number);
    };
    std::array<TLine, 4> Lines;
    QScrollArea* scrLines;
    QFrame* Shape1;
    QFrame* Shape2;
    QFrame* Shape3;

    // Each line is as high as the box, and one scroll step moves one line.
    static constexpr int LineHeight = 178;

    // Scrolls the box so that line index (0 to 3) fills the view; works
    // also while the box is disabled.
    void ScrollLineIntoView(int index);
    // The line (0 to 3) whose top stands at the top of the view, -1 when
    // the box stands between lines.
    int LineInView() const;

private:
    TLine MakeLine(QWidget* parent, int number);
    void LayLine(const TLine& line);
    // A control inside the box that gets the focus is brought into view;
    // entering a line at its first or last control shows the whole line.
    void FollowFocus(QWidget* now);
};
