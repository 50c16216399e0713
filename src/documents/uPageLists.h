#pragma once

#include <QString>

class QComboBox;
class QLabel;
class QWidget;

// The option lists that several document pages share, and the small texts
// beside them that are no catalogue entries.

// The currency: "BGN", "EUR", "USD"; a pure list, or one that also takes
// typing, in upper case and at most three letters. InitForm chooses BGN.
QComboBox* MakeCurrencyCombo(QWidget* parent, bool takesTyping);
void ChooseDefaultCurrency(QComboBox* combo);

// Who bears the charges: a pure list that InitForm fills.
QComboBox* MakeTaksiCombo(QWidget* parent);
// A single blank, then the three catalogue texts; the item index 0 to 3 is
// the stored code. After filling no item is chosen.
void FillTaksiItems(QComboBox* combo);
// Chooses the item at the stored index; none when it is out of range.
void ShowTaksi(QComboBox* combo, int taksi);

// The payment system: "РИНГС", "БИСЕРА" in a combo that also takes typing;
// empty when made.
QComboBox* MakePlateznaSistemaCombo(QWidget* parent);

// The document kind: a combo that takes typing, which InitForm fills.
QComboBox* MakeDocKindCombo(QWidget* parent);
// The seven document kinds, each carrying its code (1 to 6, 9).
void FillDocKindItems(QComboBox* combo);
// The code of the item whose text the combo holds; -1 for any other text.
int DocKindCode(const QComboBox* combo);
// Chooses the first item with the code; an unknown code changes nothing.
void ShowDocKind(QComboBox* combo, int code);

// Shows a stored text: the matching item is chosen; a combo that takes
// typing shows any other text as it is, a pure list then shows nothing.
void ShowComboText(QComboBox* combo, const QString& text);

// A document ID as exactly ten digits with leading zeros ("%10.10d").
QString FormatDocNumber(int id);

// The red label beside an IBAN edit that shows "(n)" for several accounts.
QLabel* MakeAccountCountLabel(QWidget* parent);
QString AccountCountText(int count);
