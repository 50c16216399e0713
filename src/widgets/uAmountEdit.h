#pragma once

#include <QLineEdit>

// An amount in the locale's notation with two decimals. Typing accepts
// digits, one decimal separator and a sign in the first place; "." and ","
// both type the decimal separator, whatever the locale, and group separators
// are never taken from the keyboard. The integer part takes at most ten
// digits, what the forms' amount boxes hold with the cents. The value is 0
// while the text holds no number. Out of focus the amount shows with the
// locale's group separators as well; entering the edit by Tab or a click
// selects the amount, so that typing replaces it.
class TAmountEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TAmountEdit(QWidget* parent = nullptr);

    double Value() const;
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
    static QString Format(double value, bool grouped);

    // The focus came with a click, which would place the cursor; the click
    // selects the amount instead.
    bool m_selectOnClick = false;
};
