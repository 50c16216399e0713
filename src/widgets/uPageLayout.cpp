/*
 * Builds a page form row by row in a three-column grid: captions in column 0, edits in column 1,
 * which takes all spare width, and extra controls in column 2. Each Add call fills the row at
 * m_row and moves it on. Wide items span all three columns, and nested layouts hold rows that do
 * not fit the columns. Finish comes last.
 */
#include "uPageLayout.h"

#include "uLabeledEdit.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TPageLayout::TPageLayout(QWidget* page)
    : m_page(page)
    , m_grid(new QGridLayout(page))
{
    m_grid->setColumnStretch(1, 1);
}

void TPageLayout::AddWide(QWidget* widget)
{
    m_grid->addWidget(widget, m_row++, 0, 1, 3);
}

void TPageLayout::AddLine(TLabeledEdit* edit, QWidget* beside)
{
    m_grid->addWidget(edit->EditLabel, m_row, 0);
    m_grid->addWidget(edit, m_row, 1);
    if (beside)
        m_grid->addWidget(beside, m_row, 2);
    ++m_row;
}

void TPageLayout::AddLineAndField(TLabeledEdit* edit, TLabeledEdit* field)
{
    // The edit and its caption keep to the bottom of the taller cell, level
    // with the field under its caption.
    m_grid->addWidget(edit->EditLabel, m_row, 0, Qt::AlignBottom);
    m_grid->addWidget(edit, m_row, 1, Qt::AlignBottom);
    auto* beside = new QVBoxLayout;
    // No spacing, so the caption sits right on top of its field.
    beside->setSpacing(0);
    beside->addWidget(field->EditLabel);
    beside->addWidget(field);
    m_grid->addLayout(beside, m_row++, 2);
}

void TPageLayout::AddFullWidth(TLabeledEdit* edit, QWidget* beside)
{
    m_grid->addWidget(edit->EditLabel, m_row++, 0, 1, 3);
    // A full-width line takes two grid rows: the caption's row, then the edit across columns 0 and
    // 1.
    m_grid->addWidget(edit, m_row, 0, 1, 2);
    if (beside)
        m_grid->addWidget(beside, m_row, 2);
    ++m_row;
}

void TPageLayout::AddRow(const QList<QWidget*>& widgets)
{
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets) {
        // Captions keep their width; the fields share what is left.
        row->addWidget(widget, qobject_cast<QLabel*>(widget) ? 0 : 1);
    }
    m_grid->addLayout(row, m_row++, 0, 1, 3);
}

void TPageLayout::AddColumns(const QList<std::pair<QWidget*, QWidget*>>& cells)
{
    auto* columns = new QGridLayout;
    for (int i = 0; i < int(cells.size()); ++i) {
        const auto& [caption, field] = cells[i];
        if (caption) {
            int span = 1;
            // A caption spans its own column and every following column whose caption is null; for
            // (A, f1), (null, f2), (B, f3), A spans columns 0 and 1 and B sits at 2.
            while (i + span < int(cells.size()) && !cells[i + span].first)
                ++span;
            columns->addWidget(caption, 0, i, 1, span);
        }
        columns->addWidget(field, 1, i);
        columns->setColumnStretch(i, 1);
    }
    m_grid->addLayout(columns, m_row++, 0, 1, 3);
}

QFrame* TPageLayout::AddRule()
{
    auto* rule = new QFrame(m_page);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    m_grid->addWidget(rule, m_row++, 0, 1, 3);
    return rule;
}

void TPageLayout::Finish()
{
    // The stretch goes to the empty row after the last one, so extra height gathers below the
    // form.
    m_grid->setRowStretch(m_row, 1);
}

void SetTabOrderChain(const QList<QWidget*>& order)
{
    // Each widget follows the one before it; a list of fewer than two widgets sets nothing.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void NameControls(std::initializer_list<std::pair<QWidget*, const char*>> controls, const QByteArray& suffix)
{
    // The name and suffix are joined as bytes, then read as Latin-1.
    for (const auto& [widget, name] : controls)
        widget->setObjectName(QString::fromLatin1(name + suffix));
}

QLabel* MakeCaption(QWidget* buddy)
{
    // The caption gets the buddy's parent, so it is a sibling that the page lays out beside it.
    auto* label = new QLabel(buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}
