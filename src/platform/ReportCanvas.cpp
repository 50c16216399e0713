/*
 * Maps report fonts onto Qt fonts, measures text in millimetres, and implements the
 * device-independent part of the canvas. Each font setter updates the stored font and then calls
 * FontChanged, so a subclass can apply the change. The print calls forward to the subclass's
 * DrawText, TextWidth and DrawImage, and Print is the only drawing call that moves the current
 * position.
 */
#include "ReportCanvas.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QStringList>

QFont QtFontOf(const TReportFont& font)
{
    QFont result;
    QStringList families{font.Name};
    if (font.Name.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        families << QStringLiteral("Liberation Mono");
    else if (font.Name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        families << QStringLiteral("Liberation Sans");
    result.setFamilies(families);
    result.setPointSizeF(font.Size);
    result.setWeight(QFont::Normal);
    result.setItalic(false);
    result.setUnderline(false);
    result.setStrikeOut(false);
    if (font.Pitch == TFontPitch::Fixed) {
        result.setFixedPitch(true);
        result.setStyleHint(QFont::TypeWriter);
    }
    // Forms are laid out for the font's own advances, not for screen hinting.
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setKerning(false);
    if (font.Stretch != 100)
        result.setStretch(font.Stretch);
    return result;
}

double TextWidthMM(const TReportFont& font, const QString& text, const QPaintDevice* device)
{
    const QFontMetricsF metrics(QtFontOf(font), device);
    // The advance in device pixels divided by the logical dots per inch gives inches, and times
    // 25.4 gives millimetres; for example, 600 pixels at 1200 dpi is 12.7 mm.
    return metrics.horizontalAdvance(text) * 25.4 / device->logicalDpiX();
}

void TReportCanvas::SetFont(const QString& name, double size)
{
    if (size <= 0)
        return;
    // Stretch is left out, so TReportFont's default puts it back to 100 along with pitch and
    // charset.
    m_font = TReportFont{name, size, TFontPitch::Default, DefaultCharset};
    FontChanged();
}

void TReportCanvas::SetFontPitch(TFontPitch pitch)
{
    m_font.Pitch = pitch;
    FontChanged();
}

void TReportCanvas::SetFontCharset(int charset)
{
    m_font.Charset = charset;
    FontChanged();
}

void TReportCanvas::SetFontStretch(int percent)
{
    m_font.Stretch = percent;
    FontChanged();
}

void TReportCanvas::GotoXY(double x, double y)
{
    m_x = x;
    m_y = y;
}

void TReportCanvas::PrintXY(double x, double y, const QString& text)
{
    DrawText(x, y, text);
}

void TReportCanvas::Print(const QString& text)
{
    DrawText(m_x, m_y, text);
    m_x += TextWidth(text);
}

void TReportCanvas::PrintBitmapRect(double x1, double y1, double x2, double y2, const QImage& image)
{
    DrawImage(x1, y1, x2, y2, image);
}
