#pragma once

#include <QTranslator>

// Qt's own words that the clerk meets on our screens, from the catalogue: the
// items of a line edit's context menu. Installed on the application for the
// program's run; every other Qt text (the message boxes' standard buttons)
// stays as Qt has it.
class TQtTexts : public QTranslator {
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};
