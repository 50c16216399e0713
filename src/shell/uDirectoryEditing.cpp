#include "uDirectoryEditing.h"

#include "uDM.h"
#include "uDirectoryGrid.h"

#include <QPushButton>

#include <utility>

TDirectoryEditing::TDirectoryEditing(TControls controls, TSteps steps)
    : QObject(controls.Screen)
    , m_controls(std::move(controls))
    , m_steps(std::move(steps))
{
}

void TDirectoryEditing::RowMoved()
{
    if (FEditing)
        return;
    SetEditMode(false);
    if (m_steps.ReadRow && !m_steps.ReadRow()) {
        m_steps.Clear();
        m_controls.Edit->setEnabled(false);
        for (QWidget* w : std::as_const(m_controls.RowActions))
            w->setEnabled(false);
        return;
    }
    m_steps.Fill();
    // No rows, or moved down past the last one: the last stays shown but
    // cannot be edited.
    if (m_controls.List->AtEnd())
        m_controls.Edit->setEnabled(false);
}

void TDirectoryEditing::SetEditMode(bool value)
{
    for (QWidget* field : std::as_const(*m_controls.Fields))
        field->setEnabled(value);
    m_controls.Save->setEnabled(value);
    m_controls.Cancel->setEnabled(value);
    m_controls.Edit->setEnabled(!value);
    m_controls.New->setEnabled(!value);
    if (m_steps.EditModeChanged)
        m_steps.EditModeChanged(value);
    m_controls.Screen->update();
}

void TDirectoryEditing::SetLocked(bool locked)
{
    for (QWidget* w : std::as_const(*m_controls.Locked))
        w->setEnabled(!locked);
}

void TDirectoryEditing::Edit()
{
    FNew = false;
    FEditing = true;
    SetEditMode(true);
    SetLocked(true);
    m_controls.Fields->first()->setFocus();
}

void TDirectoryEditing::NewEntry()
{
    FNew = true;
    SetEditMode(true);
    m_steps.Clear();
    m_controls.Fields->first()->setFocus();
}

void TDirectoryEditing::Cancel()
{
    SetLocked(false);
    SetEditMode(false);
    FEditing = false;
    RowMoved();
}

void TDirectoryEditing::Save()
{
    FEditing = true;
    const int rememberedID = m_steps.CurrentID();
    const int editedID = FNew ? -1 : rememberedID;
    if (m_steps.Check && !m_steps.Check(editedID))
        return;

    bool taken = false;
    int storedID = -1;
    DM->RunTransaction(
        [&] {
            taken = m_steps.Taken(editedID);
            if (!taken)
                storedID = m_steps.Store(editedID);
        },
        [&] {
            taken = false;
            storedID = -1;
        });
    // Told only once the transaction has ended: no lock waits on the box.
    if (taken) {
        m_steps.TellTaken();
        return;
    }
    m_steps.Refresh();
    FEditing = false;
    SetEditMode(false);
    // Back to the row current at Save; to the stored one when there was none.
    // The row fill shows it, unless the screen keeps a first entry as typed.
    int row = rememberedID < 0 ? -1 : m_steps.RowOfID(rememberedID);
    if (row < 0 && storedID >= 0)
        row = m_steps.RowOfID(storedID);
    FEditing = rememberedID < 0 && m_keepsFirstEntryAsTyped;
    m_controls.List->MoveTo(row);
    FEditing = false;
    SetLocked(false);
    m_controls.Screen->update();
}
