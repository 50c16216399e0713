#pragma once

#include <QByteArray>
#include <QList>

#include <initializer_list>
#include <utility>

class QFrame;
class QGridLayout;
class QLabel;
class QWidget;
class TLabeledEdit;

// Lays a document page out top to bottom like the bank's form, in three
// columns: caption, edit, and what stands beside the edit (a count label, an
// F7 / F8 button). Every control stays a direct child of the page.
class TPageLayout {
public:
    explicit TPageLayout(QWidget* page);

    // A widget across the whole width (the number label, a header).
    void AddWide(QWidget* widget);
    // Caption on the left of the edit, optionally something beside it.
    void AddLine(TLabeledEdit* edit, QWidget* beside = nullptr);
    // Caption on the left of the edit; beside it a field with its caption
    // above it, the pair standing level with the edit.
    void AddLineAndField(TLabeledEdit* edit, TLabeledEdit* field);
    // Caption above an edit that takes the full width, optionally something
    // beside the edit.
    void AddFullWidth(TLabeledEdit* edit, QWidget* beside = nullptr);
    // Several widgets side by side in one row (caption, combo, caption, ...).
    void AddRow(const QList<QWidget*>& widgets);
    // Fields side by side, each with its caption above it. A field without
    // a caption (nullptr) lets the caption on its left run over it.
    void AddColumns(const QList<std::pair<QWidget*, QWidget*>>& captionsAndFields);
    // A horizontal rule between two bands of the form.
    QFrame* AddRule();
    // Pushes everything up; call once after the last row.
    void Finish();

private:
    QWidget* m_page;
    QGridLayout* m_grid;
    int m_row = 0;
};

// A caption label for a control that has no caption of its own; Alt with its
// underlined letter focuses the control.
QLabel* MakeCaption(QWidget* buddy);
// Sets the focus chain in the order given.
void SetTabOrderChain(const QList<QWidget*>& order);
// A control and the name of the member that holds it: NAMED(edSuma) stands
// for `edSuma, "edSuma"`, so that each name is written once, as in
// NameControls({{NAMED(edSuma)}, {NAMED(lblSuma)}}).
#define NAMED(member) member, #member

// Gives each control its name, so that it can be found by name; suffix
// follows every name (a line's number where a page repeats its controls).
void NameControls(std::initializer_list<std::pair<QWidget*, const char*>> controls, const QByteArray& suffix = {});
