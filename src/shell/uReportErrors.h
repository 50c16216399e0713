#pragma once

#include "EDatabaseError.h"
#include "MessageBoxes.h"
#include "uResources.h"

#include <QString>

#include <exception>

class QWidget;

// What failed, in the catalogue's words, then why: "Записване на лицето:
// <the store's text>".
inline QString OperationFailed(TRes operation, const QString& message)
{
    return ResStr(operation) + QStringLiteral(": ") + message;
}

// Runs the work of a slot; an error that escapes it is shown in one error box
// instead of unwinding through the event loop, and the work's remaining steps
// are skipped. A store error names the operation that failed before the
// store's own text; the program's own errors are whole sentences ("Invalid
// document type.", "Unable to write to ...") and stand as they are, carried
// as UTF-8. Gives whether the work ran through.
template <typename F>
bool RunReportingErrors(QWidget* parent, TMessageBoxes& boxes, TRes operation, F&& work)
{
    try {
        work();
        return true;
    } catch (const EDatabaseError& e) {
        boxes.ShowError(parent, OperationFailed(operation, e.Message()));
    } catch (const std::exception& e) {
        boxes.ShowError(parent, QString::fromUtf8(e.what()));
    }
    return false;
}
