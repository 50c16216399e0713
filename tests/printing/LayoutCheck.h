#pragma once

// Checks a printed page against the expected layout: the calls of a
// recording canvas, or the words of a PDF page read back with pdftotext.

#include "PdfWords.h"
#include "PrintFixture.h"
#include "ReportCanvas.h"
#include "ReportCanvasRecording.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

inline const TReportFont CourierFont{QStringLiteral("Courier New"), 12, TFontPitch::Fixed, CyrillicCharset};
inline const TReportFont ArialFont{QStringLiteral("Arial"), 8, TFontPitch::Variable, CyrillicCharset};

inline QPointF Origin(int type)
{
    return FormBase(type)
        + QPointF(FormSettings(ReportTypeOfCode(type)).PrintOffset.X,
                  FormSettings(ReportTypeOfCode(type)).PrintOffset.Y);
}

inline QString Describe(const TReportCall& call)
{
    return QStringLiteral("\"%1\" at (%2, %3) in %4 %5")
        .arg(call.Text)
        .arg(call.X)
        .arg(call.Y)
        .arg(call.CurrentFont.Name)
        .arg(call.CurrentFont.Size);
}

// The printed texts against the items, in order: whole texts as one call, box
// items one character a box. Empty when they agree, else the first difference.
inline QString CompareWithLayout(const TRecordingCanvas& canvas, int type, const QList<TExpectedItem>& items)
{
    const QList<TReportCall> texts = canvas.CallsOf(TReportCallKind::Text);
    const QPointF origin = Origin(type);
    const double step = CourierAdvance + ExpectedBoxGap(type);
    qsizetype next = 0;
    for (const TExpectedItem& item : items) {
        const QString text = QString::fromUtf8(item.Text);
        const QStringList parts = item.Whole ? QStringList{text} : text.split(QString(), Qt::SkipEmptyParts);
        const TReportFont& font = item.Font == TItemFont::Arial ? ArialFont : CourierFont;
        for (qsizetype k = 0; k < parts.size(); ++k) {
            const QString where = QStringLiteral("%1, part %2").arg(QString::fromUtf8(item.Name)).arg(k);
            if (next >= texts.size())
                return where + QStringLiteral(": not printed");
            const TReportCall& call = texts[next++];
            const double x = origin.x() + item.X + k * step;
            const double y = origin.y() + item.Y;
            if (call.Text != parts[k] || std::abs(call.X - x) > 0.02 || std::abs(call.Y - y) > 1e-9
                || !(call.CurrentFont == font))
                return QStringLiteral("%1: expected \"%2\" at (%3, %4) in %5, printed %6")
                    .arg(where, parts[k])
                    .arg(x)
                    .arg(y)
                    .arg(font.Name, Describe(call));
        }
    }
    if (next < texts.size())
        return QStringLiteral("printed beyond the layout: ") + Describe(texts[next]);
    return {};
}

struct TGlyph {
    double X;
    double Bottom; // baseline plus the font's descent: the bottom of the word's box
    QChar Ch;
    double Advance;
    bool Used = false;
};

// Metrics of the font in millimetres, measured as on a 1200 dpi printer.
struct TMetrics {
    QImage Device{1, 1, QImage::Format_RGB32};
    QFontMetricsF Font;
    explicit TMetrics(const TReportFont& font)
        : Font(QFont(), nullptr)
    {
        Device.setDotsPerMeterX(47244);
        Device.setDotsPerMeterY(47244);
        Font = QFontMetricsF(QtFontOf(font), &Device);
    }
    double MM(double pixels) const { return pixels * 25.4 / Device.logicalDpiX(); }
};

inline QString ComparePdfWithLayout(const QList<TPdfWord>& words, int type, const QList<TExpectedItem>& items)
{
    const QPointF origin = Origin(type);
    const double step = CourierAdvance + ExpectedBoxGap(type);
    const TMetrics courier(CourierFont);
    const TMetrics arial(ArialFont);
    std::vector<TGlyph> glyphs;
    for (const TExpectedItem& item : items) {
        const QString text = QString::fromUtf8(item.Text);
        const TMetrics& metrics = item.Font == TItemFont::Arial ? arial : courier;
        for (qsizetype k = 0; k < text.size(); ++k) {
            if (text[k].isSpace())
                continue;
            // Box items step from box to box; whole texts run on in their font.
            const double x = origin.x() + item.X
                + (item.Whole ? metrics.MM(metrics.Font.horizontalAdvance(text.left(k))) : k * step);
            glyphs.push_back({x, origin.y() + item.Y + metrics.MM(metrics.Font.descent()), text[k],
                              metrics.MM(metrics.Font.horizontalAdvance(text[k]))});
        }
    }
    std::sort(glyphs.begin(), glyphs.end(), [](const TGlyph& a, const TGlyph& b) { return a.X < b.X; });

    constexpr double Tolerance = 0.2;
    for (const TPdfWord& word : words) {
        // A word may join items whose baselines differ a little (a BIC
        // 0.3 mm below its row); its box then reaches the lowest of them.
        auto first = std::find_if(glyphs.begin(), glyphs.end(), [&](const TGlyph& g) {
            return !g.Used && g.Ch == word.Text[0] && std::abs(g.X - word.XMin) < Tolerance
                && g.Bottom < word.YMax + Tolerance && g.Bottom > word.YMax - 1.0;
        });
        if (first == glyphs.end())
            return QStringLiteral("\"%1\" at (%2, %3) is not where the layout puts it")
                .arg(word.Text)
                .arg(word.XMin)
                .arg(word.YMax);
        first->Used = true;
        auto last = first;
        double lowest = first->Bottom;
        // The following characters of the word are the next ones to the
        // right on about the same line (a BIC 0.3 mm lower may join it).
        for (qsizetype j = 1; j < word.Text.size(); ++j) {
            auto next = std::find_if(last + 1, glyphs.end(),
                                     [&](const TGlyph& g) { return !g.Used && std::abs(g.Bottom - word.YMax) < 1.0; });
            if (next == glyphs.end() || next->Ch != word.Text[j])
                return QStringLiteral("\"%1\" at (%2, %3) differs from the layout at character %4")
                    .arg(word.Text)
                    .arg(word.XMin)
                    .arg(word.YMax)
                    .arg(j);
            next->Used = true;
            last = next;
            lowest = std::max(lowest, next->Bottom);
        }
        if (std::abs(lowest - word.YMax) > Tolerance)
            return QStringLiteral("\"%1\" lies at %2, the layout at %3").arg(word.Text).arg(word.YMax).arg(lowest);
        if (std::abs(last->X + last->Advance - word.XMax) > Tolerance)
            return QStringLiteral("\"%1\" ends at %2, the layout at %3")
                .arg(word.Text)
                .arg(word.XMax)
                .arg(last->X + last->Advance);
    }
    for (const TGlyph& g : glyphs)
        if (!g.Used)
            return QStringLiteral("\"%1\" at (%2, %3) is missing from the page").arg(g.Ch).arg(g.X).arg(g.Bottom);
    return {};
}
