#pragma once

#include "uCaptions.h"
#include "uCodes.h"
#include "uResources.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QActionGroup;
class QLabel;
class QStackedWidget;
class TBaseFrame;
class TfmControls;
class TMessageBoxes;

// The main window: a header band, the side bar and the page host with its
// three sheets (start picture, document page with its button strip, other
// pages). It owns CurrentRecord and runs every action on a document.
class TfmMain : public QWidget {
    Q_OBJECT
public:
    // programDir is the folder of the program file (settings.ini, print output).
    TfmMain(TMessageBoxes& boxes, const QString& programDir, QWidget* parent = nullptr);
    ~TfmMain() override;

    // What the page host shows.
    TPageCode CurrentForm() const { return FCurrentForm; }
    // The document page on tsForms, nullptr before the first one.
    TBaseFrame* DocumentPage() const;
    // The header's caption line.
    QString HeaderCaption() const;

    // Restores the window when minimised and brings it to the front.
    void BringToFront();

    // A stored document chosen in the search: a new page of its type, the
    // record loaded by ID and shown read-only, saved.
    void OpenStoredDocument(int id, TReportType reportType);

    // Side bar.
    QAction* acBuildFormRazpiska = nullptr;
    QAction* acBuildFormDebit = nullptr;
    QAction* acBuildFormCredit = nullptr;
    QAction* acBuildBudgetForm = nullptr;
    QAction* acBuildVnosnaMalkaForm = nullptr;
    QAction* acBuildVnosnaGoljamaForm = nullptr;
    QAction* acSearch = nullptr;
    QAction* acBuildAgentsForm = nullptr;
    QAction* acBuildUsersForm = nullptr;
    QAction* acBuildOptionsForm = nullptr;
    QAction* acExit = nullptr;
    // Document actions.
    QAction* acEditForm = nullptr;
    QAction* acCancelFormEdit = nullptr;
    QAction* acSaveForm = nullptr;
    QAction* acPrintForm = nullptr;
    QAction* acChooseIssuer = nullptr;
    QAction* acChooseRecipient = nullptr;

    QStackedWidget* PageControl = nullptr;
    QWidget* tsInitial = nullptr;
    QWidget* tsForms = nullptr;
    QWidget* tsOthers = nullptr;

    void acSearchExecute();
    void acChooseIssuerExecute();
    void acChooseRecipientExecute();
    void acBuildAgentsFormExecute();
    void acBuildUsersFormExecute();
    void acBuildOptionsFormExecute();
    void acExitExecute();
    void acSaveFormExecute();
    void acEditFormExecute();
    void acCancelFormEditExecute();
    void acPrintFormExecute();

private:
    void CreateActions();
    void BuildLayout();
    void FormCreate();
    QWidget* BuildSideBar();
    QWidget* BuildHeader();

    // F7 / F8: a party chosen in the selection dialog goes into CurrentRecord
    // and onto the page, which stays as editable or read-only as it was.
    void ChooseParty(TAgentType agentType);
    // Shows a page of the other-pages sheet in place of the one before.
    template <typename TPage, typename... TArgs>
    void OpenOtherPage(QAction* entry, TRes header, TPageCode page, TArgs&&... args);
    bool BuildDocumentPage(TReportType reportType);
    bool ShowsDocument() const;
    // Enables Save and Edit; Cancel keeps its state when not given.
    void SetDocumentActions(bool save, bool edit, std::optional<bool> cancel);
    // The page shows CurrentRecord read-only and counts as saved.
    void ShowRecordSaved();
    // The action runs its handler under the error guard, which names the
    // operation when the store fails.
    void ConnectGuarded(QAction* action, TRes operation, void (TfmMain::*handler)());
    void ConnectGuarded(QAction* action, TRes operation, const std::function<void()>& handler);

    TMessageBoxes& m_boxes;
    TCaptions m_captions;
    QString m_programDir;
    TPageCode FCurrentForm = TPageCode::Initial;
    QActionGroup* m_sideBarGroup = nullptr;
    QLabel* lblHeader = nullptr;
    QPointer<TBaseFrame> m_page;
    QPointer<TfmControls> m_controls;
};
