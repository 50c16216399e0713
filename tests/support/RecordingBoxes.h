#pragma once

#include "MessageBoxes.h"

#include <QList>
#include <QString>
#include <QStringList>

// Message boxes that only note what they would have shown: "kind: text".
// Confirm answers with confirmAnswer.
class TRecordingBoxes : public TMessageBoxes {
public:
    QStringList shown;
    int beeps = 0;
    bool confirmAnswer = true;

    void ShowError(QWidget*, const QString& text) override { shown << QStringLiteral("error: ") + text; }
    void ShowInfo(QWidget*, const QString& text) override { shown << QStringLiteral("info: ") + text; }
    bool Confirm(QWidget*, const QString& text) override
    {
        shown << QStringLiteral("confirm: ") + text;
        return confirmAnswer;
    }
    void ShowPlain(QWidget*, const QString& text) override { shown << QStringLiteral("plain: ") + text; }
    void Beep() override { ++beeps; }
};
