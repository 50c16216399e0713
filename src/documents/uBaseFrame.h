#pragma once

#include "uCaptions.h"
#include "uCodes.h"
#include "uPageFields.h"
#include "uPageLayout.h"

#include <QFrame>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>

class QAction;
class QComboBox;
class TAmountEdit;
class TDateEdit;
class QLabel;
class QLineEdit;
class TActionButton;
class TLabeledEdit;
class TPaymentAgent;

// The contract between the main window and a document page. The main window
// drives every page only through these nine operations and the two flags; a
// page reads and writes CurrentRecord, looks parties and banks up through DM,
// never stores anything itself and never shows a message.
//
// The protected part holds the behaviour that all pages share (name and
// bank-name look-ups, checks, enabling), so that a page only declares its
// controls and their order.
class TBaseFrame : public QFrame {
    Q_OBJECT
public:
    explicit TBaseFrame(QWidget* parent = nullptr);
    ~TBaseFrame() override;

    // The document on the page is stored and not being edited.
    bool Saved = false;
    // Set by the main window while it fills the page from CurrentRecord; the
    // look-ups stay quiet meanwhile. Pages only read it.
    bool Updating = false;

    // Prepares an empty document: captions, lists, empty edits, focus on the
    // first field.
    virtual void InitForm() = 0;
    // Enables or disables every control of the page; true also focuses the
    // first field.
    virtual void SetEditable(bool value) = 0;
    // The page's checks in their fixed order; the first failing control gets
    // the focus and the result is false. No message is shown.
    virtual bool Validate() = 0;
    // Copies the page into CurrentRecord. Always false (nobody reads it).
    virtual bool FormToRecord() = 0;
    // Fill the sender's / recipient's controls from the record's party objects.
    virtual void ShowIssuer() = 0;
    virtual void ShowRecipient() = 0;
    // Fills every control from CurrentRecord.
    virtual void ShowRecord() = 0;
    // The trimmed text of the sender's / recipient's name edit.
    virtual QString GetIssuerName() = 0;
    virtual QString GetRecipientName() = 0;

    // The page's own F7 and F8 buttons show and run these actions of the
    // main window (caption, shortcut text, enabled state).
    void BindChooseActions(QAction* chooseIssuer, QAction* chooseRecipient);

signals:
    // A look-up failed in the data layer. The page shows nothing itself; the
    // main window shows the message in its error box.
    void DatabaseError(const QString& message);

protected:
    // One party name edit that looks its text up in the party directory.
    struct TNameLookup {
        QLineEdit* nameEdit = nullptr;
        TAgentType agentType = TAgentType::Sender; // also picks the record's side
        QLabel* countLabel = nullptr;              // "(n)" for several live accounts
        QList<QLineEdit*> accountEdits;            // emptied when nothing is found
        bool withAccount = true;                   // false: the party gets a new, empty account
        bool trimmed = false;                      // match the trimmed text (else as typed)
    };
    // Runs the look-up on every change of the name edit's text.
    void AddNameLookup(const TNameLookup& lookup);
    // Writes the bank name of a known BIC into bankEdit, cut to its typing
    // limit.
    void AddBankLookup(QLineEdit* bicEdit, TLabeledEdit* bankEdit);

    // The kinds of check are the rows' (uPageFields.h).
    using TCheckKind = ::TCheckKind;
    struct TCheck {
        QWidget* control;
        TCheckKind kind;
    };
    // Checks in order; the first failure focuses its control and gives false.
    // The editable combos are resolved first (ResolveTypedCombos).
    bool RunChecks(const QList<TCheck>& checks);
    // Every date edit of the page (those on panels too) in tab order, each
    // checked as a date.
    bool CheckDates(const QList<QWidget*>& dateEdits);

    // An editable combo takes the item whose text matches what was typed,
    // ignoring letter case, only when the focus leaves it. The checks and the
    // copy into the record resolve every combo of the page that way first,
    // blanks around the typed text left out, so that what is stored does not
    // depend on where the focus was.
    void ResolveTypedCombos();

