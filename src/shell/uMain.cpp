/*
 * Runs the main window: a header line, a side bar of checkable entries and a stack of three pages
 * (an initial picture, the document page with its control strip, and the other screens). Each row
 * of DocumentEntries yields a side entry with its F key that builds a fresh document page, binds
 * the shared document actions to it and makes a new CurrentRecord of that type. Agents, users and
 * options replace only the other-screens page and leave the document and CurrentRecord as they
 * were. The document actions (F7–F10, F12, Esc) act only while ShowsDocument holds, and every
 * guarded handler reports its errors under the name of its operation.
 */
#include "uMain.h"

#include "MessageBoxes.h"
#include "frmControls.h"
#include "uAgentsFrame.h"
#include "uBaseFrame.h"
#include "uBudgetFrame.h"
#include "uBusinessObjects.h"
#include "uCodes.h"
#include "uConfig.h"
#include "uCreditFrame.h"
#include "uDebitFrame.h"
#include "uDocumentTypes.h"
#include "uOptionsFrame.h"
#include "uPageLayout.h"
#include "uPrintJob.h"
#include "uRazpiskaFrame.h"
#include "uReportErrors.h"
#include "uResources.h"
#include "uSearchForm.h"
#include "uSelectAgent.h"
#include "uUMAdmin.h"
#include "uUMSimple.h"
#include "uVnosnaForm.h"
#include "uVnosnaGoljamaForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <optional>

namespace {

// Gives each document type a plain function pointer, so the table below can hold a page maker per
// row and stay constexpr.
template <typename TPage>
TBaseFrame* CreatePage(QWidget* parent)
{
    return new TPage(parent);
}

// The shell's row of a document type: its side bar action, its F key and its
// page. Its names are in the document types' table (uDocumentTypes).
struct TDocumentEntry {
    TReportType reportType;
    // Names which TfmMain action member this row owns; CreateActions writes the new action through
    // it, and BuildDocumentPage reads it back to check the entry.
    QAction* TfmMain::*action;
    // The object name given to that action.
    const char* actionName;
    Qt::Key key;
    // Builds the page of this type as a child of the given widget.
    TBaseFrame* (*create)(QWidget* parent);
};

// In side-bar order.
constexpr std::array<TDocumentEntry, 6> DocumentEntries = {{
    {TReportType::Razpiska, &TfmMain::acBuildFormRazpiska, "acBuildFormRazpiska", Qt::Key_F1,
     &CreatePage<TfrmRazpiskaFrame>},
    {TReportType::Debit, &TfmMain::acBuildFormDebit, "acBuildFormDebit", Qt::Key_F2, &CreatePage<TfrmDebit>},
    {TReportType::Credit, &TfmMain::acBuildFormCredit, "acBuildFormCredit", Qt::Key_F3, &CreatePage<TfrmCredit>},
    {TReportType::Budget, &TfmMain::acBuildBudgetForm, "acBuildBudgetForm", Qt::Key_F4, &CreatePage<TfrmBudget>},
    {TReportType::Vnosna, &TfmMain::acBuildVnosnaMalkaForm, "acBuildVnosnaMalkaForm", Qt::Key_F5,
     &CreatePage<TfrmVnosna>},
    {TReportType::VnosnaGoljama, &TfmMain::acBuildVnosnaGoljamaForm, "acBuildVnosnaGoljamaForm", Qt::Key_F6,
     &CreatePage<TfrmVnosnaGoljama>},
}};
// Checked at compile time over each row's reportType, so EntryOfType's first match is the row of
// that type.
static_assert(HoldsEachReportTypeOnce(DocumentEntries, &TDocumentEntry::reportType), "each document type has one row");

// A linear scan of the six rows; nullptr for a type with no row, which BuildDocumentPage answers
// with false and OpenStoredDocument uses to skip building a page.
const TDocumentEntry* EntryOfType(TReportType reportType)
{
    for (const TDocumentEntry& entry : DocumentEntries)
        if (entry.reportType == reportType)
            return &entry;
    return nullptr;
}

// Sets Updating for one fill of the page from CurrentRecord.
class TUpdatingScope {
public:
    explicit TUpdatingScope(TBaseFrame* page)
        : m_page(page)
    {
        m_page->Updating = true;
    }
    // Cleared in the destructor, so the flag drops even when the fill throws.
    ~TUpdatingScope() { m_page->Updating = false; }
    // Not copyable: one scope clears the flag once.
    TUpdatingScope(const TUpdatingScope&) = delete;
    TUpdatingScope& operator=(const TUpdatingScope&) = delete;

private:
    TBaseFrame* m_page;
};

// An action of the window, held by its member and named after it (NAMED),
// with its caption's catalogue entry and its key.
QAction* NewAction(QAction*& member, const char* name, QWidget* owner, TCaptions& captions, TRes caption,
                   const QKeySequence& key = {})
{
    // The action is parented to the window, so it goes with it.
    auto* action = captions.Add(new QAction(owner), caption);
    // Written through the reference, so the caller's member (or the table's member pointer) holds
    // the action.
    member = action;
    action->setObjectName(QLatin1String(name));
    // An empty key, the default, sets no shortcut.
    action->setShortcut(key);
    // The keys act wherever the focus is within the window.
    action->setShortcutContext(Qt::WindowShortcut);
    // Added to the window, so the shortcut also works for actions that no button shows (F7 to F10,
    // F12, Esc).
    owner->addAction(action);
    return action;
}

} // namespace

