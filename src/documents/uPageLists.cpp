#include "uPageLists.h"

#include "uEditRules.h"
#include "uResources.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

namespace {

// A list that shows its longest item whole, however its row squeezes it:
// the size it asks for follows its items and its font, and it takes no less.
class TPageList : public QComboBox {
public:
    explicit TPageList(QWidget* parent)
        : QComboBox(parent)
    {
        setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
    QSize minimumSizeHint() const override { return sizeHint().expandedTo(QComboBox::minimumSizeHint()); }
};

QComboBox* MakeList(QWidget* parent)
{
    return new TPageList(parent);
}

// A combo that takes typing: what is typed stays text, Enter adds no item.
QComboBox* MakeTypingCombo(QWidget* parent)
{
    QComboBox* combo = MakeList(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    TEditRules::Of(combo->lineEdit());
    return combo;
}

// Brings whatever reaches the edit, typed or pasted, to upper case.
class TUpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

QComboBox* MakeCurrencyCombo(QWidget* parent, bool takesTyping)
{
    QComboBox* combo = takesTyping ? MakeTypingCombo(parent) : MakeList(parent);
    combo->addItems({QStringLiteral("BGN"), QStringLiteral("EUR"), QStringLiteral("USD")});
    if (takesTyping) {
        // A currency is a three-letter code, and the store keeps three
        // characters: a longer text could not be saved.
        combo->lineEdit()->setMaxLength(3);
        combo->setValidator(new TUpperCaseValidator(combo));
    }
    return combo;
}

QComboBox* MakeTaksiCombo(QWidget* parent)
{
    return MakeList(parent);
}

void ChooseDefaultCurrency(QComboBox* combo)
{
    ShowComboText(combo, QStringLiteral("BGN"));
}

void FillTaksiItems(QComboBox* combo)
{
    combo->clear();
    combo->addItem(QStringLiteral(" "));
    combo->addItem(ResStr(TRes::TaksiIssuer));
    combo->addItem(ResStr(TRes::TaksiShared));
    combo->addItem(ResStr(TRes::TaksiRecipient));
    combo->setCurrentIndex(-1);
}

void ShowTaksi(QComboBox* combo, int taksi)
{
    combo->setCurrentIndex(taksi >= 0 && taksi < combo->count() ? taksi : -1);
}

QComboBox* MakePlateznaSistemaCombo(QWidget* parent)
{
    QComboBox* combo = MakeTypingCombo(parent);
    // The store keeps 50 characters of the system: a longer text could not
    // be saved on one engine and would be stored whole on the other.
    combo->lineEdit()->setMaxLength(50);
    combo->addItems({QStringLiteral("РИНГС"), QStringLiteral("БИСЕРА")});
    combo->setCurrentIndex(-1);
    combo->clearEditText();
    return combo;
}

QComboBox* MakeDocKindCombo(QWidget* parent)
{
    return MakeTypingCombo(parent);
}

void FillDocKindItems(QComboBox* combo)
{
    combo->clear();
    const std::pair<TRes, int> kinds[] = {
        {TRes::DocKindDeclaration, 1},    {TRes::DocKindAuditAct, 2},       {TRes::DocKindPenaltyDecree, 3},
        {TRes::DocKindAdvancePayment, 4}, {TRes::DocKindPropertyNumber, 5}, {TRes::DocKindEnforcement, 6},
        {TRes::DocKindOther, 9},
    };
    for (const auto& [text, code] : kinds)
        combo->addItem(ResStr(text), code);
    combo->setCurrentIndex(-1);
    combo->clearEditText();
}

int DocKindCode(const QComboBox* combo)
{
    const int index = combo->findText(combo->currentText());
    return index >= 0 ? combo->itemData(index).toInt() : -1;
}

void ShowDocKind(QComboBox* combo, int code)
{
    const int index = combo->findData(code);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

void ShowComboText(QComboBox* combo, const QString& text)
{
    combo->setCurrentIndex(combo->findText(text));
    if (combo->isEditable())
        combo->setEditText(text);
}

QString FormatDocNumber(int id)
{
    return QString::asprintf("%10.10d", id);
}

QLabel* MakeAccountCountLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    return label;
}

QString AccountCountText(int count)
{
    return QLatin1Char('(') + QString::number(count) + QLatin1Char(')');
}
