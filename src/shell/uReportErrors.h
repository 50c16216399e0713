#pragma once

#include "EDatabaseError.h"
#include "IniFile.h"
#include "MessageBoxes.h"

#include <exception>

class QWidget;

// Runs the work of a slot; an error that escapes it is shown in an error box
// with its own message instead of unwinding through the event loop.
template <typename F>
void RunReportingErrors(QWidget* parent, TMessageBoxes& boxes, F&& work)
{
    try {
        work();
    } catch (const EDatabaseError& e) {
        boxes.ShowError(parent, e.Message());
    } catch (const EIniFileError& e) {
        boxes.ShowError(parent, e.Message());
    } catch (const std::exception& e) {
        boxes.ShowError(parent, QString::fromLocal8Bit(e.what()));
    }
}
