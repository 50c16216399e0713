#pragma once

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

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
    static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9a-fA-F]+);"));
    for (QRegularExpressionMatch m = numeric.match(text); m.hasMatch(); m = numeric.match(text)) {
        const char32_t code = m.captured(2).toUInt(nullptr, m.captured(1).isEmpty() ? 10 : 16);
        text.replace(m.capturedStart(), m.capturedLength(), QString::fromUcs4(&code, 1));
    }
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}
// Runs a reading tool on a PDF file; its output, or false with the reason.
inline bool RunTool(const QString& program, const QStringList& arguments, QString& output, QString& error)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = QStringLiteral("%1 failed: %2 %3")
                    .arg(program, process.errorString(), QString::fromUtf8(process.readAllStandardError()));
        return false;
    }
    output = QString::fromUtf8(process.readAllStandardOutput());
    return true;
}

// The size of the first page the tool's output names by the pattern (width
// and height in points), in millimetres; false with the reason.
inline bool ReadPageSize(const QString& output, const QRegularExpression& pageRe, const QString& pdfFile,
                         QSizeF& pageSize, QString& error)
{
    const QRegularExpressionMatch page = pageRe.match(output);
    if (!page.hasMatch()) {
        error = QStringLiteral("no page in %1").arg(pdfFile);
        return false;
    }
    pageSize = QSizeF(page.captured(1).toDouble() * PtToMM, page.captured(2).toDouble() * PtToMM);
    return true;
}
} // namespace pdfwords

// The words of the PDF file's pages; pageSize gets the first page's size.
// False with the reason in error when the file cannot be read.
inline bool ReadPdfWords(const QString& pdfFile, QList<TPdfWord>& words, QSizeF& pageSize, QString& error)
{
    using namespace pdfwords;
    QString html;
    static const QRegularExpression pageRe(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    if (!RunTool(QStringLiteral("pdftotext"),
                 {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfFile,
                  QStringLiteral("-")},
                 html, error)
        || !ReadPageSize(html, pageRe, pdfFile, pageSize, error))
        return false;

    static const QRegularExpression wordRe(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>)re"));
    words.clear();
    for (const QRegularExpressionMatch& m : wordRe.globalMatch(html)) {
        words.append({DecodeEntities(m.captured(5)), m.captured(1).toDouble() * PtToMM,
                      m.captured(2).toDouble() * PtToMM, m.captured(3).toDouble() * PtToMM,
                      m.captured(4).toDouble() * PtToMM});
    }
    return true;
}

// A character of a PDF page as mupdf reads it back: where it begins on its
// baseline, in millimetres from the top-left corner of the page. A driver
// that re-encodes the fonts (cups-pdf through Ghostscript) loses what the
// glyphs stand for, not where they stand: such pages compare by places.
struct TPdfChar {
    QChar Ch;
    double X = 0;
    double Y = 0;
};

// The characters of the PDF file's first page and that page's size.
inline bool ReadPdfChars(const QString& pdfFile, QList<TPdfChar>& chars, QSizeF& pageSize, QString& error)
{
    using namespace pdfwords;
    QString xml;
    static const QRegularExpression pageRe(
        QStringLiteral(R"re(<page id="[^"]*" width="([\d.]+)" height="([\d.]+)">)re"));
    if (!RunTool(QStringLiteral("mutool"),
                 {QStringLiteral("draw"), QStringLiteral("-F"), QStringLiteral("stext"), QStringLiteral("-o"),
                  QStringLiteral("-"), pdfFile, QStringLiteral("1")},
                 xml, error)
        || !ReadPageSize(xml, pageRe, pdfFile, pageSize, error))
        return false;
    static const QRegularExpression charRe(
        QStringLiteral(R"re(<char [^>]*x="([-\d.]+)" y="([-\d.]+)" [^>]*c="([^"]*)"/>)re"));
    chars.clear();
    for (const QRegularExpressionMatch& m : charRe.globalMatch(xml)) {
        const QString text = DecodeEntities(m.captured(3));
        chars.append(
            {text.isEmpty() ? QChar() : text[0], m.captured(1).toDouble() * PtToMM, m.captured(2).toDouble() * PtToMM});
    }
    return true;
}

// How many paths (lines, frames, filled shapes) the first page draws besides
// its text and images, as mupdf traces them.
inline bool CountPdfPaths(const QString& pdfFile, int& count, QString& error)
{
    QString trace;
    if (!pdfwords::RunTool(QStringLiteral("mutool"),
                           {QStringLiteral("draw"), QStringLiteral("-F"), QStringLiteral("trace"), QStringLiteral("-o"),
                            QStringLiteral("-"), pdfFile, QStringLiteral("1")},
                           trace, error))
        return false;
    static const QRegularExpression pathRe(QStringLiteral("<(fill|stroke)_path"));
    count = 0;
    for (auto it = pathRe.globalMatch(trace); it.hasNext(); it.next())
        ++count;
    return true;
}