    // The body of InitForm shared by every page: Saved false, lblNumber
    // emptied, every caption set, every edit directly on the page emptied
    // (combos keep their text), every amount edit 0. Lists are the page's
    // own.
    void ResetPage(QLabel* numberLabel);
    // Empties every edit directly on root and gives its amount edits 0; for
    // edits that sit on a panel of the page rather than on the page itself.
    static void ClearEdits(QWidget* root);
    // The body of SetEditable: every control directly on root, then focus on
    // firstField when enabling, then a repaint.
    void EnableControls(bool value, QWidget* firstField, QWidget* root = nullptr);
    // Enter moves on like Tab in every edit and combo below the page; on a
    // button it presses the button. Pages call it once they are built.
    void InstallEnterAsTab();
    // The page's own F7 / F8 buttons.
    void SetChooseButtons(TActionButton* issuerButton, TActionButton* recipientButton);

    // The record's party of a side (nullptr without a current record).
    static std::shared_ptr<TPaymentAgent> PartyOfType(TAgentType agentType);

    // Makes a control of the page and gives it its member's name (see NAMED).
    template <class TControl, class... TArgs>
    TControl* Create(TControl*& member, const char* name, TArgs&&... args)
    {
        return Name(member, name, new TControl(std::forward<TArgs>(args)...));
    }
    // Gives a control made elsewhere its member's name.
    template <class TControl>
    static TControl* Name(TControl*& member, const char* name, TControl* control)
    {
        control->setObjectName(QLatin1String(name));
        member = control;
        return control;
    }
    // Gives a control already made its member's name.
    template <class TControl>
    static TControl* Named(TControl*& member, const char* name)
    {
        member->setObjectName(QLatin1String(name));
        return member;
    }

    // The rows of a page's table. A labeled edit with its typing limit and
    // caption:
    TPageField EditField(TLabeledEdit*& member, const char* name, int limit, TRes caption);
    // A control made elsewhere (a combo of a list, an amount or date edit),
    // with a caption label made for it:
    template <class TControl>
    TPageField CaptionedField(TControl*& member, const char* name, TControl* control, QLabel*& caption,
                              const char* captionName, TRes key)
    {
        Name(member, name, control);
        Name(caption, captionName, m_captions.Add(MakeCaption(control), key));
        return {control, caption};
    }
    // A control made and captioned elsewhere:
    template <class TControl>
    static TPageField Field(TControl*& member, const char* name, QWidget* caption = nullptr)
    {
        return {Named(member, name), caption};
    }
    // Rows that several pages share: the first line's currency and amount,
    // an IBAN, the payment system, the fees, the execution date.
    TPageField CurrencyField(QComboBox*& member, const char* name, QLabel*& caption, const char* captionName,
                             bool takesTyping);
    TPageField AmountField(TAmountEdit*& member, const char* name, QLabel*& caption, const char* captionName);
    TPageField IBANField(TLabeledEdit*& member, const char* name, TRes caption);
    TPageField PaymentSystemField(QComboBox*& member, const char* name, QLabel*& caption, const char* captionName);
    TPageField FeesField(QComboBox*& member, const char* name, QLabel*& caption, const char* captionName);
    TPageField ActionDateField(TDateEdit*& member, const char* name, QLabel*& caption, const char* captionName,
                               TNoDateShows noDate);

    // Lays the rows out top to bottom under the number label, in their
    // places, and chains them, then the widgets after, into the tab order.
    void BuildFields(QLabel* numberLabel, const QList<TPageField>& fields, const QList<QWidget*>& after);
    // The plain fields from CurrentRecord and back into it, in row order.
    void ShowFields() const;
    void SaveFields() const;
    // The rows' checks in row order, or in the order given where a page
    // checks in another order than it lays out; then the date edits in row
    // order.
    bool CheckFields(const QList<QWidget*>& order = {});
    // The checks of the rows given, in that order, without the dates.
    bool CheckControls(const QList<QWidget*>& order);

    // The page's captions, each given where its control is made.
    TCaptions m_captions;

private:
    void ReportingErrors(const std::function<void()>& lookup);
    void RunNameLookup(const TNameLookup& lookup);
    void RunBankLookup(QLineEdit* bicEdit, TLabeledEdit* bankEdit);

    QPointer<TActionButton> m_issuerButton;
    QPointer<TActionButton> m_recipientButton;
    QList<TPageField> m_fields;
};