// The order matters: the side bar's buttons take the actions, so CreateActions comes before
// BuildLayout, and FormCreate needs the header label and the page stack that BuildLayout makes.
TfmMain::TfmMain(TMessageBoxes& boxes, const QString& programDir, QWidget* parent)
    // A fixed dialog-style frame with the system menu: no maximise, no resizing.
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_boxes(boxes)
    , m_programDir(programDir)
{
    setObjectName(QStringLiteral("fmMain"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    setFixedSize(777, 640);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    CreateActions();
    BuildLayout();
    FormCreate();
    // Centred on the free area of its screen; without a screen it stays where it was placed.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

// Settings are saved with a null parent for the error box, as the window is being torn down.
TfmMain::~TfmMain()
{
    // FormDestroy: settings.ini is written at every normal end.
    RunReportingErrors(nullptr, m_boxes, TRes::OpSavingSettings, [this] { SaveSettings(m_programDir); });
    // The pages go with the window; the document they showed goes with it.
    delete m_controls;
    delete m_page;
    CurrentRecord.reset();
}

void TfmMain::CreateActions()
{
    // Exclusive: checking any side entry unchecks the one checked before.
    m_sideBarGroup = new QActionGroup(this);
    m_sideBarGroup->setExclusive(true);
    auto sideEntry = [this](QAction* action) {
        action->setCheckable(true);
        m_sideBarGroup->addAction(action);
        return action;
    };
    // Each table row becomes a captioned, keyed, checkable side entry whose trigger builds a page
    // of its type; the type is captured by value, so each lambda keeps its own row's type.
    for (const TDocumentEntry& entry : DocumentEntries) {
        QAction* action = sideEntry(NewAction(this->*entry.action, entry.actionName, this, m_captions,
                                              DocumentTypeOf(entry.reportType).Name, QKeySequence(entry.key)));
        ConnectGuarded(action, TRes::OpOpeningNewDocument,
                       [this, type = entry.reportType] { BuildDocumentPage(type); });
    }
    // The other side entries get no key; their handlers are connected below.
    sideEntry(NewAction(NAMED(acSearch), this, m_captions, TRes::ActSearch));
    sideEntry(NewAction(NAMED(acBuildAgentsForm), this, m_captions, TRes::ActBuildAgentsForm));
    sideEntry(NewAction(NAMED(acBuildUsersForm), this, m_captions, TRes::ActBuildUsersForm));
    sideEntry(NewAction(NAMED(acBuildOptionsForm), this, m_captions, TRes::ActBuildOptionsForm));
    ConnectGuarded(acBuildAgentsForm, TRes::OpOpeningAgents, &TfmMain::acBuildAgentsFormExecute);
    ConnectGuarded(acBuildUsersForm, TRes::OpOpeningUsers, &TfmMain::acBuildUsersFormExecute);
    ConnectGuarded(acBuildOptionsForm, TRes::OpOpeningOptions, &TfmMain::acBuildOptionsFormExecute);
    ConnectGuarded(acSearch, TRes::OpSearchingDocuments, &TfmMain::acSearchExecute);
    sideEntry(NewAction(NAMED(acExit), this, m_captions, TRes::ActExit));
    // Exit is connected directly, outside the error guard.
    connect(acExit, &QAction::triggered, this, &TfmMain::acExitExecute);

    // The document actions are neither checkable nor in the side group; SetDocumentActions decides
    // which of them are enabled.
    NewAction(NAMED(acEditForm), this, m_captions, TRes::ActEditForm, QKeySequence(Qt::Key_F9));
    NewAction(NAMED(acCancelFormEdit), this, m_captions, TRes::ActCancelFormEdit, QKeySequence(Qt::Key_Escape));
    NewAction(NAMED(acSaveForm), this, m_captions, TRes::ActSaveForm, QKeySequence(Qt::Key_F10));
    NewAction(NAMED(acPrintForm), this, m_captions, TRes::ActPrintForm, QKeySequence(Qt::Key_F12));
    NewAction(NAMED(acChooseIssuer), this, m_captions, TRes::ActChooseIssuer, QKeySequence(Qt::Key_F7));
    NewAction(NAMED(acChooseRecipient), this, m_captions, TRes::ActChooseRecipient, QKeySequence(Qt::Key_F8));
    ConnectGuarded(acEditForm, TRes::OpEditingDocument, &TfmMain::acEditFormExecute);
    ConnectGuarded(acCancelFormEdit, TRes::OpCancellingEdit, &TfmMain::acCancelFormEditExecute);
    ConnectGuarded(acSaveForm, TRes::OpSavingDocument, &TfmMain::acSaveFormExecute);
    ConnectGuarded(acPrintForm, TRes::OpPrintingDocument, &TfmMain::acPrintFormExecute);
    ConnectGuarded(acChooseIssuer, TRes::OpChoosingIssuer, &TfmMain::acChooseIssuerExecute);
    ConnectGuarded(acChooseRecipient, TRes::OpChoosingRecipient, &TfmMain::acChooseRecipientExecute);
}

QWidget* TfmMain::BuildHeader()
{
    // The #Header selector matches by object name, the one NameControls gives the frame below.
    auto* Header = new QFrame(this);
    Header->setFixedHeight(60);
    Header->setStyleSheet(QStringLiteral(
        "#Header { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #93A370, stop:1 white); }"));
    lblHeader = new QLabel(Header);
    QFont font(QStringLiteral("Arial"), 10);
    font.setBold(true);
    lblHeader->setFont(font);
    auto* imgLogo = new QLabel(Header);
    NameControls({{NAMED(Header)}, {NAMED(lblHeader)}, {NAMED(imgLogo)}});
    auto* layout = new QHBoxLayout(Header);
    layout->addWidget(lblHeader, 1);
    layout->addWidget(imgLogo);
    return Header;
}

QWidget* TfmMain::BuildSideBar()
{
    auto* pnlSide = new QFrame(this);
    pnlSide->setFixedWidth(197);
    pnlSide->setStyleSheet(
        QStringLiteral("#pnlSide { background: #F0F7FF; }"
                       "QToolButton { color: #0376B5; border: none; padding: 3px 8px; text-align: left; }"
                       "QToolButton:checked { background: #DCEBFA; }"
                       "QToolButton:disabled { color: #9DB6C8; }"));
    // A caption label, then one tool button per entry of the list below, stacked with 2 px spacing
    // and no margins.
    auto* ActionBar = new QWidget(pnlSide);
    auto* barLayout = new QVBoxLayout(ActionBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(2);
    auto* caption = new QLabel(QStringLiteral("Избор"), ActionBar);
    QFont captionFont = caption->font();
    captionFont.setBold(true);
    caption->setFont(captionFont);
    barLayout->addWidget(caption);
    // nullptr: a blank, disabled spacer entry.
    const QList<QAction*> entries = {acBuildFormRazpiska,
                                     acBuildFormDebit,
                                     acBuildFormCredit,
                                     acBuildBudgetForm,
                                     acBuildVnosnaMalkaForm,
                                     acBuildVnosnaGoljamaForm,
                                     nullptr,
                                     acSearch,
                                     nullptr,
                                     acBuildAgentsForm,
                                     acBuildUsersForm,
                                     acBuildOptionsForm,
                                     nullptr,
                                     acExit};
    // A real entry gives its button its text and its checked and enabled state through
    // setDefaultAction, and a name of "bn" plus the action's name.
    for (QAction* action : entries) {
        auto* button = new QToolButton(ActionBar);
        if (action) {
            button->setDefaultAction(action);
            button->setObjectName(QStringLiteral("bn") + action->objectName());
        } else {
            button->setText(QStringLiteral(" "));
            button->setEnabled(false);
        }
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setFocusPolicy(Qt::NoFocus); // the keys reach every entry
        barLayout->addWidget(button);
    }
    auto* layout = new QVBoxLayout(pnlSide);
    layout->addWidget(ActionBar);
    // The stretch keeps the entries at the top and pushes the side picture to the bottom.
    layout->addStretch();
    auto* imgSide = new QLabel(pnlSide);
    NameControls({{NAMED(pnlSide)}, {NAMED(ActionBar)}, {NAMED(imgSide)}});
    layout->addWidget(imgSide);
    return pnlSide;
}

void TfmMain::BuildLayout()
{
    // The three pages are added in order: initial, documents, others; BuildDocumentPage and
    // OpenOtherPage refill the last two.
    PageControl = new QStackedWidget(this);
    PageControl->setMinimumSize(580, 580);
    tsInitial = new QWidget(PageControl);
    auto* imgInitial = new QLabel(tsInitial);
    (new QVBoxLayout(tsInitial))->addWidget(imgInitial, 0, Qt::AlignCenter);
    tsForms = new QWidget(PageControl);
    // The document page and its control strip are stacked here with no margins, the page taking
    // the stretch.
    auto* formsLayout = new QVBoxLayout(tsForms);
    formsLayout->setContentsMargins(0, 0, 0, 0);
    formsLayout->setSpacing(0);
    tsOthers = new QWidget(PageControl);
    auto* othersLayout = new QVBoxLayout(tsOthers);
    othersLayout->setContentsMargins(0, 0, 0, 0);
    NameControls({{NAMED(PageControl)}, {NAMED(tsInitial)}, {NAMED(imgInitial)}, {NAMED(tsForms)}, {NAMED(tsOthers)}});
    PageControl->addWidget(tsInitial);
    PageControl->addWidget(tsForms);
    PageControl->addWidget(tsOthers);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(BuildSideBar());
    body->addWidget(PageControl, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildHeader());
    layout->addLayout(body, 1);
}

void TfmMain::FormCreate()
{
    FCurrentForm = TPageCode::Initial;
    // Only the first "%user%" is replaced, and the result is not scanned again.
    QString caption = ResStr(TRes::MainCaption);
    const QString placeholder = QStringLiteral("%user%");
    const qsizetype at = caption.indexOf(placeholder);
    if (at >= 0)
        caption.replace(at, placeholder.size(), CurrentUserName);
    setWindowTitle(caption);

    m_captions.Show();

    // The header starts blank; pages set their own heading on it later.
    lblHeader->setText(QStringLiteral(" "));
    PageControl->setCurrentWidget(tsInitial);
}

TBaseFrame* TfmMain::DocumentPage() const
{
    return m_page;
}

QString TfmMain::HeaderCaption() const
{
    return lblHeader->text();
}

void TfmMain::BringToFront()
{
    // A minimised window is restored first; raising alone would leave it minimised.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void TfmMain::ConnectGuarded(QAction* action, TRes operation, void (TfmMain::*handler)())
{
    // Wraps the member handler into a callable and passes it on to the overload below.
    ConnectGuarded(action, operation, [this, handler] { (this->*handler)(); });
}

void TfmMain::ConnectGuarded(QAction* action, TRes operation, const std::function<void()>& handler)
{
    // The lambda keeps its own copy of the handler, so it outlives the caller's argument; each
    // trigger runs it inside RunReportingErrors under the given operation.
    connect(action, &QAction::triggered, this,
            [this, operation, handler] { RunReportingErrors(this, m_boxes, operation, handler); });
}

bool TfmMain::ShowsDocument() const
{
    // False on the agents, users, options and initial pages, even though a document page may still
    // sit on tsForms, so the document actions do nothing there.
    return ReportTypeOfPage(FCurrentForm) && m_page;
}

bool TfmMain::BuildDocumentPage(TReportType reportType)
{
    const TDocumentEntry* entry = EntryOfType(reportType);
    if (!entry)
        return false;
    (this->*entry->action)->setChecked(true);

    PageControl->setCurrentWidget(tsForms);
    // The page shown before and its strip go, whatever was typed on it.
    qDeleteAll(tsForms->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));

    auto* layout = static_cast<QVBoxLayout*>(tsForms->layout());
    m_page = entry->create(tsForms);
    layout->addWidget(m_page, 1);
    // InitForm runs once the page is in the layout.
    m_page->InitForm();
    m_page->update();

    m_controls = new TfmControls(tsForms);
    layout->addWidget(m_controls);
    m_controls->FormType = reportType;
    // The strip and the page share the window's actions, so the F keys and the strip's buttons
    // trigger the same handlers.
    m_controls->BindActions(acSaveForm, acPrintForm, acEditForm, acCancelFormEdit);
    m_page->BindChooseActions(acChooseIssuer, acChooseRecipient);
    // The page's look-ups report store failures here; the page shows no boxes.
    connect(m_page, &TBaseFrame::DatabaseError, this, [this](const QString& message) {
        m_boxes.ShowError(this, OperationFailed(TRes::OpLookingUpDirectory, message));
    });

    // The heading comes from the document type's table.
    lblHeader->setText(ResStr(DocumentTypeOf(reportType).Header));

    // The new record first, then the old one is let go.
    std::shared_ptr<TMasterRecord> record = TMasterRecord::CreateWithType(reportType);
    CurrentRecord = std::move(record);
    FCurrentForm = PageOf(reportType);

    // A new document starts unsaved and editable: save on, edit off, cancel off.
    SetDocumentActions(true, false, false);
    return true;
}

void TfmMain::ChooseParty(TAgentType agentType)
{
    if (!ShowsDocument())
        return;
    const bool sender = agentType == TAgentType::Sender;
    // The side's current name is passed to the chooser as its starting text.
    const QString name = sender ? m_page->GetIssuerName() : m_page->GetRecipientName();
    if (const std::optional<TAgentChoice> choice = TfmSelectAgent::Choose(agentType, name, m_boxes, this)) {
        // The account object of the side's current party is taken over and refilled.
        const auto& current = sender ? CurrentRecord->Issuer : CurrentRecord->Receiver;
        std::shared_ptr<TPaymentAgent> agent = choice->MakeAgent(current->BankAccount);
        if (sender)
            CurrentRecord->SetIssuer(agent);
        else
            CurrentRecord->SetReceiver(agent);
        // The page is flagged as updating only while the chosen party is shown.
        TUpdatingScope updating(m_page);
        if (sender)
            m_page->ShowIssuer();
        else
            m_page->ShowRecipient();
    }
    // Repainted whether or not a party was chosen.
    m_page->update();
}

void TfmMain::acChooseIssuerExecute()
{
    ChooseParty(TAgentType::Sender);
}

void TfmMain::acChooseRecipientExecute()
{
    ChooseParty(TAgentType::Recipient);
}

void TfmMain::acSearchExecute()
{
    // The search entry is checked even when the search is left without a choice.
    acSearch->setChecked(true);
    const std::optional<TSearchChoice> choice = TfmSearch::Execute(m_boxes, this);
    if (!choice)
        return;
    // The window is repainted before the chosen document is built and loaded.
    update();
    OpenStoredDocument(choice->ID, choice->ReportType);
}

template <typename TPage, typename... TArgs>
void TfmMain::OpenOtherPage(QAction* entry, TRes header, TPageCode page, TArgs&&... args)
{
    // The page is built with the parent, the message boxes and any extra arguments; FCurrentForm
    // is set last, so from then on ShowsDocument is false.
    entry->setChecked(true);
    PageControl->setCurrentWidget(tsOthers);
    qDeleteAll(tsOthers->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    lblHeader->setText(ResStr(header));
    // The document page on tsForms, CurrentRecord and the actions stay as they were.
    auto* shown = new TPage(tsOthers, m_boxes, std::forward<TArgs>(args)...);
    tsOthers->layout()->addWidget(shown);
    shown->InitForm();
    shown->update();
    FCurrentForm = page;
}

void TfmMain::acBuildAgentsFormExecute()
{
    OpenOtherPage<TfrmAgents>(acBuildAgentsForm, TRes::HeaderAgents, TPageCode::Agents);
}

void TfmMain::acBuildUsersFormExecute()
{
    // Both pages sit under the same entry and heading; IsAdmin picks the user administration or
    // the password change.
    if (IsAdmin)
        OpenOtherPage<TfmUMAdmin>(acBuildUsersForm, TRes::HeaderUsers, TPageCode::UserAdmin);
    else
        OpenOtherPage<TfmUMSimple>(acBuildUsersForm, TRes::HeaderUsers, TPageCode::PasswordChange);
}

void TfmMain::acBuildOptionsFormExecute()
{
    // Options alone receives the program directory.
    OpenOtherPage<TfmOptions>(acBuildOptionsForm, TRes::HeaderOptions, TPageCode::Options, m_programDir);
}

void TfmMain::acExitExecute()
{
    QCoreApplication::quit();
}

// A nullopt cancel leaves the cancel action as it was; a save, for example, passes (false, true,
// nullopt).
void TfmMain::SetDocumentActions(bool save, bool edit, std::optional<bool> cancel)
{
    acSaveForm->setEnabled(save);
    acEditForm->setEnabled(edit);
    if (cancel)
        acCancelFormEdit->setEnabled(*cancel);
}

// The page is refilled from the record while flagged as updating, then marked saved, which lets
// printing go ahead.
void TfmMain::ShowRecordSaved()
{
    TUpdatingScope updating(m_page);
    m_page->ShowRecord();
    m_page->Saved = true;
}

void TfmMain::acSaveFormExecute()
{
    if (!ShowsDocument())
        return;
    if (!m_page->Validate()) {
        // The page has focused the first bad field.
        m_boxes.Beep();
        return;
    }
    // The page's fields are written into CurrentRecord before it is stored.
    m_page->FormToRecord();
    // A failed save has stored nothing: the page stays as it was, unsaved and
    // editable. Told here, so that printing, which saves first, names it too.
    if (!RunReportingErrors(this, m_boxes, TRes::OpSavingDocument, [] { CurrentRecord->SaveToDB(); }))
        return;
    // Only after a stored record: read-only, save off, edit on.
    ShowRecordSaved();
    m_page->SetEditable(false);
    SetDocumentActions(false, true, std::nullopt);
}

void TfmMain::acEditFormExecute()
{
    if (!ShowsDocument())
        return;
    // Marked unsaved, so printing saves the changes first.
    m_page->Saved = false;
    m_page->SetEditable(true);
    SetDocumentActions(true, false, true);
}

void TfmMain::acCancelFormEditExecute()
{
    if (!ShowsDocument())
        return;
    // What was typed since F9 is dropped; the record is shown again.
    ShowRecordSaved();
    m_page->SetEditable(false);
    SetDocumentActions(false, true, false);
}

void TfmMain::acPrintFormExecute()
{
    if (!ShowsDocument())
        return;
    // For example, an edited page with save enabled is saved first; if the check or the store
    // fails, Saved stays false and the next test returns.
    if (!m_page->Saved && acSaveForm->isEnabled())
        acSaveFormExecute();
    // Only a stored page prints; a failed check has already beeped.
    if (!m_page->Saved)
        return;
    // The page's report type holds a value here, since ShowsDocument passed above.
    PrintForm(*ReportTypeOfPage(FCurrentForm), m_programDir, m_boxes, this, acPrintForm);
}

void TfmMain::OpenStoredDocument(int id, TReportType reportType)
{
    // Every step runs under one guard, so a failure anywhere is told once under the opening
    // operation.
    RunReportingErrors(this, m_boxes, TRes::OpOpeningStoredDocument, [&] {
        // A fresh page of the type is built first, with its own new record.
        if (EntryOfType(reportType))
            BuildDocumentPage(reportType);
        // An unknown type is refused here, with the page and record unchanged.
        std::shared_ptr<TMasterRecord> record = TMasterRecord::CreateWithType(reportType);
        // Loaded before it becomes current: a row that has gone leaves the new
        // empty page with its own record.
        record->LoadByID(id);
        CurrentRecord = std::move(record);
        // A loaded document opens read-only, with edit on and save off.
        m_page->SetEditable(false);
        SetDocumentActions(false, true, std::nullopt);
        // The loaded record fills the page and marks it saved, so it can be printed straight away.
        ShowRecordSaved();
    });
}
