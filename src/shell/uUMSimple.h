#pragma once

#include "uCaptions.h"
#include "uResources.h"

#include <QWidget>

#include <optional>

class QPushButton;
class TLabeledEdit;
class TMessageBoxes;

// The rules a new password and its repetition must pass, in their order: the
// message of the first one broken, nothing when both texts pass. Both pages
// of the users store the trimmed first text.
std::optional<TRes> NewPasswordProblem(const QString& password1, const QString& password2);

// The page on which a user who is not an administrator changes his own
// password: his name (locked), the present password and the new one twice.
//
// The main window creates it on its sheet for other pages (filling it) and
// calls InitForm once. It works on the row of CurrentUserID.
class TfmUMSimple : public QWidget {
    Q_OBJECT
public:
    TfmUMSimple(QWidget* parent, TMessageBoxes& boxes);

    void InitForm();

    TLabeledEdit* edUsername = nullptr;
    TLabeledEdit* edOldPassword = nullptr;
    TLabeledEdit* edNewPassword1 = nullptr;
    TLabeledEdit* edNewPassword2 = nullptr;
    QPushButton* bnSave = nullptr;

    void bnSaveClick();

private:
    // A failure ends the attempt with its message; nothing is stored then.
    void ChangePassword();

    TMessageBoxes& m_boxes;
    TCaptions m_captions;
};

// Password edits of both pages: characters shown as "*".
void SetPasswordEcho(TLabeledEdit* edit);
