#pragma once

#include <QList>
#include <QObject>

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

class QPushButton;
class QWidget;
class TDirectoryGrid;

template <class T>
class TRequired;

// What a TRequired<T> is made from: what makes a T, other than another
// TRequired, which is copied.
template <class U, class T>
concept ValueFor = !std::same_as<std::remove_cvref_t<U>, TRequired<T>> && std::constructible_from<T, U&&>;

// A member that every initializer must name: it has no default, so a wiring
// that leaves it out, or names it out of order, does not compile.
template <class T>
class TRequired {
public:
    template <ValueFor<T> U>
    TRequired(U&& value)
        : m_value(std::forward<U>(value))
    {
    }

    const T& operator*() const { return m_value; }
    auto operator->() const
    {
        if constexpr (std::is_pointer_v<T>)
            return m_value;
        else
            return &m_value;
    }
    operator const T&() const { return m_value; }
    template <class... Args>
    decltype(auto) operator()(Args&&... args) const
    {
        return m_value(std::forward<Args>(args)...);
    }

private:
    T m_value;
};

// The editing pattern of the directory screens (payment parties, bank
// accounts, users): a read-only list, fields that show its current row, and
// Edit, Save, Cancel and New. Edit locks the list; New leaves it usable, and a
// move of the list then drops the new entry without a word. Save checks first,
// then stores (the duplicate check and the write in one transaction), reads the list again and goes back to the row
// that was current when it began (to the stored row when there was none). A refused save keeps edit mode and what was
// typed, and from then on a move of the list no longer refills the fields, until a save succeeds or Cancel is pressed.
//
// It belongs to its screen and goes after the screen's controls, so that
// none of their last signals finds it gone.
class TDirectoryEditing : public QObject {
    Q_OBJECT
public:
    // Filled with designated initializers; the optional ones may be left out.
    struct TControls {
        TRequired<QWidget*> Screen;
        TRequired<TDirectoryGrid*> List;
        // Locked while a stored row is edited: the list and what chooses it.
        TRequired<QList<QWidget*>> Locked;
        // Usable only while editing; the first takes the focus.
        TRequired<QList<QWidget*>> Fields;
        TRequired<QPushButton*> Edit;
        TRequired<QPushButton*> Save;
        TRequired<QPushButton*> Cancel;
        TRequired<QPushButton*> New;
        // Optional: usable only while a row read from the list is shown,
        // besides Edit.
        QList<QWidget*> RowActions = {};
    };

    // What the screen does at each step. An editedID of -1 stands for a new
    // entry. Filled with designated initializers; the optional ones may be
    // left out.
    struct TSteps {
        // The fields show the list's current row; empty without one.
        TRequired<std::function<void()>> Fill;
        // The fields of a new entry.
        TRequired<std::function<void()>> Clear;
        // Whether another row holds the entry's key. Runs in the save's
        // transaction and locks the key first, as the document save does, so
        // that of two clerks storing one key at once the second finds the
        // first's row.
        TRequired<std::function<bool(int editedID)>> Taken;
        // Tells that the key is held and sets the focus.
        TRequired<std::function<void()>> TellTaken;
        // Writes the entry in the same transaction; gives the ID of its row.
        TRequired<std::function<int(int editedID)>> Store;
        // The list read again.
        TRequired<std::function<void()>> Refresh;
        // The ID of the list's current row, -1 without one.
        TRequired<std::function<int()>> CurrentID;
        // The list's row of an ID, -1 when it does not hold it.
        TRequired<std::function<int(int id)>> RowOfID;
        // Optional: the screen's own controls when edit mode changes.
        std::function<void(bool editing)> EditModeChanged = {};
        // Optional: reads the list's current row; whether it could be read,
        // a failure has been told. A row that cannot be read is shown as no
        // row, so that blanks are never stored over it.
        std::function<bool()> ReadRow = {};
        // Optional: whether the entry may be stored, checked before the
        // store is asked; a refusal has been told and the focus set. Slow
        // work of the save (a password's hash) is done here, outside the
        // transaction.
        std::function<bool(int editedID)> Check = {};
    };

    // The screen of the controls owns it.
    TDirectoryEditing(TControls controls, TSteps steps);

    bool New() const { return FNew; }
    bool Editing() const { return FEditing; }
    // The first entry stored into an empty list becomes its current row with
    // the fields keeping what was typed, instead of the row fill showing it
    // as stored.
    void SetKeepsFirstEntryAsTyped(bool value) { m_keepsFirstEntryAsTyped = value; }

    // The row fill, on every move of the list.
    void RowMoved();
    void Edit();
    void NewEntry();
    void Cancel();
    // Errors of the store pass on to the caller's guard; the screen then
    // stays in edit mode with what was typed.
    void Save();
    void SetEditMode(bool value);

private:
    void SetLocked(bool locked);

    TControls m_controls;
    TSteps m_steps;
    // The entry in the fields is a new one.
    bool FNew = false;
    // While set, moving in the list does not refill the fields.
    bool FEditing = false;
    bool m_keepsFirstEntryAsTyped = false;
};
