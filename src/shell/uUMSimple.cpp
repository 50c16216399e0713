/*
 * Builds the page on which the signed-in user changes his own password, and holds the new-password
 * rules it shares with the administrator's page. The constructor makes the four labeled edits and
 * the Change button, with their captions, layout and tab order. InitForm shows the captions, puts
 * CurrentUserName into the locked name edit and focuses the present password. A click on the
 * button runs ChangePassword, which tests the present password first, then the new-password rules,
 * and only then stores the trimmed new password for CurrentUserID.
 */
#include "uUMSimple.h"

#include "MessageBoxes.h"
#include "uBusinessObjects.h"
#include "uLabeledEdit.h"
#include "uPageLayout.h"
#include "uReportErrors.h"
#include "uUsers.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

std::optional<TRes> NewPasswordProblem(const QString& password1, const QString& password2)
{
    // Both texts are trimmed before any rule, so " abcde" and "abcde " count as the same
    // five-character password.
    const QString p1 = TrimText(password1);
    const QString p2 = TrimText(password2);
    if (p1.size() < 5)
        return TRes::UsersPasswordTooShort;
    // A first text shorter than five characters fails the length rule before this one, so the
    // empty message comes only when the first text passes and the repetition is empty.
    if (p1.isEmpty() || p2.isEmpty())
        return TRes::UsersPasswordEmpty;
    // Example: "secret1" and "secret2" pass the length and empty rules and end here with the
    // differ message.
    if (p1 != p2)
        return TRes::UsersPasswordsDiffer;
    return std::nullopt;
}

void SetPasswordEcho(TLabeledEdit* edit)
{
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
}

TfmUMSimple::TfmUMSimple(QWidget* parent, TMessageBoxes& boxes)
    : QWidget(parent)
    , m_boxes(boxes)
{
    setObjectName(QStringLiteral("fmUMSimple"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    resize(320, 309);

    edUsername = m_captions.Add(new TLabeledEdit(this), TRes::UsersUser);
    edOldPassword = m_captions.Add(new TLabeledEdit(this), TRes::UsersPassword);
    edNewPassword1 = m_captions.Add(new TLabeledEdit(this), TRes::UsersNewPassword1);
    edNewPassword2 = m_captions.Add(new TLabeledEdit(this), TRes::UsersNewPassword2);
    for (TLabeledEdit* edit : {edOldPassword, edNewPassword1, edNewPassword2})
        SetPasswordEcho(edit);
    // The name is only shown; ChangePassword sends it with the present password to the check.
    edUsername->setReadOnly(true);
    bnSave = m_captions.Add(new QPushButton(this), TRes::UsersChange);
    bnSave->setAutoDefault(true); // Enter on the focused button presses it
    connect(bnSave, &QPushButton::clicked, this, &TfmUMSimple::bnSaveClick);

    auto* column = new QVBoxLayout;
    for (TLabeledEdit* edit : {edUsername, edOldPassword, edNewPassword1, edNewPassword2}) {
        column->addWidget(edit->EditLabel);
        column->addWidget(edit);
        column->addSpacing(6);
    }
    column->addWidget(bnSave, 0, Qt::AlignLeft);
    column->addStretch();
    auto* outer = new QHBoxLayout(this);
    outer->addLayout(column);
    outer->addStretch();
    edUsername->setFixedWidth(200);
    for (TLabeledEdit* edit : {edOldPassword, edNewPassword1, edNewPassword2})
        edit->setFixedWidth(200);

    NameControls({{NAMED(edUsername)},
                  {NAMED(edOldPassword)},
                  {NAMED(edNewPassword1)},
                  {NAMED(edNewPassword2)},
                  {NAMED(bnSave)}});
    SetTabOrderChain({edUsername, edOldPassword, edNewPassword1, edNewPassword2, bnSave});
}

void TfmUMSimple::InitForm()
{
    m_captions.Show();
    edUsername->setEnabled(false); // its label stays enabled
    edUsername->setText(CurrentUserName);
    edOldPassword->setFocus();
}

void TfmUMSimple::bnSaveClick()
{
    RunStoringReportingErrors(this, m_boxes, TRes::OpChangingPassword, bnSave, [this] { ChangePassword(); });
}

void TfmUMSimple::ChangePassword()
{
    // The present password goes to the check untrimmed, while the new one is stored trimmed.
    switch (CheckUserPassword(CurrentUserID, edUsername->text(), edOldPassword->text())) {
    case TPasswordCheck::NoSuchUser:
        // Renamed or removed through another copy since the login: no row of
        // another user is tested or changed.
        m_boxes.ShowError(this, ResStr(TRes::WrongUserPassword));
        return;
    case TPasswordCheck::Wrong: m_boxes.ShowError(this, ResStr(TRes::UsersWrongPassword)); return;
    case TPasswordCheck::Right: break;
    }
    // The new-password rules run only after the present password is right.
    if (const std::optional<TRes> problem = NewPasswordProblem(edNewPassword1->text(), edNewPassword2->text())) {
        m_boxes.ShowError(this, ResStr(*problem));
        return;
    }
    // Example: " secret1 " typed twice is stored as "secret1"; the edits are then emptied, so a
    // second change needs all three passwords typed again.
    SetUserPassword(CurrentUserID, TrimText(edNewPassword1->text()));
    edOldPassword->clear();
    edNewPassword1->clear();
    edNewPassword2->clear();
    m_boxes.ShowInfo(this, ResStr(TRes::UsersPasswordChanged));
}
