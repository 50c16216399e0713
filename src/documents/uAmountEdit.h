#pragma once

#include <QLineEdit>

// An amount in the locale's notation with two decimals. Typing accepts
// digits, one decimal separator and a sign in the first place; the value is
// 0 while the text holds no number. Out of focus the amount shows with the
// locale's group separators as well.
class TAmountEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TAmountEdit(QWidget* parent = nullptr);

    double Value() const;
    void SetValue(double value);

    static constexpr int Decimals = 2;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString Format(double value, bool grouped) const;
};
