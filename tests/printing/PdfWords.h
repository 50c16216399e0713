#pragma once

#include <QList>
#include <QSizeF>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

// A word of a PDF page as poppler's pdftotext -bbox reads it back, in
// millimetres from the top-left corner of the page.
struct TPdfWord {
    QString Text;
    double XMin = 0;
    double YMin = 0;
    double XMax = 0;
    double YMax = 0;
};

namespace pdfwords {
constexpr double PtToMM = 25.4 / 72;

inline QString DecodeEntities(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}
} // namespace pdfwords

// The words of the PDF file's pages; pageSize gets the first page's size.
// False with the reason in error when the file cannot be read.
inline bool ReadPdfWords(const QString& pdfFile, QList<TPdfWord>& words, QSizeF& pageSize, QString& error)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                                QStringLiteral("UTF-8"), pdfFile, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        error = QStringLiteral("pdftotext failed: %1 %2")
                    .arg(process.errorString(), QString::fromUtf8(process.readAllStandardError()));
        return false;
    }
    using namespace pdfwords;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());

    static const QRegularExpression pageRe(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    const QRegularExpressionMatch page = pageRe.match(html);
    if (!page.hasMatch()) {
        error = QStringLiteral("no page in %1").arg(pdfFile);
        return false;
    }
    pageSize = QSizeF(page.captured(1).toDouble() * PtToMM, page.captured(2).toDouble() * PtToMM);

    static const QRegularExpression wordRe(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>)re"));
    words.clear();
    for (const QRegularExpressionMatch& m : wordRe.globalMatch(html)) {
        words.append({DecodeEntities(m.captured(5)), m.captured(1).toDouble() * PtToMM,
                      m.captured(2).toDouble() * PtToMM, m.captured(3).toDouble() * PtToMM,
                      m.captured(4).toDouble() * PtToMM});
    }
    return true;
}
