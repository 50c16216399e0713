#pragma once

#include <QLineEdit>

// An amount in the locale's notation with two decimals. Typing takes digits,
// "." and "," and a sign in the first place, and reads them as a paste is
// read, whatever the locale: where both "." and "," stand, the last one
// separates the decimals and the others group the thousands; one of them
// repeated groups the thousands; one of them once separates the decimals.
// So the amount as the edit shows it ("2,600.00", "12 345,00") types back to
// itself, and "1234.56" and "1234,56" are the same amount. Blanks are not
// taken from the keyboard. The integer part takes at most ten digits, what
// the forms' amount boxes hold with the cents. The value is 0 while the text
// holds no amount (also "2,600", which more typing may still make one); such
// a text stays as typed when the edit is left. Out of focus an amount shows
// with the locale's group separators; entering the edit by Tab or a click
// selects the amount, so that typing replaces it.
class TAmountEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TAmountEdit(QWidget* parent = nullptr);

    double Value() const;
    // The text reads as an amount (an empty one as 0); false for a text that
    // is none yet, such as "2,600".
    bool HoldsAmount() const;
    void SetValue(double value);

    static constexpr int Decimals = 2;
    static constexpr int IntegerDigits = 10;
    // The largest amount the edit takes.
    static double Largest();

    // Wide enough for the largest amount, with its group separators.
    QSize minimumSizeHint() const override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The focus came with a click, which would place the cursor; the click
    // selects the amount instead.
    bool m_selectOnClick = false;
};
